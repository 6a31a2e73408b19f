/*
 * Encodes whole pictures without reference to an earlier one. ByteRun codes each line by itself as
 * fills and literal runs, so no run crosses a line end; Black and FliCopy need no coding.
 */
#include "pixel_chunks.h"

#include <utility>

namespace flicwriter {
namespace {

// The signs are the reverse of the delta packets: a positive count is a fill, a negative one a
// literal run.
constexpr int kMaxFill = 127;
constexpr int kMaxLiteral = 128;
constexpr int kMinFill = 3;  // shorter repeats go into literal runs

int RepeatLength(const uint8_t* line, int from, int width) {
  int n = 1;
  while (from + n < width && line[from + n] == line[from] && n < kMaxFill) ++n;
  return n;
}

// Appends one line record: the run count byte, then the runs.
void EncodeLine(Bytes& out, const uint8_t* line, int width) {
  // Runs are gathered apart because their count is written ahead of them.
  Bytes runs;
  int runCount = 0;
  for (int x = 0; x < width; ++runCount) {
    int repeat = RepeatLength(line, x, width);
    if (repeat >= kMinFill) {
      PutU8(runs, static_cast<uint8_t>(repeat));
      PutU8(runs, line[x]);
      x += repeat;
      continue;
    }
    int start = x;
    while (x < width && x - start < kMaxLiteral && RepeatLength(line, x, width) < kMinFill) ++x;
    // The negative length as a byte: 3 literals give 253, 128 give 128.
    PutU8(runs, static_cast<uint8_t>(256 - (x - start)));
    runs.insert(runs.end(), line + start, line + x);
  }
  // A line of more than 255 runs stores 0, so a reader must go by the line width instead.
  PutU8(out, static_cast<uint8_t>(runCount <= 255 ? runCount : 0));
  Append(out, runs);
}

}  // namespace

Subchunk Black() { return Subchunk{kBlack, {}, std::nullopt}; }

Subchunk FliCopy(Bytes pixels) { return Subchunk{kFliCopy, std::move(pixels), std::nullopt}; }

Subchunk ByteRun(int width, int height, const Bytes& pixels) {
  Subchunk sub{kByteRun, {}, std::nullopt};
  for (int y = 0; y < height; ++y) EncodeLine(sub.data, pixels.data() + size_t(y) * width, width);
  return sub;
}

Subchunk ByteRunRaw(Bytes data) { return Subchunk{kByteRun, std::move(data), std::nullopt}; }

}  // namespace flicwriter
