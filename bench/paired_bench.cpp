// Alternates short batches of two playback loops in one process and reports
// their rates and the ratio of each pair: this machine's speed drifts by far
// more between seconds than the effects worth measuring, and a pair of
// neighbouring batches shares the drift.
//
//   paired_bench FILE --module A --versus B [--8bit] [--seconds S] [--batch-ms M]
//       two builds of the module on the same file: ratio_b_to_a
//   paired_bench FILE --module A --lookup OBJECT [--seconds S] [--batch-ms M]
//       32-bit delivery against the best lookup loop of OBJECT that this CPU
//       runs (bench/lookup_limit.cpp; scalar and SIMD) over a frame of the
//       file: share_of_lookup
// Both name the frame loops each module chooses on this CPU (*_kernel).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "paired_sides.h"
#include "usage.h"

namespace paired {
namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string file, moduleA, moduleB, lookupObject;
  bool eightBit = false;
  double seconds = 2.0;
  double batchSeconds = 0.02;
};

bool ParseOptions(int argc, char** argv, Options* options) {
  if (argc < 2) return false;
  options->file = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--8bit") {
      options->eightBit = true;
      continue;
    }
    if (value == nullptr) return false;
    ++i;
    if (arg == "--module") options->moduleA = value;
    else if (arg == "--versus") options->moduleB = value;
    else if (arg == "--lookup") options->lookupObject = value;
    else if (arg == "--seconds") options->seconds = std::atof(value);
    else if (arg == "--batch-ms") options->batchSeconds = std::atof(value) / 1000.0;
    else return false;
  }
  bool oneOpponent = options->moduleB.empty() != options->lookupObject.empty();
  return !options->moduleA.empty() && oneOpponent && options->seconds > 0 && options->batchSeconds > 0;
}

