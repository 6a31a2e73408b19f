/*
 * Keeps a single line on standard error up to date, each drawing starting with a carriage return
 * to overwrite the last. Update remembers the cells and count it drew and skips calls that would
 * change too little; Clear resets both to -1, so the next Update draws again.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "interruption.h"

namespace bvhost {

constexpr int kCells = 30;

ProgressBar::ProgressBar(std::string label, long total, std::string unit, long divisor)
    : label_(std::move(label)),
      total_(total > 0 ? total : 1),
      unit_(std::move(unit)),
      divisor_(divisor > 0 ? divisor : 1),
      shown_(isatty(STDERR_FILENO) == 1) {}

void ProgressBar::Clear() {
  if (shown_ && drawnCells_ >= 0) {
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }
  NoteProgressLine(false);
  drawnCells_ = -1;
  drawnDone_ = -1;
}

std::string ProgressBar::Count(long value) const {
  int decimals = 0;
  // One decimal for each factor of ten: with a divisor of 100, a value of 250 is shown as 2.50.
  for (long d = divisor_; d >= 10; d /= 10) ++decimals;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value) / static_cast<double>(divisor_));
  return text;
}

void ProgressBar::Update(long done) {
  if (!shown_) return;
  if (done > total_) done = total_;
  // Rounds down, so the last cell fills only at the total: 299 of 300 gives 29 cells.
  int cells = static_cast<int>(done * kCells / total_);
  // Redraw when the bar grows or, for short runs, when the count moves.
  if (cells == drawnCells_ && (total_ > 1000 || done == drawnDone_)) return;
  char bar[kCells + 1];
  for (int i = 0; i < kCells; ++i) bar[i] = i < cells ? '#' : '.';
  bar[kCells] = '\0';
  std::fprintf(stderr, "\r%s [%s] %s/%s %s", label_.c_str(), bar, Count(done).c_str(), Count(total_).c_str(),
               unit_.c_str());
  std::fflush(stderr);
  NoteProgressLine(true);
  drawnCells_ = cells;
  drawnDone_ = done;
}

}  // namespace bvhost
