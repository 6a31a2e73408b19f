// What the command line asks for: a command, its operands and options.
#pragma once

#include <cstdint>
#include <string>

#include "frame_list.h"
#include "status.h"

namespace bvhost {

// Sheet cells are frames magnified by `up` or reduced by `down` (one is 1).
struct Scale {
  int up = 1;
  int down = 1;
};

struct Options;
using CommandRun = Status (*)(const Options&);

struct Options {
  std::string command;  // the chosen command's name; empty: none
  CommandRun run = nullptr;
  std::string input;   // FILE
  std::string output;  // OUTDIR, OUT.png or OUT.gif; empty for the others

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

}  // namespace bvhost
