// Shared fixture of the frame decoding and delivery suites: an initialised
// plug-in, small canvases and the helpers that turn a list of chunks into a
// delivered frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace flictest {

using flicwriter::Bytes;
using flicwriter::Chunk;
using flicwriter::FlicFile;
using flicwriter::Subchunk;

// The canvas most decoder cases draw on: 8 x 4, so rows are easy to write out.
constexpr int kWidth = 8;
constexpr int kHeight = 4;

// n distinct non-zero bytes, 0x40 + i.
Bytes Pattern(size_t n, uint8_t base = 0x40);

// A copy of plane with values written from offset on.
Bytes With(Bytes plane, size_t offset, const Bytes& values);

// The bytes of a file on disk; empty when it cannot be read.
Bytes ReadFileBytes(const std::string& path);

// Frames of noise on 64 x 48 with a palette change each, made by the writer:
// a file several times the host's read-ahead.
FlicFile Noise(int frames, bool isFlc = true);

// An FLC file of the given size holding these chunks, one frame each.
FlicFile Animation(int width, int height, std::vector<Chunk> chunks);

// COLOR_256 setting entry 255 to kMarkerColour: shows that a subchunk at a
// given place in the walk was read.
constexpr uint32_t kMarkerColour = 0x123456;
Subchunk PaletteMarker();

// A palette of 256 distinct non-zero entries, and COLOR_256 setting it whole.
std::vector<uint32_t> RampPalette();
Subchunk RampColours();

// Entries of a palette that is zero except for the given ones.
std::vector<uint32_t> PaletteWith(const std::map<int, uint32_t>& entries,
                                  std::vector<uint32_t> base = std::vector<uint32_t>(256, 0));

// A frame chunk of subchunks applied over the canvas Pattern(kWidth * kHeight).
struct CanvasCase {
  std::string name;
  std::vector<Subchunk> subchunks;
  Bytes expected;  // the canvas afterwards
};

// What a host sees of a file played in order as 8-bit frames, and once more
// after the handle's own rewind past the last frame.
struct Playback {
  bool opened = false;
  int32_t frameCount = 0;
  std::vector<Frame8> frames;

  bool operator==(const Playback& other) const;
};

class FrameTest : public PluginTest {
 protected:
  void SetUp() override;

  // The playback under the host's answers with the given seek reach.
  Playback PlayWithReach(const Bytes& file, testhost::SeekReach reach);
  // The playback, which must be the same whether a seek past the end of the
  // file goes there, fails and stays, or goes as far as the file's blocks
  // reach and reads other bytes (FFS); the host's answers are kept.
  Playback ExpectSameWhereverSeeksReach(const Bytes& file);

  // Opens the file, fetches frame `index` as 8-bit indices with its palette,
  // and closes the file again.
  Frame8 Decode(const FlicFile& file, int index);
  // One frame chunk of these subchunks on a kWidth x kHeight canvas.
  Frame8 DecodeSubchunks(std::vector<Subchunk> subchunks);
  Frame8 DecodeChunk(Chunk chunk);
  // Each case in a file of its own; the palette must stay all zero.
  void ExpectCanvases(const std::vector<CanvasCase>& cases);

  // Calls of a kind made while fn runs.
  template <typename Fn>
  size_t CountDuring(testhost::Kind kind, Fn fn) {
    size_t before = host.Count(kind);
    fn();
    return host.Count(kind) - before;
  }
  // Seeks to the first chunk, the mark of a rewind.
  size_t Rewinds() const;
};

}  // namespace flictest
