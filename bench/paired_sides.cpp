/*
 * Implements the playback loops that are timed against each other and the helpers that find what
 * to time. A ModuleSide plays a file through a plugin session and can hand out one 8-bit frame,
 * whose indices and palette feed a LookupSide. That side repeats one lookup loop over this data,
 * allocating and freeing a block for each frame.
 */
#include "paired_sides.h"

#include "block_cache.h"

namespace paired {

std::unique_ptr<ModuleSide> ModuleSide::Start(const std::string& module, const std::string& file, bool eightBit,
                                              std::string* error) {
  std::unique_ptr<ModuleSide> side(new ModuleSide);
  bvhost::HostSettings settings;
  settings.modulePath = module;
  bvhost::Status status = bvhost::Status::Ok();
  side->session_ = bvhost::PluginSession::Start(settings, &status);
  if (side->session_) side->animation_ = bvhost::OpenAnimation::Open(*side->session_, file, &status);
  // The status is tested first because animation_ is null when the session did not start.
  if (!status.ok() || side->animation_->info().frames <= 0) {
    *error = status.ok() ? file + " has no frames" : status.message();
    return nullptr;
  }
  side->eightBit_ = eightBit;
  return side;
}

// next_ survives between calls, so a batch goes on where the last one stopped; with 48 frames, 47
// is followed by 0.
bool ModuleSide::Run(long frames) {
  int32_t count = animation_->info().frames;
  for (long i = 0; i < frames; ++i) {
    bvhost::DeliveredFrame frame = animation_->Load(next_, eightBit_);
    if (!frame.delivered()) return false;
    next_ = next_ + 1 < count ? next_ + 1 : 0;
  }
  return true;
}

bool ModuleSide::SampleFrame(std::vector<uint8_t>* indices, std::vector<uint32_t>* palette) {
  int32_t index = animation_->info().frames / 2;
  bvhost::DeliveredFrame frame = animation_->Load(index, true);
  if (!frame.delivered() || frame.palette() == nullptr) return false;
  indices->assign(frame.indices(), frame.indices() + animation_->pixelCount());
  palette->assign(frame.palette(), frame.palette() + 256);
  // Playback resumes after the sample, so the next Run stays sequential: of 48 frames, 24 is
  // sampled and 25 is next.
  next_ = index + 1 < animation_->info().frames ? index + 1 : 0;
  return true;
}

bool LookupSide::Run(long frames) {
  for (long i = 0; i < frames; ++i) {
    auto* out = static_cast<uint32_t*>(bvhost::CacheMalloc(indices_.size() * 4));
    if (out == nullptr) return false;
    lookup_(indices_.data(), palette_.data(), out, indices_.size());
    asm volatile("" : : "r"(out) : "memory");  // the frame counts as delivered
    bvhost::CacheFree(out);
  }
  return true;
}

// Keeps the table's order, so the first loop found is the one BestLookup measures the others
// against. A loop the CPU cannot run or the object lacks is left out. The addresses point into
// object, which must stay loaded while they are called.
std::vector<LookupVariant> LookupVariants(const modloader::Module& object) {
  struct Candidate {
    const char* name;
    bool runs;
  } candidates[] = {
      {"LookupPlain", true},
      {"LookupIndexed4", true},
      {"LookupIndexed8", true},
      {"LookupWord4", true},
      {"LookupPointer4", true},
      {"LookupSse2", __builtin_cpu_supports("sse2") != 0},
      {"LookupSse2Streaming", __builtin_cpu_supports("sse2") != 0},
      {"LookupSse2Vector", __builtin_cpu_supports("sse2") != 0},
      {"LookupAvx2Gather", __builtin_cpu_supports("avx2") != 0},
  };
  std::vector<LookupVariant> variants;
  for (const Candidate& candidate : candidates) {
    void* address = candidate.runs ? object.Symbol(candidate.name) : nullptr;
    if (address != nullptr) variants.push_back({candidate.name, reinterpret_cast<LookupFn>(address)});
  }
  return variants;
}

std::string ModuleKernel(const std::string& module) {
  std::string error;
  auto loaded = modloader::Module::LoadFile(module, &error);
  const auto* entry = loaded ? static_cast<const bv::EntryRecord*>(loaded->Symbol("entry")) : nullptr;
  const auto* kernel = loaded ? static_cast<const int32_t*>(loaded->Symbol("bvkernel")) : nullptr;
  if (entry == nullptr) return "unknown";
  if (kernel == nullptr) return "scalar (no choice)";
  auto init = reinterpret_cast<bv::InitPluginFn>(entry->getProcAddress("InitPlugin"));
  bv::Word info[32] = {};
  // The kernel number is read only after InitPlugin has returned 1; a value other than 0 or 1 also
  // gives "unknown".
  if (init == nullptr || init(reinterpret_cast<bv::PluginInfo*>(info), nullptr) != 1) return "unknown";
  return *kernel == 1 ? "sse2" : *kernel == 0 ? "scalar" : "unknown";
}

}  // namespace paired
