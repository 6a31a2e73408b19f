#include "options.h"

#include <utility>

#include "option_table.h"

namespace bvhost {
namespace {

struct GivenOption {
  const OptionSpec* definition;
  std::string value;
};

// Splits "--name=value" or "--name" [value]; advances *i past a taken value.
Status ReadOption(int argc, char** argv, int* i, GivenOption* given) {
  std::string word = argv[*i] + 2;
  size_t equals = word.find('=');
  std::string name = word.substr(0, equals);
  given->definition = FindOption(name);
  if (given->definition == nullptr) return Status::Fail(kExitUsage, "unknown option --" + name + " (try --help)");
  if (given->definition->valueName == nullptr) {
    if (equals != std::string::npos) return Status::Fail(kExitUsage, "--" + name + " takes no value");
    return Status::Ok();
  }
  if (equals != std::string::npos) {
    given->value = word.substr(equals + 1);
  } else if (*i + 1 < argc) {
    given->value = argv[++*i];
  } else {
    return Status::Fail(kExitUsage, "--" + name + " needs a value: " + given->definition->valueName);
  }
  return Status::Ok();
}

Status SetCommand(const std::string& word, Options* options) {
  if (word == "help") {
    options->help = true;
    return Status::Ok();
  }
  options->command = FindCommand(word);
  if (options->command == nullptr) return Status::Fail(kExitUsage, "unknown command '" + word + "' (try --help)");
  return Status::Ok();
}

Status ApplyOptions(const std::vector<GivenOption>& given, Options* options) {
  for (const GivenOption& option : given) {
    if (options->command != nullptr && !AppliesTo(*option.definition, options->command->id)) {
      return Status::Fail(kExitUsage, std::string("--") + option.definition->name + " does not apply to " +
                                          options->command->name);
    }
    Status status = option.definition->apply(option.value, options);
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

Status CheckOperands(const Options& options) {
  if (options.help) return Status::Ok();
  if (options.command == nullptr) return Status::Fail(kExitUsage, "no command given (try --help)");
  if (static_cast<int>(options.operands.size()) != options.command->operandCount) {
    return Status::Fail(kExitUsage, std::string("usage: bvhost ") + options.command->name + " [options] " +
                                        options.command->operands);
  }
  return Status::Ok();
}

}  // namespace

Status ParseCommandLine(int argc, char** argv, Options* options) {
  std::vector<GivenOption> given;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      GivenOption option{nullptr, std::string()};
      Status status = ReadOption(argc, argv, &i, &option);
      if (!status.ok()) return status;
      given.push_back(std::move(option));
    } else {
      words.push_back(arg);
    }
  }
  if (!words.empty()) {
    Status status = SetCommand(words[0], options);
    if (!status.ok()) return status;
    // "help COMMAND" explains that command.
    if (options->help && options->command == nullptr && words.size() > 1) {
      status = SetCommand(words[1], options);
      if (!status.ok()) return status;
      words.erase(words.begin());
    }
    options->operands.assign(words.begin() + 1, words.end());
  }
  Status status = ApplyOptions(given, options);
  if (!status.ok()) return status;
  return CheckOperands(*options);
}

}  // namespace bvhost
