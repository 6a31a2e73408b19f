// A progress bar on standard error, drawn only when it is a terminal:
// "LABEL [#####.....] DONE/TOTAL UNIT".
#pragma once

#include <string>

namespace bvhost {

class ProgressBar {
 public:
  // Counts are shown divided by `divisor`, a power of ten, with as many
  // decimals (bench counts hundredths of seconds).
  ProgressBar(std::string label, long total, std::string unit, long divisor = 1);
  ~ProgressBar() { Clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(long done);
  // Removes the bar's line, so that what is printed next starts a clean line.
  void Clear();

 private:
  std::string Count(long value) const;

  std::string label_;
  long total_;
  std::string unit_;
  long divisor_;
  bool shown_;
  int drawnCells_ = -1;
  long drawnDone_ = -1;
};

}  // namespace bvhost
