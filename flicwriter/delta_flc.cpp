/*
 * Encodes the difference between two pictures as a DELTA_FLC opcode stream. EncodeDeltaFlcItems
 * walks the lines from the top, counts the unchanged ones and turns each changed line into
 * packets: ChangedSpans finds the spans, EvenSpan fits them to whole words and EncodeSpan splits
 * them into fills and copies. DeltaFlcRaw then writes the items out in order. The running column,
 * which is the position a reader has reached after the packets so far, must stay in step with the
 * packets, since each skip is counted from it.
 */
#include "delta_flc.h"

#include <algorithm>
#include <utility>

#include "delta_encoding.h"

namespace flicwriter {
namespace {

constexpr int kMaxSkip = 255;
// The count is a signed byte, so copies end at 127 and fills, stored as negative counts, at 128.
constexpr int kMaxCopyWords = 127;
constexpr int kMaxFillWords = 128;
// A fill packet takes 4 bytes, as much as two copied words of data, so fills start at three words.
constexpr int kMinFillWords = 3;
constexpr int kMergeGap = 4;
// A packet count must keep the top two bits of its word clear, because they mark the skip and
// last-pixel opcodes.
constexpr size_t kMaxPackets = 0x3FFF;
// -16384 is 0xC000, the lowest word with both top bits set; one line more would give 0xBFFF, which
// is no longer a skip.
constexpr int kMaxLineSkip = 16384;

// A line's pixels as words; the word at x covers pixels x and x + 1.
struct LineWords {
  const uint8_t* pixels;
  bool Same(int a, int b) const { return pixels[a] == pixels[b] && pixels[a + 1] == pixels[b + 1]; }
  Bytes Unit(int x) const { return Bytes{pixels[x], pixels[x + 1]}; }
};

int RepeatWords(LineWords line, int from, int end) {
  int n = 1;
  while (from + 2 * (n + 1) <= end && line.Same(from, from + 2 * n) && n < kMaxFillWords) ++n;
  return n;
}

void EncodeSpan(std::vector<Packet>& packets, int& column, LineWords line, Span span) {
  // The skip byte holds at most 255, so a gap of 600 becomes two empty packets and a skip of 90.
  while (span.start - column > kMaxSkip) {
    packets.push_back(Packet{kMaxSkip, 0, {}});
    column += kMaxSkip;
  }
  for (int x = span.start; x < span.end;) {
    uint8_t skip = static_cast<uint8_t>(x - column);
    int repeat = RepeatWords(line, x, span.end);
    if (repeat >= kMinFillWords) {
      packets.push_back(Packet{skip, -repeat, line.Unit(x)});
      x += 2 * repeat;
    } else {
      Packet packet{skip, 0, {}};
      // Copies up to the next run worth a fill. The repeat at x was just found too short, so at
      // least one word is taken and the loop moves on.
      while (x < span.end && packet.count < kMaxCopyWords &&
             RepeatWords(line, x, span.end) < kMinFillWords) {
        Append(packet.data, line.Unit(x));
        ++packet.count;
        x += 2;
      }
      packets.push_back(std::move(packet));
    }
    column = x;
  }
}

// Makes a span a whole number of words inside the line: it grows by one
// pixel at the end, else at the start when that pixel is free; else the
// last pixel is left out and reported through *lastPixel.
Span EvenSpan(Span span, int width, int column, bool* lastPixel) {
  // Merged spans lie at least four pixels apart, so growing by one cannot reach a neighbour. The
  // last pixel is left out only when the span covers a whole odd line: with width 5, 0..5 becomes
  // 0..4.
  if ((span.end - span.start) % 2 == 0) return span;
  if (span.end < width) return Span{span.start, span.end + 1};
  if (span.start > column) return Span{span.start - 1, span.end};
  *lastPixel = true;
  return Span{span.start, span.end - 1};
}

std::vector<Packet> WholeLine(LineWords line, int width) {
  std::vector<Packet> packets;
  int column = 0;
  EncodeSpan(packets, column, line, Span{0, width & ~1});
  return packets;
}

// The packets of one changed line; *lastPixel is set when the line's last
// pixel needs a last-pixel word.
std::vector<Packet> EncodeLine(const uint8_t* prev, const uint8_t* cur, int width, bool* lastPixel) {
  LineWords line{cur};
  std::vector<Packet> packets;
  int column = 0;
  for (Span span : ChangedSpans(prev, cur, width, kMergeGap)) {
    span = EvenSpan(span, width, column, lastPixel);
    // On a line one pixel wide the span is now empty, and the last-pixel word does all the work.
    if (span.end > span.start) EncodeSpan(packets, column, line, span);
  }
  if (packets.size() > kMaxPackets) {
    // Too many packets for the count word, so the line is coded afresh from cur alone. That covers
    // an even number of pixels, hence the new test for the last one.
    packets = WholeLine(line, width);
    *lastPixel = width % 2 == 1 && prev[width - 1] != cur[width - 1];
  }
  return packets;
}

void AppendLineSkip(std::vector<FlcItem>& items, int lines) {
  // 20000 lines give skips of 16384 and 3616; zero lines give none.
  for (; lines > 0; lines -= kMaxLineSkip) items.push_back(SkipLines(std::min(lines, kMaxLineSkip)));
}

}  // namespace

// Takes 1 to 16384 lines; a single line is 0xFFFF.
FlcItem SkipLines(int lines) { return Word(static_cast<uint16_t>(-lines)); }

FlcItem LastPixel(uint8_t value) { return Word(static_cast<uint16_t>(0x8000 | value)); }

FlcItem Word(uint16_t word) {
  FlcItem item;
  item.word = word;
  return item;
}

FlcItem Line(std::vector<Packet> packets, std::optional<uint16_t> countWord) {
  FlcItem item;
  item.isLine = true;
  item.countWord = countWord;
  item.packets = std::move(packets);
  return item;
}

Subchunk DeltaFlcRaw(const std::vector<FlcItem>& items, std::optional<uint16_t> lineCount) {
  Subchunk sub{kDeltaFlc, {}, std::nullopt};
  // Only lines with packets count; skips and last-pixel words do not.
  auto lines = std::count_if(items.begin(), items.end(), [](const FlcItem& i) { return i.isLine; });
  PutU16(sub.data, lineCount.value_or(static_cast<uint16_t>(lines)));
  for (const FlcItem& item : items) {
    if (!item.isLine) {
      PutU16(sub.data, item.word);
      continue;
    }
    PutU16(sub.data, item.countWord.value_or(static_cast<uint16_t>(item.packets.size())));
    for (const Packet& packet : item.packets) AppendPacket(sub.data, packet);
  }
  return sub;
}

std::vector<FlcItem> EncodeDeltaFlcItems(int width, int height, const Bytes& prev,
                                         const Bytes& cur) {
  std::vector<FlcItem> items;
  int skipped = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = prev.data() + size_t(y) * width;
    const uint8_t* c = cur.data() + size_t(y) * width;
    if (std::equal(p, p + width, c)) {
      ++skipped;
      continue;
    }
    // Skips are written only once a changed line follows, so unchanged lines at the bottom leave
    // no trace.
    AppendLineSkip(items, skipped);
    skipped = 0;
    bool lastPixel = false;
    std::vector<Packet> packets = EncodeLine(p, c, width, &lastPixel);
    // The last-pixel word must come before the line's packet count, which ends the opcodes for
    // that line.
    if (lastPixel) items.push_back(LastPixel(c[width - 1]));
    items.push_back(Line(std::move(packets)));
  }
  return items;
}

Subchunk DeltaFlc(int width, int height, const Bytes& prev, const Bytes& cur) {
  return DeltaFlcRaw(EncodeDeltaFlcItems(width, height, prev, cur));
}

}  // namespace flicwriter
