// Sequential playback through LoadFrame/FreeFrame, as Brevanta plays an
// animation: generated 320x200 and 640x480 FLC files, 8-bit and 32-bit
// output. Each benchmark first checks one pass of frames against the
// pictures the file was made from.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "flicwriter.h"
#include "moving_scene.h"
#include "plugin_session.h"
#include "usage.h"

namespace flicbench {
namespace {

constexpr int kFrames = 48;

// The source pictures stay beside the file, so that decoded frames can be compared with them.
struct Movie {
  flicwriter::Animation animation;
  flicwriter::Bytes file;
};

// Builds and encodes a scene on the first request for its size and returns the stored one
// afterwards, so the 8-bit and 32-bit runs of one size share it. The reference stays valid,
// because inserting into a std::map does not move its other elements.
const Movie& MovieOf(int width, int height) {
  static std::map<std::pair<int, int>, Movie> movies;
  auto found = movies.find({width, height});
  if (found != movies.end()) return found->second;
  Movie movie;
  movie.animation = MovingScene(width, height, kFrames);
  movie.file = flicwriter::EncodeAnimation(movie.animation).Serialize();
  return movies.emplace(std::make_pair(width, height), std::move(movie)).first->second;
}

// Needs a palette per frame, since index selects both the picture and its colours. An 8-bit frame
// must agree in its indices and in the whole palette, and a null palette counts as a difference.
// In 32-bit output palette is not read; each pixel must equal the full 32-bit entry its source
// index selects.
bool FrameMatches(const flicwriter::Animation& a, int index, const void* frame, bool eightBit,
                  const uint32_t* palette) {
  const flicwriter::Bytes& plane = a.frames[index];
  if (eightBit) {
    return std::memcmp(frame, plane.data(), plane.size()) == 0 && palette != nullptr &&
           std::memcmp(palette, a.palettes[index].data(), sizeof(a.palettes[index])) == 0;
  }
  const auto* colours = static_cast<const uint32_t*>(frame);
  for (size_t i = 0; i < plane.size(); ++i) {
    if (colours[i] != a.palettes[index][plane[i]]) return false;
  }
  return true;
}

// Plays every frame once; the handle rewinds itself after the last one.
std::string CheckOnePass(PluginSession& session, const flicwriter::Animation& a, bool eightBit) {
  for (int i = 0; i < session.frameCount(); ++i) {
    const uint32_t* palette = nullptr;
    void* frame = session.Load(i, eightBit, &palette);
    if (frame == nullptr) return "frame " + std::to_string(i) + " not delivered";
    // The result is kept because the comparison reads the frame's memory and has to finish before
    // Free, which must also run for a frame that differs.
    bool same = FrameMatches(a, i, frame, eightBit, palette);
    session.Free(frame);
    if (!same) return "frame " + std::to_string(i) + " differs from its source";
  }
  return std::string();
}

void PlayInOrder(benchmark::State& state, int width, int height, bool eightBit) {
  const Movie& movie = MovieOf(width, height);
  PluginSession session(movie.file);
  // A count above kFrames would send CheckOnePass past the end of the source frames, and a lower
  // one would break the wrap in the timed loop.
  if (!session.opened() || session.frameCount() != kFrames) {
    state.SkipWithError("the animation did not open");
    return;
  }
  std::string problem = CheckOnePass(session, movie.animation, eightBit);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  int32_t index = 0;
  for (auto _ : state) {
    void* frame = session.Load(index, eightBit);
    benchmark::DoNotOptimize(frame);
    session.Free(frame);
    index = index + 1 == kFrames ? 0 : index + 1;
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  // At 100 frames a second, 640x480 gives 100 * 307200 / 1e6 = 30.72.
  state.counters["Mpix/s"] = benchmark::Counter(frames * width * height / 1e6, benchmark::Counter::kIsRate);
  state.counters["file_KiB"] = static_cast<double>(movie.file.size()) / 1024;
}

BENCHMARK_CAPTURE(PlayInOrder, flc_320x200_8bit, 320, 200, true);
BENCHMARK_CAPTURE(PlayInOrder, flc_320x200_32bit, 320, 200, false);
BENCHMARK_CAPTURE(PlayInOrder, flc_640x480_8bit, 640, 480, true);
BENCHMARK_CAPTURE(PlayInOrder, flc_640x480_32bit, 640, 480, false);

}  // namespace
}  // namespace flicbench

// Google Benchmark's main, with a usage line first on --help and -h.
int main(int argc, char** argv) {
  if (cli::AsksForHelp(argc, argv)) {
    std::fputs("usage: flic_bench [OPTIONS]\n"
               "Plays generated FLC files through LoadFrame/FreeFrame; the options are Google Benchmark's:\n",
               stdout);
    std::fflush(stdout);
    // argv holds writable char pointers, so the replacement is an array, static to outlive this
    // block; with it -h reaches the library as --help.
    static char help[] = "--help";
    argv[1] = help;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
