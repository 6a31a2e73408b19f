/*
 * Converts the text of option values into numbers, checking form and range before anything is
 * stored. The integer parsers share WholeNumber for the form and add their own limits, and
 * failures are worded by Bad. An output is written only on success, so a refused value leaves the
 * default in place.
 */
#include "option_values.h"

#include <cerrno>
#include <cstdlib>

namespace bvhost {
namespace {

constexpr int kLargestScale = 64;
// ParseSeconds spells this limit out as 3600 in its message, so the two must change together.
constexpr double kLongestBench = 3600.0;

Status Bad(const std::string& option, const std::string& text, const std::string& wanted) {
  return Status::Fail(kExitUsage, "--" + option + ": '" + text + "' is not " + wanted);
}

// A whole decimal number with an optional sign, nothing around it.
bool WholeNumber(const std::string& text, int64_t* value) {
  // At most 18 characters, sign and leading zeros included, keeps the value below 10^18, so
  // strtoll can't overflow.
  if (text.empty() || text.size() > 18) return false;
  size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // A sign with no digit after it is no number.
  if (digits == text.size()) return false;
  for (size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  *value = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

// The limits must lie within int32_t, or the final cast could change the value.
Status ParseInteger(const std::string& option, const std::string& text, int64_t min, int64_t max, int32_t* out) {
  int64_t value = 0;
  if (!WholeNumber(text, &value) || value < min || value > max) {
    return Bad(option, text, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  *out = static_cast<int32_t>(value);
  return Status::Ok();
}

Status ParseHostVersion(const std::string& text, int32_t* major, int32_t* minor) {
  // Splits at the first dot: "10.0" gives 10 and 0. "10." fails on its empty second half, and
  // "1.2.3" because "2.3" is not a whole number.
  size_t dot = text.find('.');
  int64_t a = 0, b = 0;
  if (dot == std::string::npos || !WholeNumber(text.substr(0, dot), &a) || !WholeNumber(text.substr(dot + 1), &b) ||
      a < INT32_MIN || a > INT32_MAX || b < INT32_MIN || b > INT32_MAX) {
    return Bad("host-version", text, "MAJOR.MINOR, for example 10.0");
  }
  *major = static_cast<int32_t>(a);
  *minor = static_cast<int32_t>(b);
  return Status::Ok();
}

Status ParseScale(const std::string& text, Scale* scale) {
  int64_t value = 0;
  bool reduce = text.compare(0, 2, "1/") == 0;
  if (!WholeNumber(reduce ? text.substr(2) : text, &value) || value < 1 || value > kLargestScale) {
    return Bad("scale", text, "K or 1/K with K from 1 to " + std::to_string(kLargestScale));
  }
  // One side is always 1: "4" gives up 4, down 1, and "1/4" gives up 1, down 4.
  scale->up = reduce ? 1 : static_cast<int>(value);
  scale->down = reduce ? static_cast<int>(value) : 1;
  return Status::Ok();
}

Status ParseSeconds(const std::string& text, double* seconds) {
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  // Written as !(value > 0.0) so that NaN, which strtod accepts, is refused too; infinity fails
  // the upper limit. errno is cleared first because strtod sets it only on a range error.
  if (text.empty() || *end != '\0' || errno != 0 || !(value > 0.0) || value > kLongestBench) {
    return Bad("seconds", text, "a number of seconds above 0 and up to 3600");
  }
  *seconds = value;
  return Status::Ok();
}

}  // namespace bvhost
