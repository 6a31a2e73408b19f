// The checks of option values CLI11 has none for, and the parsers of the
// values they accept; a check's message follows the option's name.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "options.h"

namespace bvhost {

CLI::Validator NonEmpty(const std::string& what);
CLI::Validator HostVersion();  // MAJOR.MINOR
CLI::Validator ScaleFactor();  // K or 1/K
CLI::Validator FrameList();    // 0,5,3,0-9
CLI::Validator Seconds();      // above 0, up to an hour
// A whole number from `lowest` to `highest`; anything else is called not an
// integer, or out of that range, in the words a user writes them.
CLI::Validator IntegerFrom(int64_t lowest, int64_t highest);

// For values their check has accepted.
void ParseHostVersion(const std::string& text, int32_t* major, int32_t* minor);
void ParseScale(const std::string& text, Scale* scale);

}  // namespace bvhost
