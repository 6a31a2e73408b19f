/*
 * Makes byte planes, palettes and small FLIC files, and plays them through the plug-in so that a
 * test can compare the delivered pixels and colours with expected ones. DecodeSubchunks wraps its
 * list in a frame chunk, DecodeChunk wraps a chunk in a file, and Decode opens that file, fetches
 * one frame and closes it. PlayWithReach plays a whole file twice under changed host answers, and
 * ExpectSameWhereverSeeksReach compares three such playbacks. SetUp has to come first, since it
 * initialises the plug-in that these calls go through.
 */
#include "frame_fixture.h"

#include <cstdio>
#include <utility>

namespace flictest {

Bytes Pattern(size_t n, uint8_t base) {
  Bytes bytes(n);
  // The cast wraps at 256: from base 0x40, byte 191 is 0xFF and byte 192 would be 0, so the values
  // stay distinct and non-zero up to n = 192.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(base + i);
  return bytes;
}

Bytes With(Bytes plane, size_t offset, const Bytes& values) {
  // at() throws when values reach past the end of the plane, so a wrong offset stops the test
  // instead of writing outside the buffer.
  for (size_t i = 0; i < values.size(); ++i) plane.at(offset + i) = values[i];
  return plane;
}

Bytes ReadFileBytes(const std::string& path) {
  Bytes bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    // An int, so that a 0xFF byte in the file stays different from EOF.
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
  }
  return bytes;
}

FlicFile Noise(int frames, bool isFlc) {
  flicwriter::Animation animation;
  animation.width = 64;
  animation.height = 48;
  animation.isFlc = isFlc;
  for (int f = 0; f < frames; ++f) {
    Bytes plane(64 * 48);
    // The shift keeps bits 13 to 20 of the product, and the frame number moves a pixel on when its
    // sum carries into bit 13. Pixel 0 is 0 up to frame 8 (7816 >> 13) and 1 in frame 9 (8793 >>
    // 13).
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>((i * 2654435761u + f * 977u) >> 13);
    animation.frames.push_back(plane);
    flicwriter::Palette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>((i * 0x030201 + f * 0x101010) & 0xFCFCFC);
    animation.palettes.push_back(palette);
  }
  return flicwriter::EncodeAnimation(animation);
}

FlicFile Animation(int width, int height, std::vector<Chunk> chunks) {
  FlicFile file;
  file.width = static_cast<uint16_t>(width);
  file.height = static_cast<uint16_t>(height);
  file.chunks = std::move(chunks);
  return file;
}

Subchunk PaletteMarker() {
  return flicwriter::Color256({flicwriter::ColorPacket{255, {{0x12, 0x34, 0x56}}, std::nullopt}});
}

std::vector<uint32_t> RampPalette() {
  std::vector<uint32_t> palette(256);
  // Green differs in every entry, which makes the entries distinct. Red is zero at entry 255
  // alone, where blue is 0xFA, so none is zero: entry 0 is 0x01FF01 and entry 255 is 0x0000FA.
  for (uint32_t i = 0; i < 256; ++i) palette[i] = ((i + 1) & 0xFF) << 16 | (255 - i) << 8 | ((i * 7 + 1) & 0xFF);
  return palette;
}

Subchunk RampColours() {
  flicwriter::Palette palette{};
  std::vector<uint32_t> ramp = RampPalette();
  std::copy(ramp.begin(), ramp.end(), palette.begin());
  return flicwriter::Color256FromPalette(palette);
}

std::vector<uint32_t> PaletteWith(const std::map<int, uint32_t>& entries, std::vector<uint32_t> base) {
  for (const auto& entry : entries) base.at(entry.first) = entry.second;
  return base;
}

void FrameTest::SetUp() {
  PluginTest::SetUp();
  // A fatal failure in the base SetUp returns from that function only, so it has to be checked
  // here before Init runs.
  if (HasFatalFailure()) return;
  Init();
}