// Seconds for `frames` frames, or a negative value when the side failed.
double TimeBatch(Side& side, long frames) {
  Clock::time_point start = Clock::now();
  if (!side.Run(frames)) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Frames that take about one batch.
long BatchFrames(Side& side, double batchSeconds) {
  long frames = 1;
  double seconds = TimeBatch(side, frames);
  while (seconds >= 0 && seconds < batchSeconds / 4 && frames < (1L << 24)) {
    frames *= 2;
    seconds = TimeBatch(side, frames);
  }
  if (seconds <= 0) return seconds < 0 ? 0 : frames;
  return std::max(1L, std::lround(frames * batchSeconds / seconds));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Pairs {
  std::vector<double> rateA, rateB, ratio;  // ratio: rate B / rate A, per pair
};

// Pairs of batches, A first in even pairs and B first in odd ones.
bool RunPairs(Side& a, Side& b, double seconds, double batchSeconds, Pairs* pairs) {
  long framesA = BatchFrames(a, batchSeconds);
  long framesB = BatchFrames(b, batchSeconds);
  if (framesA == 0 || framesB == 0) return false;
  Clock::time_point start = Clock::now();
  for (int pair = 0; pair < 3 || std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++pair) {
    double ta, tb;
    if (pair % 2 == 0) {
      ta = TimeBatch(a, framesA);
      tb = TimeBatch(b, framesB);
    } else {
      tb = TimeBatch(b, framesB);
      ta = TimeBatch(a, framesA);
    }
    if (ta <= 0 || tb <= 0) return false;
    pairs->rateA.push_back(framesA / ta);
    pairs->rateB.push_back(framesB / tb);
    pairs->ratio.push_back((framesB / tb) / (framesA / ta));
  }
  return true;
}

void PrintRatio(const char* name, const std::vector<double>& values) {
  std::printf("%s=%.4f\n%s_min=%.4f\n%s_max=%.4f\n", name, Median(values), name,
              *std::min_element(values.begin(), values.end()), name,
              *std::max_element(values.begin(), values.end()));
}

// The fastest of the lookup loops, each against the first in short pairs;
// prints each one's rate relative to the first.
bool BestLookup(const std::vector<LookupVariant>& variants, const std::vector<uint8_t>& indices,
                const std::vector<uint32_t>& palette, double batchSeconds, size_t* best) {
  LookupSide first(variants[0].function, indices, palette);
  double bestRatio = 1.0;
  *best = 0;
  for (size_t i = 1; i < variants.size(); ++i) {
    LookupSide other(variants[i].function, indices, palette);
    Pairs pairs;
    if (!RunPairs(first, other, 0.25, batchSeconds / 2, &pairs)) return false;
    double ratio = Median(pairs.ratio);
    std::printf("%s_to_%s=%.4f\n", variants[i].name.c_str(), variants[0].name.c_str(), ratio);
    if (ratio > bestRatio) {
      bestRatio = ratio;
      *best = i;
    }
  }
  return true;
}

int CompareModules(const Options& options) {
  std::string error;
  auto a = ModuleSide::Start(options.moduleA, options.file, options.eightBit, &error);
  auto b = a ? ModuleSide::Start(options.moduleB, options.file, options.eightBit, &error) : nullptr;
  if (!b) {
    std::fprintf(stderr, "paired_bench: %s\n", error.c_str());
    return 1;
  }
  Pairs pairs;
  if (!RunPairs(*a, *b, options.seconds, options.batchSeconds, &pairs)) {
    std::fprintf(stderr, "paired_bench: a frame was not delivered\n");
    return 1;
  }
  std::printf("pairs=%zu\na_kernel=%s\nb_kernel=%s\na_per_s=%.1f\nb_per_s=%.1f\n", pairs.ratio.size(),
              ModuleKernel(options.moduleA).c_str(), ModuleKernel(options.moduleB).c_str(), Median(pairs.rateA),
              Median(pairs.rateB));
  PrintRatio("ratio_b_to_a", pairs.ratio);
  return 0;
}

int CompareWithLookup(const Options& options) {
  std::string error;
  auto object = modloader::Module::LoadFile(options.lookupObject, &error);
  auto module = object ? ModuleSide::Start(options.moduleA, options.file, false, &error) : nullptr;
  if (!module) {
    std::fprintf(stderr, "paired_bench: %s\n", error.c_str());
    return 1;
  }
  std::vector<LookupVariant> variants = LookupVariants(*object);
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;
  size_t best = 0;
  if (variants.empty() || !module->SampleFrame(&indices, &palette) ||
      !BestLookup(variants, indices, palette, options.batchSeconds, &best)) {
    std::fprintf(stderr, "paired_bench: no lookup loop in %s, or no 8-bit frame\n", options.lookupObject.c_str());
    return 1;
  }
  LookupSide lookup(variants[best].function, indices, palette);
  Pairs pairs;
  if (!RunPairs(lookup, *module, options.seconds, options.batchSeconds, &pairs)) {
    std::fprintf(stderr, "paired_bench: a frame was not delivered\n");
    return 1;
  }
  std::printf("pairs=%zu\nmodule_kernel=%s\nlookup_loop=%s\nlookup_per_s=%.1f\nmodule_per_s=%.1f\n",
              pairs.ratio.size(), ModuleKernel(options.moduleA).c_str(), variants[best].name.c_str(),
              Median(pairs.rateA), Median(pairs.rateB));
  PrintRatio("share_of_lookup", pairs.ratio);
  return 0;
}

}  // namespace
}  // namespace paired

int main(int argc, char** argv) {
  const char usage[] =
      "usage: paired_bench FILE --module A (--versus B [--8bit] | --lookup OBJECT) [--seconds S] [--batch-ms M]\n"
      "Plays FILE through two module builds in one process, in turns, and prints their rates.\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  paired::Options options;
  if (!paired::ParseOptions(argc, argv, &options)) {
    return cli::RefuseCommandLine(usage);
  }
  return options.lookupObject.empty() ? paired::CompareModules(options) : paired::CompareWithLookup(options);
}
