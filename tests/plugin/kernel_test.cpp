// The frame loops: the SSE2 forms give the scalar loop's bytes for every
// length and alignment, InitPlugin chooses them from CPUID, and the module
// delivers the golden frames with each loop forced through the test-only
// kernel switch.
#include <cstdint>
#include <string>
#include <vector>

#include "delivery_kernel.h"
#include "frame_fixture.h"
#include "golden.h"

namespace flictest {
namespace {

// CPUID leaf 1 EDX of real processors, as they report it.
constexpr uint32_t kPentiumMmx = 0x008001BF;   // MMX; no FXSR, no SSE
constexpr uint32_t kPentiumIii = 0x0383F9FF;   // FXSR and SSE, no SSE2
constexpr uint32_t kAthlonXp = 0x0383FBFF;     // FXSR and SSE, no SSE2
constexpr uint32_t kPentium4 = 0xBFEBFBFF;     // FXSR, SSE and SSE2 (Northwood)
constexpr uint32_t kPentium4NoFxsr = 0xBEEBFBFF;  // the same with bit 24, FXSR, clear
constexpr uint32_t kNeverStream = UINT32_MAX;
constexpr uint32_t kGuard = 0xA5A5A5A5u;

// Deterministic bytes that use every index value.
std::vector<uint8_t> Indices(size_t n) {
  std::vector<uint8_t> bytes(n);
  uint32_t state = 12345;
  for (uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

std::vector<size_t> Lengths() {
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 64; ++n) lengths.push_back(n);
  for (size_t n : {127, 1000, 4099, 65536 + 5}) lengths.push_back(n);
  return lengths;
}

// A buffer of guard words, with a start at a chosen distance from 16-byte alignment.
struct Guarded {
  Guarded(size_t bytes, size_t offset) : words((bytes + 64) / 4 + 1, kGuard) {
    auto base = reinterpret_cast<uintptr_t>(words.data());
    start = reinterpret_cast<uint8_t*>((base + 31) / 16 * 16 + offset);
  }
  std::vector<uint32_t> words;
  uint8_t* start;
  const uint8_t* begin() const { return reinterpret_cast<const uint8_t*>(words.data()); }
  const uint8_t* end() const { return begin() + words.size() * 4; }
};

class KernelTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (HasFatalFailure()) return;
    kernelSwitch = plugin.kernelSwitch();
    ASSERT_NE(kernelSwitch, nullptr) << "not a build with the kernel switch";
  }
  void TearDown() override {
    if (kernelSwitch != nullptr) kernelSwitch->active = 0;  // the native build keeps its globals
    FrameTest::TearDown();
  }

  // InitPlugin again, on a processor as described.
  void Pretend(int32_t cpuidPresent, uint32_t leaf1Edx, uint32_t streamFrom = kNeverStream) {
    kernelSwitch->active = 1;
    kernelSwitch->cpuidPresent = cpuidPresent;
    kernelSwitch->leaf1Edx = leaf1Edx;
    kernelSwitch->streamFrom = streamFrom;
    Init();
  }

