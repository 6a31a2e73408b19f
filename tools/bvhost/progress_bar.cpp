#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace bvhost {
namespace {

constexpr int kCells = 30;

}  // namespace

ProgressBar::ProgressBar(std::string label, long total)
    : label_(std::move(label)), total_(total > 0 ? total : 1), shown_(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
  if (shown_ && drawnCells_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::Update(long done) {
  if (!shown_) return;
  if (done > total_) done = total_;
  int cells = static_cast<int>(done * kCells / total_);
  // Redraw when the bar grows or, for short runs, when the count moves.
  if (cells == drawnCells_ && (total_ > 1000 || done == drawnDone_)) return;
  char bar[kCells + 1];
  for (int i = 0; i < kCells; ++i) bar[i] = i < cells ? '#' : '.';
  bar[kCells] = '\0';
  std::fprintf(stderr, "\r%s [%s] %ld/%ld", label_.c_str(), bar, done, total_);
  std::fflush(stderr);
  drawnCells_ = cells;
  drawnDone_ = done;
}

}  // namespace bvhost
