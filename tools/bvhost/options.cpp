/*
 * Turns argv into Options with a CLI11 parser built from the command and option tables. Words
 * after "--" are set aside, flags are checked for values, and CLI11 parses the rest, its callbacks
 * writing straight into the caller's Options. The chosen command is then recorded, words nobody
 * took become errors, and the operands are checked last. The first failure found is the one
 * returned.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <utility>

#include "option_table.h"

namespace bvhost {
namespace {

constexpr char kHelpCommand[] = "help";

Status Usage(const std::string& message) { return Status::Fail(kExitUsage, message); }

std::string SeeHelp(const Options& options) {
  return options.command == nullptr ? " (see bvhost --help)"
                                    : std::string(" (see bvhost ") + options.command->name + " --help)";
}

// "-h,--help" as CLI11 takes the names.
std::string Names(const OptionDef& def) {
  // The version row, for example, becomes "-V,--version", and a row without a short name just
  // "--module".
  std::string names = std::string("--") + def.name;
  return def.shortName == '\0' ? names : std::string("-") + def.shortName + "," + names;
}

void AddOption(CLI::App* app, const OptionDef& def, Options* options) {
  // Holds def by reference, which works because the rows of kOptions live as long as the program;
  // options must outlive the parser.
  auto apply = [&def, options](const std::string& value) {
    Status status = def.apply(value, options);
    // The callback has no return value, so a failed Status travels as an exception;
    // ValidationError is a ParseError, which ParseCommandLine catches.
    if (!status.ok()) throw CLI::ValidationError(status.message());
  };
  if (def.valueName == nullptr) {
    app->add_flag_callback(Names(def), [apply] { apply(std::string()); }, def.help);
  } else {
    // A repeated option is not an error: "--first 1 --first 5" applies 5.
    app->add_option_function<std::string>(Names(def), apply, def.help)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
}

// The options of every command go on the application; each command has its
// own options and its operands, and passes what it does not know up.
struct Parser {
  CLI::App app{"bvhost"};
  std::vector<std::pair<const CommandSpec*, CLI::App*>> commands;
  std::vector<std::string> helpTopic;

  explicit Parser(Options* options) {
    // Called without a name, this removes CLI11's own help flag, so that the table's --help row
    // can take the name.
    app.set_help_flag();
    // Unknown words are collected instead of thrown, which lets Leftover word the error.
    app.allow_extras();
    for (int i = 0; i < kOptionCount; ++i) {
      if (kOptions[i].commands == 0) AddOption(&app, kOptions[i], options);
    }
    for (int c = 0; c < kCommandCount; ++c) {
      CLI::App* sub = AddCommand(kCommands[c].name);
      // The commands share one operand list; how many operands are right is left to CheckOperands.
      sub->add_option("operands", options->operands);
      for (int i = 0; i < kOptionCount; ++i) {
        if (kOptions[i].commands != 0 && AppliesTo(kOptions[i], kCommands[c].id)) AddOption(sub, kOptions[i], options);
      }
      commands.emplace_back(&kCommands[c], sub);
    }
    AddCommand(kHelpCommand)->add_option("command", helpTopic);
  }

  CLI::App* AddCommand(const char* name) {
    CLI::App* sub = app.add_subcommand(name);
    sub->set_help_flag();
    // Lets an option of the application, such as --memory-limit, also stand after the command.
    sub->fallthrough();
    sub->allow_extras();
    return sub;
  }

  // Null as well when the command word is "help", since that subcommand is not in the list.
  const CommandSpec* Chosen() const {
    for (const auto& [def, sub] : commands) {
      if (sub->parsed()) return def;
    }
    return nullptr;
  }
};

// A word CLI11 left over: an option nobody took, or an unknown command.
Status Leftover(const std::string& word, const Options& options) {
  // A lone "-" counts as a command word here, not as an option.
  if (word.size() < 2 || word[0] != '-') return Usage("unknown command '" + word + "'" + SeeHelp(options));
  // Reduces the word to a name FindOption knows: "--scale=2" becomes "scale".
  std::string name = word.substr(word[1] == '-' ? 2 : 1);
  name = name.substr(0, name.find('='));
  const OptionDef* def = FindOption(name);
  if (def == nullptr) return Usage("unknown option " + word + SeeHelp(options));
  std::string option = std::string("--") + def->name;
  if (options.command == nullptr) return Usage(option + " is an option of a command: give it after the command");
  if (!AppliesTo(*def, options.command->id)) {
    return Usage(option + " does not apply to " + options.command->name + SeeHelp(options));
  }
  // The command does take this option, but CLI11 did not match it there, as happens when it stands
  // before the command.
  return Usage(option + " is an option of " + options.command->name + ": give it after the command");
}

// CLI11 takes "--flag=value" for flags; bvhost's flags take no value.
Status CheckFlagValues(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    size_t equals = word.find('=');
    // Only words of the form "--name=..." matter here; an unknown name passes and is reported
    // after the parse.
    if (word.compare(0, 2, "--") != 0 || equals == std::string::npos) continue;
    const OptionDef* def = FindOption(word.substr(2, equals - 2));
    if (def != nullptr && def->valueName == nullptr) return Usage(word.substr(0, equals) + " takes no value");
  }
  return Status::Ok();
}

// CLI11's message for an option given without its value names CLI11's type.
Status Rephrase(const CLI::ParseError& error) {
  std::string message = error.what();
  // Takes the text before the first colon as the option's name, or the whole message when there is
  // no colon.
  std::string named = message.substr(0, message.find(':'));
  const OptionDef* def = named.compare(0, 2, "--") == 0 ? FindOption(named.substr(2)) : nullptr;
  // The setters' messages begin with "--name:" too; the test of the exception's type lets them
  // through unchanged.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && def != nullptr && def->valueName != nullptr) {
    return Usage(std::string("--") + def->name + " needs a value: " + def->valueName);
  }
  return Usage(message);
}

// Here options->command becomes the topic to explain, not a command to run. Without a topic it
// stays null, for the general help.
Status SetHelpTopic(const std::vector<std::string>& topic, Options* options) {
  options->help = true;
  if (topic.empty()) return Status::Ok();
  options->command = FindCommand(topic[0]);
  if (options->command == nullptr) return Usage("unknown command '" + topic[0] + "' (see bvhost --help)");
  return topic.size() == 1 ? Status::Ok() : Usage("help takes one command name");
}

Status CheckOperands(const Options& options) {
  // Must come first: "help" with a topic sets a command but gives no operands, and would fail the
  // count below.
  if (options.help || options.version) return Status::Ok();
  if (options.command == nullptr) return Usage("no command given (see bvhost --help)");
  if (static_cast<int>(options.operands.size()) != options.command->operandCount) {
    return Usage(std::string("usage: bvhost ") + options.command->name + " [options] " + options.command->operands +
                 SeeHelp(options));
  }
  return CheckSelection(options.selection);
}

}  // namespace

Status ParseCommandLine(int argc, char** argv, Options* options) {
  // Words after "--" are operands, whatever they look like.
  std::vector<std::string> words(argv + 1, argv + argc);
  auto end = std::find(words.begin(), words.end(), "--");
  // Copied before the erase below, which would destroy these words. From "a -- --b", words keeps
  // "a" and afterEnd gets "--b", which neither the flag check nor CLI11 then sees.
  std::vector<std::string> afterEnd(end == words.end() ? end : end + 1, words.end());
  words.erase(end, words.end());
  Status status = CheckFlagValues(words);
  if (!status.ok()) return status;

  Parser parser(options);
  std::reverse(words.begin(), words.end());  // CLI11 takes them last first
  try {
    parser.app.parse(words);
  } catch (const CLI::ParseError& error) {
    return Rephrase(error);
  }
  // Set before the leftovers are looked at, because Leftover chooses its message by the command.
  options->command = parser.Chosen();
  if (parser.app.got_subcommand(kHelpCommand)) status = SetHelpTopic(parser.helpTopic, options);
  for (const std::string& word : parser.app.remaining()) {
    if (status.ok()) status = Leftover(word, *options);
  }
  if (!status.ok()) return status;
  // Appended behind the operands CLI11 found, which keeps the order of the command line; the count
  // is checked after this.
  options->operands.insert(options->operands.end(), afterEnd.begin(), afterEnd.end());
  return CheckOperands(*options);
}

}  // namespace bvhost
