// The command line: a command, its operands and options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "command_table.h"
#include "frame_list.h"
#include "status.h"

namespace bvhost {

// Sheet cells are frames magnified by `up` or reduced by `down` (one is 1).
struct Scale {
  int up = 1;
  int down = 1;
};

struct Options {
  const CommandSpec* command = nullptr;  // null: none given
  std::vector<std::string> operands;
  bool help = false;
  bool version = false;

  // The emulated host.
  std::string modulePath;  // empty: flic.bvp beside the executable
  int32_t hostVersion = 10;
  int32_t hostRevision = 0;
  int32_t interfaceVersion = 9;
  int32_t memoryLimit = 0;  // bytes in one allocation; 0: as much as the process gets

  // Per command.
  bool eightBit = false;
  FrameSelection selection;
  int32_t columns = 0;  // 0: chosen from the frame count
  Scale scale;
  double seconds = 2.0;
};

// Parses argv[1..]: the command, then its options and operands in any order;
// the options of every command may also come before the command. "--help"
// or "-h" anywhere, or the word "help" as the command, sets help; the operand
// count is checked only when neither help nor version is asked for.
Status ParseCommandLine(int argc, char** argv, Options* options);

}  // namespace bvhost
