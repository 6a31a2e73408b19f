/*
 * Holds the fixed table of commands and finds an entry by its exact, case-sensitive name.
 */
#include "command_table.h"

namespace bvhost {

// The operand count must match the words beside it, as the commands index their operands directly:
// RunSheet reads operands[1].
const CommandSpec kCommands[] = {
    {Command::kInfo, "info", "FILE", 1, "print the animation's format, size, frame count, depth and delay"},
    {Command::kFrames, "frames", "FILE OUTDIR", 2, "write every frame as a PNG file in OUTDIR"},
    {Command::kSheet, "sheet", "FILE OUT.png", 2, "write one contact-sheet PNG with every frame in order"},
    {Command::kGif, "gif", "FILE OUT.gif", 2, "write the animation as a looping animated GIF"},
    {Command::kDump, "dump", "FILE", 1, "write the frames exactly as the plug-in delivers them to standard output"},
    {Command::kBench, "bench", "FILE", 1, "play the animation in a loop and print the playback rate"},
};
// Counted here because the header declares the array without its length.
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& definition : kCommands) {
    if (name == definition.name) return &definition;
  }
  return nullptr;
}

}  // namespace bvhost
