#include "help_text.h"

#include <cctype>
#include <string>

#include "option_table.h"

namespace bvhost {
namespace {

const char kIntroduction[] =
    "bvhost loads the flic.bvp plug-in with the module loader, in a 32-bit process\n"
    "as Brevanta holds it, serves Brevanta's tables over ordinary files, and drives\n"
    "the plug-in the way Brevanta does. Options may come before or after the operands.\n";

const char kExitCodes[] =
    "Exit codes:\n"
    "  0  success\n"
    "  2  bad command line\n"
    "  3  the animation file is missing or unreadable\n"
    "  4  the plug-in refuses the file (not a FLIC file or damaged)\n"
    "  5  the module does not load or does not initialise\n"
    "  6  the plug-in does not deliver a frame\n"
    "  7  an output file or directory cannot be written\n";

// What each command produces, beyond its one-line summary.
const char* Details(Command command) {
  switch (command) {
    case Command::kInfo:
      return "Prints format=, width=, height=, frames=, depth= and delay_ms= lines, in that\n"
             "order. depth=unknown when the plug-in does not report it (interface 8 or less).\n";
    case Command::kFrames:
      return "Writes OUTDIR/frame-0000.png, frame-0001.png, ... (numbered by frame index),\n"
             "creating OUTDIR when its parent exists. 32-bit frames become RGB PNGs, 8-bit\n"
             "frames indexed PNGs with their 256-entry palette.\n";
    case Command::kSheet:
      return "Writes one PNG with every frame in order, row by row, each cell with its\n"
             "frame number underneath. Frames are taken in 32-bit form.\n";
    case Command::kDump:
      return "For each frame, writes exactly the bytes LoadFrame delivered: width x height\n"
             "little-endian 32-bit values, or with --8bit width x height indices followed\n"
             "by the 256 palette entries (little-endian 32-bit 0x00RRGGBB) that\n"
             "FrameRequest.palette points to (zeros when the plug-in reports none).\n"
             "Nothing else goes to standard output, which must not be a terminal.\n"
             "LIST is a comma-separated list of frame numbers and ranges A-B.\n";
    case Command::kBench:
      return "Plays frames 0, 1, ..., frames-1, 0, ... through LoadFrame and FreeFrame for\n"
             "S seconds and prints frames_per_second=, megapixels_per_second=, open_ms=\n"
             "(the time of OpenAnim), frames_played= and seconds=.\n";
  }
  return "";
}

void PrintOption(const OptionSpec& option, std::FILE* out) {
  std::string left = std::string("--") + option.name;
  if (option.valueName != nullptr) left += std::string(" ") + option.valueName;
  std::fprintf(out, "  %-28s %s\n", left.c_str(), option.help);
}

}  // namespace

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "usage: bvhost COMMAND [options] OPERANDS...\n\n%s\nCommands:\n", kIntroduction);
  for (int i = 0; i < kCommandCount; ++i) {
    std::string usage = std::string(kCommands[i].name) + " " + kCommands[i].operands;
    std::fprintf(out, "  %-28s %s\n", usage.c_str(), kCommands[i].summary);
  }
  std::fprintf(out, "\nOptions of every command:\n");
  for (int i = 0; i < kOptionCount; ++i) {
    if (kOptions[i].commands == 0) PrintOption(kOptions[i], out);
  }
  std::fprintf(out, "\n'bvhost COMMAND --help' explains a command and its own options.\n"
                    "frames, sheet and bench show a progress bar when standard error is a terminal.\n\n%s",
               kExitCodes);
}

void PrintCommandHelp(const CommandSpec& command, std::FILE* out) {
  std::string summary = command.summary;
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  std::fprintf(out, "usage: bvhost %s [options] %s\n\n%s.\n%s\nOptions:\n", command.name, command.operands,
               summary.c_str(), Details(command.id));
  for (int pass = 0; pass < 2; ++pass) {  // the command's own options first
    for (int i = 0; i < kOptionCount; ++i) {
      bool own = kOptions[i].commands != 0;
      if (own == (pass == 0) && AppliesTo(kOptions[i], command.id)) PrintOption(kOptions[i], out);
    }
  }
  std::fprintf(out, "\n%s", kExitCodes);
}

}  // namespace bvhost
