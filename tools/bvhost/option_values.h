// Parsers for option values; each failure is a usage error naming the option.
#pragma once

#include <cstdint>
#include <string>

#include "options.h"
#include "status.h"

namespace bvhost {

Status ParseInteger(const std::string& option, const std::string& text, int64_t min, int64_t max, int32_t* out);
Status ParseHostVersion(const std::string& text, int32_t* major, int32_t* minor);  // MAJOR.MINOR
Status ParseScale(const std::string& text, Scale* scale);                           // K or 1/K
Status ParseSeconds(const std::string& text, double* seconds);

}  // namespace bvhost
