#include "option_checks.h"

#include <cerrno>
#include <cstdlib>

#include "frame_list.h"

namespace bvhost {
namespace {

constexpr int kLargestScale = 64;
constexpr double kLongestBench = 3600.0;

// A whole decimal number with an optional sign, nothing around it.
bool WholeNumber(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 18) return false;
  size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (digits == text.size()) return false;
  for (size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  *value = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

bool Int32(const std::string& text, int32_t* out) {
  int64_t value = 0;
  if (!WholeNumber(text, &value) || value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool HostVersionParts(const std::string& text, int32_t* major, int32_t* minor) {
  size_t dot = text.find('.');
  return dot != std::string::npos && Int32(text.substr(0, dot), major) && Int32(text.substr(dot + 1), minor);
}

bool ScaleParts(const std::string& text, Scale* scale) {
  int64_t value = 0;
  bool reduce = text.compare(0, 2, "1/") == 0;
  if (!WholeNumber(reduce ? text.substr(2) : text, &value) || value < 1 || value > kLargestScale) return false;
  scale->up = reduce ? 1 : static_cast<int>(value);
  scale->down = reduce ? static_cast<int>(value) : 1;
  return true;
}

// A check that refuses what `accepts` does not take: "'TEXT' is not WANTED".
template <typename Accepts>
CLI::Validator Check(Accepts accepts, const std::string& wanted) {
  return CLI::Validator(
      [accepts, wanted](std::string& text) { return accepts(text) ? std::string() : "'" + text + "' is not " + wanted; },
      std::string());
}

}  // namespace

CLI::Validator NonEmpty(const std::string& what) {
  return Check([](const std::string& text) { return !text.empty(); }, what);
}

CLI::Validator HostVersion() {
  return Check([](const std::string& text) { int32_t a, b; return HostVersionParts(text, &a, &b); },
               "MAJOR.MINOR, for example 10.0");
}

CLI::Validator ScaleFactor() {
  return Check([](const std::string& text) { Scale scale; return ScaleParts(text, &scale); },
               "K or 1/K with K from 1 to " + std::to_string(kLargestScale));
}

CLI::Validator FrameList() {
  return Check([](const std::string& text) { return ParseFrameList(text, nullptr).ok(); },
               "a list of frame numbers and ranges such as 0,5,3,0-9 (at most a million frames)");
}

CLI::Validator Seconds() {
  return Check(
      [](const std::string& text) {
        char* end = nullptr;
        errno = 0;
        double value = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0' && errno == 0 && value > 0.0 && value <= kLongestBench;
      },
      "a number of seconds above 0 and up to 3600");
}

void ParseHostVersion(const std::string& text, int32_t* major, int32_t* minor) { HostVersionParts(text, major, minor); }

void ParseScale(const std::string& text, Scale* scale) { ScaleParts(text, scale); }

}  // namespace bvhost
