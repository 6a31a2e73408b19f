/*
 * Turns the command line into a Request: the options, the function to run, or a wish for help or
 * the version. CommandLine builds the CLI11 parser, whose options write straight into Options.
 * ParseCommandLine first rewrites the help forms and refuses an unknown first word, then lets
 * CLI11 parse, and turns what it throws into a filled Request or a one-line usage failure. No
 * command runs here: a command's parse only stores its function in Options for the caller.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "commands.h"
#include "option_checks.h"

namespace bvhost {
namespace {

constexpr int32_t kLargestFrameNumber = 65535;
constexpr int32_t kLargestColumns = 4096;

const char kIntroduction[] =
    "Loads the flic.bvp plug-in with the module loader, in a 32-bit process as\n"
    "Brevanta holds it, serves Brevanta's tables over ordinary files, and drives\n"
    "the plug-in the way Brevanta does. 'bvhost COMMAND --help' explains a\n"
    "command; its options may come before or after its operands.";

// Shared by the main help page and every command's. This text and kFrameChoice end in a line break
// and the footers add another, which makes the blank line between sections; kExitCodes comes last
// and ends without one.
const char kFiles[] =
    "FILE - reads standard input; a pipe is first copied to a file in TMPDIR\n"
    "that never outlives bvhost. Output files are replaced whole through a\n"
    "temporary file, keeping their mode and owner; a file the user may not\n"
    "write, or whose mode lets no one write it, is refused. A writable file in\n"
    "a folder the user may not write to is written in place, as cp does, which\n"
    "is not atomic: a failed write leaves it cut short. A symbolic link's\n"
    "target is replaced in its folder; devices and pipes (/dev/null,\n"
    "/dev/stdout) are written in place. A directory or the input file itself\n"
    "is refused as output. A file that holds fewer frames than its header\n"
    "says opens with those it holds, with a note on standard error.\n";

const char kFrameChoice[] =
    "LIST is a comma-separated list of frame numbers and ranges A-B (B-A counts\n"
    "down). A frame past the last is refused before anything is written (exit 2,\n"
    "naming the frame count); a file of 0 frames is refused (exit 6).\n";

const char kExitCodes[] =
    "Exit codes:\n"
    "  0  success\n"
    "  2  bad command line\n"
    "  3  the animation file is missing or unreadable\n"
    "  4  the plug-in refuses the file (bvhost says why: not a FLIC file, header\n"
    "     cut short, a prefix or first frame chunk that does not fit the file, or\n"
    "     the canvas or chunk buffer the plug-in could not get, with its size)\n"
    "  5  the module does not load or does not initialise\n"
    "  6  the plug-in does not deliver a frame\n"
    "  7  an output file or directory, or standard output, cannot be written";

// The options every command takes; they may come before the command too.
void AddHostOptions(CLI::App* app, Options* o) {
  // Defaults reach only options added after this call, so the command's own options must be added
  // first to stay out of this group.
  app->option_defaults()->group("Host options");
  app->add_option("--module", o->modulePath, "load this module, not flic.bvp beside bvhost")
      ->type_name("PATH")
      ->check(NonEmpty("a path"));
  // One value fills two fields, so it goes through a callback. CLI11 runs the check before the
  // callback, so ParseHostVersion sees only text that HostVersion let through.
  app->add_option_function<std::string>(
         "--host-version", [o](const std::string& v) { ParseHostVersion(v, &o->hostVersion, &o->hostRevision); },
         "host version handed to InitPlugin (default 10.0)")
      ->type_name("MAJOR.MINOR")
      ->check(HostVersion());
  app->add_option("--interface-version", o->interfaceVersion,
                  "HostInterface version (default 9); 8 or less\ngets no depth and no palette pointer")
      ->type_name("N")
      ->check(IntegerFrom(INT32_MIN, INT32_MAX));
  app->add_option("--memory-limit", o->memoryLimit,
                  "refuse every single allocation above BYTES,\nas a host short of memory does (default: none)")
      ->type_name("BYTES")
      ->check(IntegerFrom(1, INT32_MAX));
  // Acted on as it is read, before the operands are checked; the options
  // before it on the command line are taken.
  app->add_flag_callback(
      "-V,--version", [] { throw CLI::CallForVersion(); }, "print bvhost's version and that of its module")
      ->trigger_on_parse();
}

// How the commands that take frames choose them.
void AddFrameChoice(CLI::App* app, Options* o) {
  FrameSelection& s = o->selection;
  // Kept so that --first and --count can each exclude it. Those two do not exclude each other and
  // may be given together.
  CLI::Option* order = app->add_option("--order", s.order, "frames to take, in this order, e.g. 0,5,3,0-9\n"
                                                            "(default: every frame in order)")
                           ->type_name("LIST")
                           ->check(FrameList());
  app->add_option("--first", s.first, "shorthand: frames from N on (default 0);\nnot with --order")
      ->type_name("N")
      ->check(IntegerFrom(0, kLargestFrameNumber))
      ->excludes(order);
  // The limit is one above the largest frame number because frames count from 0: numbers 0 to
  // 65535 are 65536 frames.
  app->add_option("--count", s.count, "shorthand: only N frames (default: to the\nlast); not with --order")
      ->type_name("N")
      ->check(IntegerFrom(1, kLargestFrameNumber + 1))
      ->excludes(order);
}

void AddEightBit(CLI::App* app, Options* o) {
  app->add_flag("--8bit", o->eightBit, "ask for 8-bit frames (indices and a palette)");
}

// Creates a command with what all of them share and returns it, so that the caller can add its own
// operands and options. CLI11 fills operands in the order they are added, so FILE, added here,
// always comes before OUTDIR or OUT.png.
CLI::App* AddCommand(CLI::App* app, Options* o, const char* name, CommandRun run, const char* summary,
                     const std::string& details, bool takesFrames = true) {
  CLI::App* command = app->add_subcommand(name, summary)->group("Commands");
  command->footer(details + "\n" + kFiles + (takesFrames ? std::string("\n") + kFrameChoice : "") + "\n" + kExitCodes);
  // Runs once the command's own words are parsed, and only if they hold no error or call for help.
  // The lambda keeps o and the name pointer, so Options must outlive the parse and the name must
  // be a string that lasts, as the literals passed here are.
  command->parse_complete_callback([o, name, run] {
    o->command = name;
    o->run = run;
  });
  command->set_help_flag("-h,--help", "explain the command and its options");
  command->add_option("FILE", o->input, "the animation; - reads standard input")->required()->type_name("");
  if (takesFrames) AddFrameChoice(command, o);
  return command;
}

void DefineCommands(CLI::App* app, Options* o) {
  // The one command that takes no frames: passing false leaves out --order, --first and --count as
  // well as the help text on LIST.
  AddCommand(app, o, "info", RunInfo, "print the format, size, frames, depth and delay",
             "Prints format=, width=, height=, frames=, depth= and delay_ms= lines, in that\n"
             "order; depth=unknown when the plug-in does not report it (interface 8 or less).\n",
             false);

  CLI::App* frames = AddCommand(app, o, "frames", RunFrames, "write every frame as a PNG file in OUTDIR",
                                "Writes OUTDIR/frame-0000.png, frame-0001.png, ... (numbered by frame index),\n"
                                "creating OUTDIR when its parent exists. 32-bit frames become RGB PNGs, 8-bit\n"
                                "frames indexed PNGs with their 256-entry palette. Files of this run replace\n"
                                "those of the same name; other frame-*.png files in OUTDIR are left as they\n"
                                "are, with a warning that names them. Frames above 64 megapixels get a\n"
                                "warning before the first is written.\n");
  // OUTDIR, OUT.png and OUT.gif share o->output, as only one command is run; info, dump and bench
  // have no such operand.
  frames->add_option("OUTDIR", o->output, "the folder to write the frames into")->required()->type_name("");
  AddEightBit(frames, o);

  CLI::App* sheet = AddCommand(app, o, "sheet", RunSheet, "write one contact sheet PNG of the frames",
                               "Writes one PNG with the frames in order, row by row, each cell with its\n"
                               "frame number underneath. Frames are taken in 32-bit form. OUT.png - writes\n"
                               "the PNG to standard output, which must not be a terminal.\n");
  sheet->add_option("OUT.png", o->output, "the sheet to write; - for standard output")->required()->type_name("");
  sheet->add_option("--columns", o->columns, "cells per row (default: a roughly square sheet)")
      ->type_name("N")
      ->check(IntegerFrom(1, kLargestColumns));
  sheet->add_option_function<std::string>(
           "--scale", [o](const std::string& v) { ParseScale(v, &o->scale); },
           "magnify each cell K times, or reduce it\nwith 1/K (default 1)")
      ->type_name("K")
      ->check(ScaleFactor());

  // There is no --8bit here, as RunGif asks for every frame in 8-bit form itself.
  CLI::App* gif = AddCommand(app, o, "gif", RunGif, "write the animation as a looping animated GIF",
                             "Writes the frames as the plug-in delivers them in 8-bit form, no pixel\n"
                             "changed, with the delay of GetFrameDelay rounded to hundredths of a second,\n"
                             "looping for ever. Each frame is stored as the rectangle that changed, in the\n"
                             "form that encodes smallest; a frame like the one before lengthens its delay.\n"
                             "Browsers play delays below 2 hundredths as 10, so the GIF gets at least 2\n"
                             "(20 ms); a warning says so when the GIF plays 10 % or more slower or faster.\n"
                             "OUT.gif - writes the GIF to standard output, which must not be a terminal.\n");
  gif->add_option("OUT.gif", o->output, "the GIF to write; - for standard output")->required()->type_name("");

  CLI::App* dump = AddCommand(app, o, "dump", RunDump, "write the frames as delivered to standard output",
                              "For each frame, writes exactly the bytes LoadFrame delivered: width x height\n"
                              "little-endian 32-bit values, or with --8bit width x height indices followed\n"
                              "by the 256 palette entries (little-endian 32-bit 0x00RRGGBB) that\n"
                              "FrameRequest.palette points to (zeros when the plug-in reports none).\n"
                              "Nothing else goes to standard output, which must not be a terminal.\n");
  AddEightBit(dump, o);

  CLI::App* bench = AddCommand(app, o, "bench", RunBench, "play the animation in a loop, print the rate",
                               "Plays frames 0, 1, ..., frames-1, 0, ... (or the LIST, over and over)\n"
                               "through LoadFrame and FreeFrame for S seconds and prints frames_per_second=,\n"
                               "megapixels_per_second=, open_ms= (the time of OpenAnim), frames_played= and\n"
                               "seconds=. On a terminal a bar shows the seconds played so far.\n");
  AddEightBit(bench, o);
  bench->add_option("--seconds", o->seconds, "how long to play (default 2)")->type_name("S")->check(Seconds());
  // An empty filter makes get_subcommands return every command defined, where a call without
  // arguments returns only those parsed. This must stay after the last AddCommand, or a later
  // command would lack the host options.
  for (CLI::App* command : app->get_subcommands({})) AddHostOptions(command, o);
}

// CLI11's formatter without its "Excludes:" lists: the option's text says
// which options go together.
class HelpFormatter : public CLI::Formatter {
 public:
  // Leaves just the type name after an option, as in "--columns N". Flags have type size 0 and the
  // operands were given an empty type name, so nothing follows either.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_type_size() == 0 || option->get_type_name().empty()) return std::string();
    return " " + option->get_type_name();
  }
};

// The parser and the help texts drawn from it. The options hold pointers into the Options passed
// in, which must therefore outlive this object.
struct CommandLine {
  CLI::App app{kIntroduction, "bvhost"};

  // The order matters, as a CLI11 subcommand copies its parent's formatter and option defaults
  // when it is created. The formatter is set before DefineCommands so that the commands' pages use
  // it; AddHostOptions on the main app comes after, or the commands' own options would start out
  // in the "Host options" group.
  explicit CommandLine(Options* o) {
    auto format = std::make_shared<HelpFormatter>();
    app.formatter(format);
    format->column_width(32);
    format->label("Usage", "usage");
    format->label("Positionals", "Operands");
    format->label("Subcommands", "Commands");
    format->label("SUBCOMMAND", "COMMAND");
    format->label("REQUIRED", "");
    format->label("TEXT", "");
    app.footer(std::string("\n") + kFiles + "\n" + kFrameChoice + "\n" + kExitCodes);
    app.set_help_flag("-h,--help", "explain bvhost, or with COMMAND that command");
    DefineCommands(&app, o);
    AddHostOptions(&app, o);
    // Listed here; "help COMMAND" is read as "COMMAND --help".
    app.add_subcommand("help", "explain bvhost, or one COMMAND")->group("Commands");
  }

  // app.help() would show the page of the command the parse reached.
  std::string Overview() const { return app.get_formatter()->make_help(&app, "bvhost", CLI::AppFormatMode::Normal); }

  // The command the parse reached, for the pointer to its help.
  const CLI::App* Chosen() const {
    // A command counts as parsed as soon as the parser enters it, so this also works after an
    // exception from within the command. Null means that the parse ended before any command.
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->parsed()) return command;
    }
    return nullptr;
  }

  // Starts with a space because it is appended to a message: " (see bvhost gif --help)" once gif
  // was reached.
  std::string SeeHelp() const {
    const CLI::App* command = Chosen();
    return command == nullptr ? " (see bvhost --help)" : " (see bvhost " + command->get_name() + " --help)";
  }
};

// CLI11 ends some messages with a line break or a second sentence.
std::string OneLine(std::string message) {
  // Breaks inside the message become spaces, and those left at the end are then dropped: "a\nb\n"
  // becomes "a b".
  for (char& c : message) {
    if (c == '\n') c = ' ';
  }
  while (!message.empty() && message.back() == ' ') message.pop_back();
  return message;
}

// What follows "PREFIX" in CLI11's message, split into words.
std::vector<std::string> WordsAfter(const std::string& message, const std::string& prefix) {
  // An empty prefix is found at 0 and so gives every word of the message; a prefix that does not
  // occur gives none.
  std::vector<std::string> words;
  size_t at = message.find(prefix);
  if (at == std::string::npos) return words;
  std::string rest = message.substr(at + prefix.size());
  // Each round takes the text up to the next space. Two spaces in a row give an empty piece, which
  // is skipped: "--x  y" yields "--x" and "y".
  for (size_t start = 0, end; start < rest.size(); start = end + 1) {
    end = rest.find(' ', start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) words.push_back(rest.substr(start, end - start));
  }
  return words;
}

// CLI11's messages in bvhost's words, where they are its own.
std::string Explain(const CLI::ParseError& error, const CLI::App* command, const std::vector<std::string>& words) {
  // Works by the error's class and falls back to CLI11's own text, on one line, for the other
  // classes and for messages not in the expected form. The words must be in the order they were
  // typed.
  const std::string message = OneLine(error.what());
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // CLI11 read the words last first, and names them so.
    std::vector<std::string> extras = WordsAfter(message, ": ");
    std::reverse(extras.begin(), extras.end());
    std::string list;
    for (const std::string& word : extras) list += (list.empty() ? "" : " ") + word;
    // A lone "-" names standard input or output, so it counts as an operand, not as an option.
    bool option = !extras.empty() && extras.front().size() > 1 && extras.front()[0] == '-';
    if (!option) return "one operand too many: " + list;
    // Compares the first places of the two words: in "--x info a.flc" the option is at 0 and the
    // command at 1, so the message says it came before the command. A word that is not found
    // counts as lying past the end.
    bool beforeCommand = command != nullptr && std::find(words.begin(), words.end(), extras.front()) <
                                                   std::find(words.begin(), words.end(), command->get_name());
    if (command == nullptr) return "unknown option " + extras.front();
    if (beforeCommand) return "unknown option " + extras.front() + " before the command";
    return command->get_name() + " takes no option " + extras.front();
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    std::vector<std::string> names = WordsAfter(message, "");
    // CLI11 words it "--first excludes --order", three words of which the first and last are the
    // options; a message of another length is passed on as it is.
    if (names.size() == 3) return names[0] + " and " + names[2] + " do not go together";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    size_t colon = message.find(':');
    if (colon != std::string::npos) return message.substr(0, colon) + " needs a value";
  }
  return message;
}

// Compares whole names, with "help" among them, since it is registered as a subcommand too.
bool IsCommand(const CLI::App& app, const std::string& word) {
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() == word) return true;
  }
  return false;
}

// "help COMMAND", "--help COMMAND" and "-h COMMAND" ask for "COMMAND
// --help"; a first word that is neither an option nor a command is refused.
Status ReadHelpAndCommand(const CLI::App& app, std::vector<std::string>* words) {
  // Only the first word is looked at here; a --help further on is left to CLI11.
  if (!words->empty() && (words->front() == "help" || words->front() == "--help" || words->front() == "-h")) {
    if (words->front() == "help" && words->size() > 2) return Status::Fail(kExitUsage, "help takes one command name");
    const bool namesOne = words->size() >= 2 && (*words)[1][0] != '-';
    if (namesOne && !IsCommand(app, (*words)[1])) {
      return Status::Fail(kExitUsage, "unknown command '" + (*words)[1] + "' (see bvhost --help)");
    }
    if (words->size() >= 2 && IsCommand(app, (*words)[1])) {
      // The help word goes and --help lands right behind the command, ahead of its operands:
      // "--help frames a.flc" becomes "frames --help a.flc".
      words->erase(words->begin());
      words->insert(words->begin() + 1, "--help");
    } else if (words->front() == "help") {
      words->front() = "--help";
    }
  }
  // No words at all, or an option first, is left to the parser, as host options may come before
  // the command. An empty first word is not an option and is refused as an unknown command.
  if (words->empty() || words->front()[0] == '-') return Status::Ok();
  if (IsCommand(app, words->front())) return Status::Ok();
  return Status::Fail(kExitUsage, "unknown command '" + words->front() + "' (see bvhost --help)");
}

// The module --module names, as the last of them on the command line gives
// it: -V acts as it is read, before the options are all taken.
std::string ModuleNamed(const std::vector<std::string>& words) {
  // Both spellings are read and later ones overwrite earlier ones: "--module a --module=b" gives
  // "b". The 9 is the length of "--module=". The result is empty when the option is not given.
  std::string path;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--module" && i + 1 < words.size()) path = words[i + 1];
    if (words[i].compare(0, 9, "--module=") == 0) path = words[i].substr(9);
  }
  return path;
}

}  // namespace

// Needs argc to be at least 1, as the program's name is skipped. On failure the Status carries the
// message to show; on success the Request holds help text, the version flag or a command to run.
Status ParseCommandLine(int argc, char** argv, Request* request) {
  Options& o = request->options;
  CommandLine line(&o);
  std::vector<std::string> words(argv + 1, argv + argc);
  Status status = ReadHelpAndCommand(line.app, &words);
  if (!status.ok()) return status;
  const std::string module = ModuleNamed(words);
  // Copied before the reversal, as Explain compares positions in the typed order; ModuleNamed also
  // needs that order, to find the value behind --module.
  const std::vector<std::string> given = words;
  std::reverse(words.begin(), words.end());  // CLI11 takes them last first
  try {
    // CLI11's calls for help and version derive from ParseError, so their handlers must stand
    // before the general one, which would otherwise report them as usage errors.
    line.app.parse(words);
  } catch (const CLI::CallForHelp&) {
    const CLI::App* command = line.Chosen();
    request->help = command == nullptr ? line.Overview() : command->help("bvhost");
    return Status::Ok();
  } catch (const CLI::CallForVersion&) {
    request->version = true;
    o.modulePath = module;
    return Status::Ok();
  } catch (const CLI::ParseError& error) {
    return Status::Fail(kExitUsage, Explain(error, line.Chosen(), given) + line.SeeHelp());
  }
  // Reached when the parse succeeds without a command, as with no words at all or with host
  // options alone.
  if (o.run == nullptr) return Status::Fail(kExitUsage, "no command given (see bvhost --help)");
  return Status::Ok();
}

}  // namespace bvhost
