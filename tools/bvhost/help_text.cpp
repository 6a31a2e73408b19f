/*
 * Prints the help pages by joining fixed paragraphs with lines generated from the command and
 * option tables. Names, operands, summaries and option lines come from the tables, so a new table
 * entry shows up without a change here; only the longer description of a command lives in Details.
 * The general page lists all commands and splits the options into shared and command-specific
 * ones, while a command's page keeps just the options that apply to it. Both pages end with the
 * exit codes.
 */
#include "help_text.h"

#include <cctype>
#include <string>

#include "option_table.h"

namespace bvhost {
namespace {

// The paragraphs here are passed to fprintf as %s arguments, not as formats, so a percent sign in
// them would print as it stands. Each ends with its own newline, and the callers add only the
// blank lines between them.
const char kIntroduction[] =
    "bvhost loads the flic.bvp plug-in with the module loader, in a 32-bit process\n"
    "as Brevanta holds it, serves Brevanta's tables over ordinary files, and drives\n"
    "the plug-in the way Brevanta does. A command's options may come before or\n"
    "after its operands; the options of every command may also come first.\n";

// Closes both kinds of page. The numbers are typed out here, so a changed exit code has to be
// changed in this text too.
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
    "  7  an output file or directory, or standard output, cannot be written\n";

const char kFiles[] =
    "FILE - reads standard input when it is a regular file (bvhost info - < a.fli).\n"
    "Output files are replaced whole through a temporary file, a symbolic link's\n"
    "target in its folder; devices and pipes (/dev/null, /dev/stdout) are written\n"
    "in place. A directory or the input file itself is refused as output.\n";

// Left out of the page of a command that takes no frames; see TakesFrames.
const char kFrameChoice[] =
    "LIST is a comma-separated list of frame numbers and ranges A-B (B-A counts\n"
    "down). A frame past the last is refused before anything is written (exit 2,\n"
    "naming the frame count); a file of 0 frames is refused by every command that\n"
    "takes frames (exit 6).\n";

// What each command produces, beyond its one-line summary.
const char* Details(Command command) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new command that lacks its text.
  switch (command) {
    case Command::kInfo:
      return "Prints format=, width=, height=, frames=, depth= and delay_ms= lines, in that\n"
             "order. depth=unknown when the plug-in does not report it (interface 8 or less).\n"
             "A file that holds fewer frames than its header says opens with those it holds;\n"
             "a note on standard error then gives both counts.\n";
    case Command::kFrames:
      return "Writes OUTDIR/frame-0000.png, frame-0001.png, ... (numbered by frame index),\n"
             "creating OUTDIR when its parent exists. 32-bit frames become RGB PNGs, 8-bit\n"
             "frames indexed PNGs with their 256-entry palette. Files of this run replace\n"
             "those of the same name; other frame-*.png files in OUTDIR are left as they\n"
             "are, with a warning that names them. Frames above 64 megapixels get a\n"
             "warning before the first is written.\n";
    case Command::kSheet:
      return "Writes one PNG with the frames in order, row by row, each cell with its\n"
             "frame number underneath. Frames are taken in 32-bit form. OUT.png - writes\n"
             "the PNG to standard output, which must not be a terminal.\n";
    case Command::kGif:
      return "Writes the frames as the plug-in delivers them in 8-bit form: each frame's\n"
             "indices with its own palette as the local colour table, the delay of\n"
             "GetFrameDelay rounded to hundredths of a second, looping for ever. Browsers\n"
             "play delays below 2 hundredths as 10, so the GIF gets at least 2 (20 ms);\n"
             "a warning says so when the GIF's delay differs from the animation's.\n"
             "OUT.gif - writes the GIF to standard output, which must not be a terminal.\n";
    case Command::kDump:
      return "For each frame, writes exactly the bytes LoadFrame delivered: width x height\n"
             "little-endian 32-bit values, or with --8bit width x height indices followed\n"
             "by the 256 palette entries (little-endian 32-bit 0x00RRGGBB) that\n"
             "FrameRequest.palette points to (zeros when the plug-in reports none).\n"
             "Nothing else goes to standard output, which must not be a terminal.\n";
    case Command::kBench:
      return "Plays frames 0, 1, ..., frames-1, 0, ... (or the LIST, over and over)\n"
             "through LoadFrame and FreeFrame for S seconds and prints frames_per_second=,\n"
             "megapixels_per_second=, open_ms= (the time of OpenAnim), frames_played= and\n"
             "seconds=. On a terminal a bar shows the seconds played so far.\n";
  }
  // Reached only for a value with no case above; an empty string still gives the caller's %s
  // something valid to print.
  return "";
}

// Decides whether a command's page explains LIST. A new command counts as taking frames unless it
// is excluded here.
bool TakesFrames(Command command) { return command != Command::kInfo; }

// "frames, dump, bench": the commands that take the option.
std::string CommandsOf(const OptionDef& option) {
  std::string names;
  for (int i = 0; i < kCommandCount; ++i) {
    // Names are gathered in the order of kCommands, not in the order the option's own definition
    // might suggest.
    if (!AppliesTo(option, kCommands[i].id)) continue;
    if (!names.empty()) names += ", ";
    names += kCommands[i].name;
  }
  return names;
}

void PrintOption(const OptionDef& option, std::FILE* out) {
  std::string left = std::string("--") + option.name;
  // The short form goes in front of what is already built, and the value name follows at the end:
  // short name x, name size and value name N would give "-x, --size N".
  if (option.shortName != '\0') left = std::string("-") + option.shortName + ", " + left;
  if (option.valueName != nullptr) left += std::string(" ") + option.valueName;
  // The left column is padded to 28 characters, so help texts line up. A longer left part is not
  // cut; it pushes its help text to the right.
  std::fprintf(out, "  %-28s %s\n", left.c_str(), option.help);
}

}  // namespace

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "usage: bvhost COMMAND [options] OPERANDS...\n\n%s\nCommands:\n", kIntroduction);
  for (int i = 0; i < kCommandCount; ++i) {
    // Name and operands are joined first so that the padding applies to both together, matching
    // the column width in PrintOption.
    std::string usage = std::string(kCommands[i].name) + " " + kCommands[i].operands;
    std::fprintf(out, "  %-28s %s\n", usage.c_str(), kCommands[i].summary);
  }
  std::fprintf(out, "\nOptions of every command:\n");
  for (int i = 0; i < kOptionCount; ++i) {
    // A commands value of 0 marks an option that belongs to every command; the second loop below
    // takes the rest, so each option is printed once.
    if (kOptions[i].commands == 0) PrintOption(kOptions[i], out);
  }
  std::fprintf(out, "\nOptions of some commands:\n");
  for (int i = 0; i < kOptionCount; ++i) {
    if (kOptions[i].commands != 0) {
      PrintOption(kOptions[i], out);
      // The empty first column puts the list of commands directly under the option's help text.
      std::fprintf(out, "  %-28s (%s)\n", "", CommandsOf(kOptions[i]).c_str());
    }
  }
  std::fprintf(out, "\n%s\n%s\n'bvhost COMMAND --help' explains a command and all of its options.\n"
                    "frames, sheet, gif and bench show a progress bar when standard error is a terminal.\n"
                    "A failed write to standard output ends any command with exit 7.\n\n%s",
               kFiles, kFrameChoice, kExitCodes);
}