  bv::KernelSwitch* kernelSwitch = nullptr;
};

TEST_F(KernelTest, InitPluginChoosesSse2OnlyWhereCpuidReportsIt) {
  struct Cpu {
    const char* name;
    int32_t cpuidPresent;
    uint32_t leaf1Edx;
    int32_t kernel;
  } cpus[] = {
      {"no CPUID (feature bits not asked)", 0, kPentium4, bv::kScalarKernel},
      {"CPUID without leaf 1 or features", 1, 0, bv::kScalarKernel},
      {"Pentium MMX", 1, kPentiumMmx, bv::kScalarKernel},
      {"Pentium III: SSE, no SSE2", 1, kPentiumIii, bv::kScalarKernel},
      {"Athlon XP: SSE, no SSE2", 1, kAthlonXp, bv::kScalarKernel},
      {"Pentium 4 without FXSR", 1, kPentium4NoFxsr, bv::kScalarKernel},
      {"Pentium 4", 1, kPentium4, bv::kSse2Kernel},
      {"every bit set", 1, ~0u, bv::kSse2Kernel},
  };
  for (const Cpu& cpu : cpus) {
    Pretend(cpu.cpuidPresent, cpu.leaf1Edx);
    EXPECT_EQ(plugin.bvkernel(), cpu.kernel) << cpu.name;
  }
}

TEST_F(KernelTest, ExpansionsMatchThePlainLookupAtEveryLengthAndAlignment) {
  std::vector<uint32_t> palette = RampPalette();
  std::vector<uint8_t> indices = Indices(65536 + 64);
  struct Kernel {
    const char* name;
    void (*expand)(const uint8_t*, const uint32_t*, uint32_t*, size_t);
  } kernels[] = {{"scalar", kernelSwitch->expandScalar},
                 {"SSE2", kernelSwitch->expandSse2},
                 {"streaming", kernelSwitch->expandStreaming}};
  for (const Kernel& kernel : kernels) {
    for (size_t length : Lengths()) {
      for (size_t from = 0; from < 16; ++from) {
        for (size_t to = 0; to < 16; to += 4) {  // a frame is at least 4-byte aligned
          Guarded out(length * 4, to);
          kernel.expand(&indices[from], palette.data(), reinterpret_cast<uint32_t*>(out.start), length);
          bool same = true;
          for (size_t i = 0; i < length && same; ++i) {
            same = reinterpret_cast<const uint32_t*>(out.start)[i] == palette[indices[from + i]];
          }
          for (const uint8_t* p = out.begin(); p != out.end() && same; ++p) {
            same = (p >= out.start && p < out.start + length * 4) || *p == 0xA5;
          }
          ASSERT_TRUE(same) << kernel.name << ": " << length << " pixels from index offset " << from
                            << ", to 16-byte offset " << to;
        }
      }
    }
  }
}

TEST_F(KernelTest, StreamingCopyMatchesAtEveryLengthAndAlignment) {
  std::vector<uint8_t> source = Indices(65536 + 64);
  for (size_t length : Lengths()) {
    for (size_t from = 0; from < 16; ++from) {
      for (size_t to = 0; to < 16; ++to) {
        Guarded out(length, to);
        kernelSwitch->copyStreaming(out.start, &source[from], length);
        bool same = std::equal(out.start, out.start + length, &source[from]);
        for (const uint8_t* p = out.begin(); p != out.end() && same; ++p) {
          same = (p >= out.start && p < out.start + length) || *p == 0xA5;
        }
        ASSERT_TRUE(same) << length << " bytes from offset " << from << " to 16-byte offset " << to;
      }
    }
  }
}

struct GoldenFile {
  std::string path, golden;
};

std::vector<GoldenFile> GoldenFiles() {
  std::vector<GoldenFile> files;
  for (const char* name : {"writer-all-kinds.flc", "writer-colors.fli", "writer-non-frame-chunks.flc",
                           "writer-empty-prefix.fli"}) {
    files.push_back({std::string(GOLDEN_FIXTURE_DIR) + "/" + name, std::string(GOLDEN_DIR) + "/" + name + ".golden"});
  }
  if (SamplesPresent()) {
    for (const char* name : {"a.fli", "hopper.fli", "hopper_palette_chunk_second.fli"}) {
      files.push_back({SamplesDir() + "/" + name, std::string(GOLDEN_DIR) + "/" + name + ".golden"});
    }
  }
  return files;
}

// Plays the file through, 8-bit and then 32-bit, each frame against the
// independent decoder's hashes; the 32-bit frame must be the 8-bit one
// looked up through its palette.
TEST_F(KernelTest, EveryLoopDeliversTheGoldenFrames) {
  struct Forced {
    const char* name;
    int32_t cpuidPresent;
    uint32_t streamFrom;
  } loops[] = {{"scalar", 0, kNeverStream}, {"SSE2", 1, kNeverStream}, {"SSE2 streaming", 1, 0}};
  host.SetLogging(false);
  for (const GoldenFile& file : GoldenFiles()) {
    std::vector<golden::GoldenFrame> expected = golden::LoadGolden(file.golden);
    Bytes bytes = ReadFileBytes(file.path);
    ASSERT_FALSE(expected.empty() || bytes.empty()) << file.path;
    for (const Forced& loop : loops) {
      SCOPED_TRACE(file.path + ", " + loop.name);
      Pretend(loop.cpuidPresent, kPentium4, loop.streamFrom);
      bv::AnimHandle* anim = Open(bytes);
      ASSERT_NE(anim, nullptr);
      std::vector<uint64_t> colourHashes;
      for (const golden::GoldenFrame& want : expected) {
        Frame8 frame = Fetch8(anim, want.frame);
        ASSERT_TRUE(frame.delivered) << "8-bit frame " << want.frame;
        EXPECT_EQ(golden::Fnv1a64(frame.pixels.data(), frame.pixels.size()), want.indexHash) << want.frame;
        std::vector<uint32_t> colours;
        for (uint8_t index : frame.pixels) colours.push_back(frame.palette[index]);
        colourHashes.push_back(golden::Fnv1a64(colours.data(), colours.size() * 4));
      }
      for (const golden::GoldenFrame& want : expected) {
        Frame32 frame = Fetch32(anim, want.frame);
        ASSERT_TRUE(frame.delivered) << "32-bit frame " << want.frame;
        EXPECT_EQ(golden::Fnv1a64(frame.pixels.data(), frame.pixels.size() * 4), colourHashes[want.frame])
            << "32-bit frame " << want.frame;
      }
      api->CloseAnim(anim);
    }
  }
}

}  // namespace
}  // namespace flictest
