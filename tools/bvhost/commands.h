// The commands; each returns its outcome for main to report.
#pragma once

#include "options.h"
#include "status.h"

namespace bvhost {

Status RunInfo(const Options& options);
Status RunFrames(const Options& options);
Status RunSheet(const Options& options);
Status RunGif(const Options& options);
Status RunDump(const Options& options);
Status RunBench(const Options& options);

}  // namespace bvhost
