// The commands bvhost knows: names, operands and one-line summaries.
#pragma once

#include <string>

namespace bvhost {

enum class Command { kInfo, kFrames, kSheet, kGif, kDump, kBench };

struct CommandSpec {
  Command id;
  const char* name;
  const char* operands;  // as shown in the usage line
  int operandCount;
  const char* summary;
};

extern const CommandSpec kCommands[];
extern const int kCommandCount;

const CommandSpec* FindCommand(const std::string& name);  // null when unknown

// Bit of a command in an option's set of commands.
inline unsigned CommandBit(Command command) { return 1u << static_cast<unsigned>(command); }

}  // namespace bvhost
