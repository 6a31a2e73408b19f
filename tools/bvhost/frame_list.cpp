/*
 * Turns the user's choice of frames into a list of frame indices, or into a one-line usage error.
 * ParseFrameList splits the text at commas and AddItem expands each number or range, with no
 * knowledge of any file. SelectFrames then holds the result, or the first/count pair, against the
 * file's real frame count.
 */
#include "frame_list.h"

#include <algorithm>
#include <cstdlib>

namespace bvhost {
namespace {

constexpr int64_t kLargestIndex = INT32_MAX;
constexpr size_t kLongestList = 1000000;

// Takes digits only, so signs and spaces fail. Ten characters fit easily in 64 bits, which leaves
// the last comparison to refuse values such as 2147483648.
bool Number(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *value = std::strtoll(text.c_str(), nullptr, 10);
  return *value <= kLargestIndex;
}

// Splits at the first dash; "3-" fails on its empty half and "1-2-3" on the dash left in "2-3".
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
  // The end is tested after the push, so both ends are included: 9-7 gives 9, 8, 7 and a lone
  // number gives itself once.
  for (int64_t i = from;; i += step) {
    // Checked before each push and against the whole list so far, so 0-2147483647 stops at a
    // million entries.
    if (frames->size() >= kLongestList) return false;
    frames->push_back(static_cast<int32_t>(i));
    if (i == to) break;
  }
  return true;
}

std::string FrameCount(const std::string& file, int32_t frames) {
  return file + " has " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") + " (0 to " +
         std::to_string(frames - 1) + ")";
}

Status PastTheEnd(const std::string& request, const std::string& file, int32_t frames) {
  return Status::Fail(kExitUsage, request + " is past the end: " + FrameCount(file, frames));
}

}  // namespace

Status ParseFrameList(const std::string& text, std::vector<int32_t>* frames) {
  std::vector<int32_t> scratch;
  if (frames == nullptr) frames = &scratch;
  frames->clear();
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Empty items fail too, which rules out an empty text and a trailing comma. The items before
    // the bad one stay in frames.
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

Status SelectFrames(const FrameSelection& selection, int32_t frames, const std::string& file,
                    std::vector<int32_t>* chosen) {
  // Comes first because the messages below name the range 0 to frames - 1, which needs at least
  // one frame.
  if (frames <= 0) return Status::Fail(kExitFrameMissing, "no frame to deliver: " + file + " has 0 frames");
  chosen->clear();
  if (!selection.order.empty()) {
    Status status = ParseFrameList(selection.order, chosen);
    if (!status.ok()) return status;
    // A parsed list has at least one entry and no negative ones, so checking the largest covers
    // them all.
    int32_t last = *std::max_element(chosen->begin(), chosen->end());
    if (last >= frames) return PastTheEnd("--order: frame " + std::to_string(last), file, frames);
    return Status::Ok();
  }
  // One past the last frame wanted, in 64 bits because first + count can exceed an int32: first 3
  // and count 4 give 7, for frames 3 to 6.
  int64_t end = selection.count < 0 ? frames : int64_t{selection.first} + selection.count;
  if (selection.first >= frames) return PastTheEnd("--first " + std::to_string(selection.first), file, frames);
  if (end > frames) {
    return PastTheEnd("--count " + std::to_string(selection.count) + " from frame " + std::to_string(selection.first) +
                          " (up to frame " + std::to_string(end - 1) + ")",
                      file, frames);
  }
  for (int32_t index = selection.first; index < end; ++index) chosen->push_back(index);
  return Status::Ok();
}

}  // namespace bvhost