void PrintCommandHelp(const CommandSpec& command, std::FILE* out) {
  std::string summary = command.summary;
  // Table summaries are used as they stand in the command list, but here one opens a sentence, and
  // the format adds the full stop. The cast matters because toupper is undefined for a negative
  // char other than EOF.
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  std::fprintf(out, "usage: bvhost %s [options] %s\n\n%s.\n%s\nOptions:\n", command.name, command.operands,
               summary.c_str(), Details(command.id));
  for (int pass = 0; pass < 2; ++pass) {  // the command's own options first
    for (int i = 0; i < kOptionCount; ++i) {
      bool own = kOptions[i].commands != 0;
      // Pass 0 accepts options whose commands value is not 0 and pass 1 those where it is 0.
      // Within a pass the table's order is kept.
      if (own == (pass == 0) && AppliesTo(kOptions[i], command.id)) PrintOption(kOptions[i], out);
    }
  }
  // The last two arguments go together: without the frame paragraph its trailing blank line is
  // dropped as well, so the info page shows one blank line before the exit codes, not two.
  std::fprintf(out, "\n%s\n%s%s", kFiles, TakesFrames(command.id) ? kFrameChoice : "", TakesFrames(command.id) ? "\n" : "");
  std::fprintf(out, "%s", kExitCodes);
}

}  // namespace bvhost
