/*
 * Encodes the difference between two pictures as one band of lines in a DELTA_FLI subchunk.
 * DeltaFli finds the band, EncodeLine turns each of its lines into packets, and DeltaFliRaw writes
 * them. There is no way to skip lines inside the band, so an unchanged line there is written with
 * a packet count of 0. As in DELTA_FLC, each skip counts from the column where the previous packet
 * ended.
 */
#include "delta_fli.h"

#include <algorithm>

#include "delta_encoding.h"

namespace flicwriter {
namespace {

constexpr int kMaxSkip = 255;
// Counts are signed bytes: positive up to 127 for copies, negative down to -128 for fills.
constexpr int kMaxCopy = 127;
constexpr int kMaxFill = 128;
constexpr int kMinFill = 4;
constexpr int kMergeGap = 4;
// The packet count of a line is a single byte.
constexpr size_t kMaxPackets = 255;

int RepeatLength(const uint8_t* line, int from, int end) {
  int n = 1;
  while (from + n < end && line[from + n] == line[from] && n < kMaxFill) ++n;
  return n;
}

// Packets that move the column from `column` to `target` without writing.
void SkipTo(std::vector<Packet>& packets, int& column, int target) {
  while (target - column > kMaxSkip) {
    packets.push_back(Packet{kMaxSkip, 0, {}});
    column += kMaxSkip;
  }
}

void EncodeSpan(std::vector<Packet>& packets, int& column, const uint8_t* line, Span span) {
  // Leaves at most 255 columns to go, which the first packet's own skip byte then covers.
  SkipTo(packets, column, span.start);
  for (int x = span.start; x < span.end;) {
    uint8_t skip = static_cast<uint8_t>(x - column);
    int repeat = RepeatLength(line, x, span.end);
    if (repeat >= kMinFill) {
      packets.push_back(Packet{skip, -repeat, {line[x]}});
      x += repeat;
    } else {
      // The copy ends at the span's end, at 127 pixels or where four equal pixels begin; it holds
      // at least one pixel, since the repeat at x was too short.
      int start = x;
      while (x < span.end && x - start < kMaxCopy && RepeatLength(line, x, span.end) < kMinFill) ++x;
      packets.push_back(Packet{skip, x - start, Bytes(line + start, line + x)});
    }
    column = x;
  }
}

std::vector<Packet> WholeLine(const uint8_t* line, int width) {
  std::vector<Packet> packets;
  // Copies only, with no skips or fills, to keep the count low: 640 pixels take five packets of
  // 127 and one of 5.
  for (int x = 0; x < width; x += kMaxCopy) {
    int n = std::min(kMaxCopy, width - x);
    packets.push_back(Packet{0, n, Bytes(line + x, line + x + n)});
  }
  return packets;
}

FliLine EncodeLine(const uint8_t* prev, const uint8_t* cur, int width) {
  FliLine line;
  int column = 0;
  for (Span span : ChangedSpans(prev, cur, width, kMergeGap))
    EncodeSpan(line.packets, column, cur, span);
  // Replaces the packets altogether when their number would not fit the count byte.
  if (line.packets.size() > kMaxPackets) line.packets = WholeLine(cur, width);
  return line;
}

}  // namespace

Subchunk DeltaFliRaw(uint16_t firstLine, const std::vector<FliLine>& lines,
                     std::optional<uint16_t> lineCount) {
  Subchunk sub{kDeltaFli, {}, std::nullopt};
  PutU16(sub.data, firstLine);
  PutU16(sub.data, lineCount.value_or(static_cast<uint16_t>(lines.size())));
  for (const FliLine& line : lines) {
    PutU8(sub.data, line.countByte.value_or(static_cast<uint8_t>(line.packets.size())));
    for (const Packet& packet : line.packets) AppendPacket(sub.data, packet);
  }
  return sub;
}

Subchunk DeltaFli(int width, int height, const Bytes& prev, const Bytes& cur) {
  auto row = [width](const Bytes& plane, int y) { return plane.data() + size_t(y) * width; };
  auto changed = [&](int y) { return !std::equal(row(prev, y), row(prev, y) + width, row(cur, y)); };
  int first = 0;
  while (first < height && !changed(first)) ++first;
  // Must come before the search from below, which has no lower bound and relies on at least one
  // changed line.
  if (first == height) return DeltaFliRaw(0, {});
  int last = height - 1;
  while (!changed(last)) --last;
  std::vector<FliLine> lines;
  for (int y = first; y <= last; ++y) lines.push_back(EncodeLine(row(prev, y), row(cur, y), width));
  return DeltaFliRaw(static_cast<uint16_t>(first), lines);
}

}  // namespace flicwriter
