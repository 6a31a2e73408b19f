/*
 * Ties each command-line option to a small setter that turns its text into a field of Options. The
 * parser in options.cpp walks kOptions to register the rows and calls a row's setter through its
 * apply pointer when the option is met; FindOption serves the parser's error messages. A setter
 * may have stored something before it reports a failure, so an Options whose parse failed is not
 * to be used.
 */
#include "option_table.h"

#include <cstdint>

#include "option_values.h"

namespace bvhost {
namespace {

// Frame numbers run from 0 to 65535, so --count goes one higher, to 65536, which takes them all.
constexpr int64_t kLargestFrameNumber = 65535;
constexpr int64_t kLargestColumns = 4096;

Status SetHelp(const std::string&, Options* o) {
  o->help = true;
  return Status::Ok();
}
Status SetVersion(const std::string&, Options* o) {
  o->version = true;
  return Status::Ok();
}
Status SetModule(const std::string& v, Options* o) {
  o->modulePath = v;
  return v.empty() ? Status::Fail(kExitUsage, "--module: the path is empty") : Status::Ok();
}
Status SetHostVersion(const std::string& v, Options* o) { return ParseHostVersion(v, &o->hostVersion, &o->hostRevision); }
Status SetInterfaceVersion(const std::string& v, Options* o) {
  return ParseInteger("interface-version", v, INT32_MIN, INT32_MAX, &o->interfaceVersion);
}
// The range starts at 1 because 0 in Options::memoryLimit stands for no limit; "--memory-limit 0"
// is refused instead of lifting the limit.
Status SetMemoryLimit(const std::string& v, Options* o) {
  return ParseInteger("memory-limit", v, 1, INT32_MAX, &o->memoryLimit);
}
Status SetEightBit(const std::string&, Options* o) {
  o->eightBit = true;
  return Status::Ok();
}
Status SetFirst(const std::string& v, Options* o) {
  // Tells an explicit "--first 0" from the default 0, which the number alone can't show.
  o->selection.firstGiven = true;
  return ParseInteger("first", v, 0, kLargestFrameNumber, &o->selection.first);
}
Status SetCount(const std::string& v, Options* o) {
  return ParseInteger("count", v, 1, kLargestFrameNumber + 1, &o->selection.count);
}
Status SetColumns(const std::string& v, Options* o) { return ParseInteger("columns", v, 1, kLargestColumns, &o->columns); }
Status SetScale(const std::string& v, Options* o) { return ParseScale(v, &o->scale); }
// Keeps the list as text and rejects only an empty one; the selection goes to CheckSelection once
// the whole line is parsed.
Status SetOrder(const std::string& v, Options* o) {
  o->selection.order = v;
  return v.empty() ? Status::Fail(kExitUsage, "--order: the list is empty") : Status::Ok();
}
Status SetSeconds(const std::string& v, Options* o) { return ParseSeconds(v, &o->seconds); }

// These masks must stay above kOptions, which reads them: initialisation within one source file
// follows the order of definition.
const unsigned kFrames = CommandBit(Command::kFrames);
const unsigned kSheet = CommandBit(Command::kSheet);
const unsigned kGif = CommandBit(Command::kGif);
const unsigned kDump = CommandBit(Command::kDump);
const unsigned kBench = CommandBit(Command::kBench);
const unsigned kTakeFrames = kFrames | kSheet | kGif | kDump | kBench;

}  // namespace

// The mask in a row decides where Parser registers it: 0 puts it on the application, other masks
// on the commands whose bit is set. --8bit, for example, reaches kFrames, kDump and kBench, but
// not kSheet or kGif.
const OptionDef kOptions[] = {
    {"help", 'h', nullptr, 0, "explain the command and its options", SetHelp},
    {"version", 'V', nullptr, 0, "print bvhost's version and that of the module it loads", SetVersion},
    {"module", '\0', "PATH", 0, "load this module instead of flic.bvp beside bvhost", SetModule},
    {"host-version", '\0', "MAJOR.MINOR", 0, "host version handed to InitPlugin (default 10.0)", SetHostVersion},
    {"interface-version", '\0', "N", 0,
     "HostInterface version (default 9); 8 or less\n"
     "                               gets no depth and no palette pointer", SetInterfaceVersion},
    {"memory-limit", '\0', "BYTES", 0,
     "refuse every single allocation above BYTES, as a\n"
     "                               host short of memory does (default: none)", SetMemoryLimit},
    {"order", '\0', "LIST", kTakeFrames,
     "frames to take, in this order, e.g. 0,5,3,0-9\n"
     "                               (default: every frame in order)", SetOrder},
    {"first", '\0', "N", kTakeFrames, "shorthand: frames from N on (default 0)", SetFirst},
    {"count", '\0', "N", kTakeFrames, "shorthand: only N frames (default: up to the last)", SetCount},
    {"8bit", '\0', nullptr, kFrames | kDump | kBench,
     "ask for 8-bit frames (indices and a palette), not 32-bit", SetEightBit},
    {"columns", '\0', "N", kSheet, "cells per row (default: a roughly square sheet)", SetColumns},
    {"scale", '\0', "K", kSheet, "magnify each cell K times, or reduce it with 1/K (default 1)", SetScale},
    {"seconds", '\0', "S", kBench, "how long to play (default 2)", SetSeconds},
};
// The header declares kOptions without a size, so other files can't use sizeof on it and need this
// count.
const int kOptionCount = sizeof kOptions / sizeof kOptions[0];

const OptionDef* FindOption(const std::string& name) {
  for (const OptionDef& option : kOptions) {
    // The name comes without dashes. "V" finds version by its short name, while "v" finds nothing;
    // an empty name matches no row.
    if (name == option.name || (name.size() == 1 && name[0] == option.shortName)) return &option;
  }
  return nullptr;
}

}  // namespace bvhost