Frame8 FrameTest::Decode(const FlicFile& file, int index) {
  bv::AnimHandle* anim = Open(file);
  EXPECT_NE(anim, nullptr);
  // ASSERT_NE cannot be used in a function that returns a value, hence the expectation followed by
  // an explicit return.
  if (anim == nullptr) return Frame8{};
  Frame8 frame = Fetch8(anim, index);
  api->CloseAnim(anim);
  return frame;
}

Frame8 FrameTest::DecodeSubchunks(std::vector<Subchunk> subchunks) {
  return DecodeChunk(flicwriter::Frame(std::move(subchunks)));
}

Frame8 FrameTest::DecodeChunk(Chunk chunk) { return Decode(Animation(kWidth, kHeight, {std::move(chunk)}), 0); }

void FrameTest::ExpectCanvases(const std::vector<CanvasCase>& cases) {
  for (const CanvasCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The canvas starts as 0x40 to 0x5F, so a pixel that a case leaves alone shows its own
    // position in the comparison.
    std::vector<Subchunk> subchunks = {flicwriter::FliCopy(Pattern(kWidth * kHeight))};
    subchunks.insert(subchunks.end(), c.subchunks.begin(), c.subchunks.end());
    Frame8 frame = DecodeSubchunks(subchunks);
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels, c.expected);
    EXPECT_EQ(frame.palette, std::vector<uint32_t>(256, 0));
  }
}

size_t FrameTest::Rewinds() const {
  size_t rewinds = 0;
  for (const testhost::Call& call : host.CallsOf(testhost::Kind::Seek)) {
    if (call.args.at(1) == 128 && call.args.at(2) == 1) ++rewinds;
  }
  return rewinds;
}

bool Playback::operator==(const Playback& other) const {
  // The frame counts are compared first because the loop indexes both lists with the same i.
  if (opened != other.opened || frameCount != other.frameCount || frames.size() != other.frames.size()) return false;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame8& a = frames[i];
    const Frame8& b = other.frames[i];
    if (a.delivered != b.delivered || a.pixels != b.pixels || a.palette != b.palette) return false;
  }
  return true;
}

Playback FrameTest::PlayWithReach(const Bytes& file, testhost::SeekReach reach) {
  testhost::HostAnswers answers = host.files().answers();
  testhost::HostAnswers reaching = answers;
  reaching.reach = reach;
  host.SetAnswers(reaching);
  Playback playback;
  if (bv::AnimHandle* anim = Open(file, "reach.flc")) {
    playback.opened = true;
    playback.frameCount = anim->frameCount;
    // The second pass asks for frame 0 right after the last frame, which forces a rewind; three
    // frames give six entries, 0 1 2 0 1 2.
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t i = 0; i < anim->frameCount; ++i) playback.frames.push_back(Fetch8(anim, i));
    }
    api->CloseAnim(anim);
  }
  // Restored whether or not the file opened, so the next playback starts from the host's own
  // answers.
  host.SetAnswers(answers);
  return playback;
}

Playback FrameTest::ExpectSameWhereverSeeksReach(const Bytes& file) {
  Playback pastTheEnd = PlayWithReach(file, testhost::SeekReach::kPastTheEnd);
  Playback withinTheFile = PlayWithReach(file, testhost::SeekReach::kWithinTheFile);
  Playback fileBlocks = PlayWithReach(file, testhost::SeekReach::kFileBlocks);
  EXPECT_TRUE(pastTheEnd == withinTheFile) << "frames differ where a seek past the end fails: "
                                           << pastTheEnd.frameCount << " frames against "
                                           << withinTheFile.frameCount;
  EXPECT_TRUE(pastTheEnd == fileBlocks) << "frames differ where a seek past the end reads other bytes (FFS): "
                                        << pastTheEnd.frameCount << " frames against " << fileBlocks.frameCount;
  return pastTheEnd;
}

}  // namespace flictest
