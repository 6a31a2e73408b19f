/*
 * Builds the CLI11 validators that refuse bad option text, and the parsers that convert the text
 * they let through. A validator answers with an empty string to accept and with a message to
 * refuse. The host version and scale validators run the same parsers as the later conversion, into
 * values they throw away, so check and conversion can't disagree.
 */
#include "option_checks.h"

#include "frame_list.h"

namespace bvhost {
namespace {

constexpr int kLargestScale = 64;
constexpr double kLongestBench = 3600.0;

// Splits at the first dot, so "1.2.3" leaves "2.3" as the minor part, which is no integer. *major
// may already be written when the minor part fails.
bool HostVersionParts(const std::string& text, int32_t* major, int32_t* minor) {
  size_t dot = text.find('.');
  return dot != std::string::npos && CLI::detail::lexical_cast(text.substr(0, dot), *major) &&
         CLI::detail::lexical_cast(text.substr(dot + 1), *minor);
}

// "4" gives up 4, down 1; "1/4" gives up 1, down 4. *scale is left alone on failure.
bool ScaleParts(const std::string& text, Scale* scale) {
  bool reduce = text.compare(0, 2, "1/") == 0;
  int value = 0;
  if (!CLI::detail::lexical_cast(reduce ? text.substr(2) : text, value) || value < 1 || value > kLargestScale) {
    return false;
  }
  *scale = reduce ? Scale{1, value} : Scale{value, 1};
  return true;
}

// A check that refuses what `accepts` does not take: "'TEXT' is not WANTED".
template <typename Accepts>
CLI::Validator Check(Accepts accepts, const std::string& wanted) {
  return CLI::Validator(
      [accepts, wanted](std::string& text) {
        return accepts(text) ? std::string() : "'" + text + "' is not " + wanted;
      },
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
        double value = 0;
        // Written so that nan fails too: no comparison with it holds. Infinity fails the upper
        // bound.
        return CLI::detail::lexical_cast(text, value) && value > 0.0 && value <= kLongestBench;
      },
      "a number of seconds above 0 and up to 3600");
}

CLI::Validator IntegerFrom(int64_t lowest, int64_t highest) {
  return CLI::Validator(
      [lowest, highest](std::string& text) {
        int64_t value = 0;
        // Conversion comes before the range, so "abc" and a number out of range get different
        // messages.
        if (!CLI::detail::lexical_cast(text, value)) return "'" + text + "' is not an integer";
        if (value >= lowest && value <= highest) return std::string();
        return "'" + text + "' is not from " + std::to_string(lowest) + " to " + std::to_string(highest);
      },
      std::string());
}

// The parser's verdict is dropped here, so the check must have accepted the text first.
void ParseHostVersion(const std::string& text, int32_t* major, int32_t* minor) { HostVersionParts(text, major, minor); }

void ParseScale(const std::string& text, Scale* scale) { ScaleParts(text, scale); }

}  // namespace bvhost
