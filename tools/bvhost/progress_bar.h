// A progress bar on standard error, drawn only when it is a terminal.
#pragma once

#include <string>

namespace bvhost {

class ProgressBar {
 public:
  ProgressBar(std::string label, long total);
  ~ProgressBar();  // clears the bar's line
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(long done);

 private:
  std::string label_;
  long total_;
  bool shown_;
  int drawnCells_ = -1;
  long drawnDone_ = -1;
};

}  // namespace bvhost
