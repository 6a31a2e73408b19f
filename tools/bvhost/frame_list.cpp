#include "frame_list.h"

#include <cstdlib>

namespace bvhost {
namespace {

constexpr int64_t kLargestIndex = INT32_MAX;
constexpr size_t kLongestList = 1000000;

bool Number(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *value = std::strtoll(text.c_str(), nullptr, 10);
  return *value <= kLargestIndex;
}

bool AddItem(const std::string& item, std::vector<int32_t>* frames) {
  size_t dash = item.find('-');
  int64_t from = 0, to = 0;
  if (dash == std::string::npos) {
    if (!Number(item, &from)) return false;
    to = from;
  } else if (!Number(item.substr(0, dash), &from) || !Number(item.substr(dash + 1), &to)) {
    return false;
  }
  int64_t step = from <= to ? 1 : -1;
  for (int64_t i = from;; i += step) {
    if (frames->size() >= kLongestList) return false;
    frames->push_back(static_cast<int32_t>(i));
    if (i == to) break;
  }
  return true;
}

}  // namespace

Status ParseFrameList(const std::string& text, std::vector<int32_t>* frames) {
  frames->clear();
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!AddItem(item, frames)) {
      return Status::Fail(kExitUsage, "--order: '" + text +
                                          "' is not a list of frame numbers and ranges such as 0,5,3,0-9 "
                                          "(at most a million frames)");
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return Status::Ok();
}

}  // namespace bvhost
