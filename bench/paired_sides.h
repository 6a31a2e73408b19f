// What bench/paired_bench alternates: looping playback through one build of
// the module, or the lookup limit (out[i] = palette[in[i]] into a frame-sized
// block from bvhost's allocator, allocated and freed per frame like a
// delivered frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "elf_module.h"
#include "open_animation.h"  // bvhost's, with its plugin_session.h

namespace paired {

class Side {
 public:
  virtual ~Side() = default;
  virtual bool Run(long frames) = 0;  // false when a frame is not delivered
};

class ModuleSide : public Side {
 public:
  // Null with *error set when the module or the file cannot be used.
  static std::unique_ptr<ModuleSide> Start(const std::string& module, const std::string& file, bool eightBit,
                                           std::string* error);
  ~ModuleSide() override { animation_.reset(); }
  bool Run(long frames) override;

  // The indices and palette of one frame from the middle of the file.
  bool SampleFrame(std::vector<uint8_t>* indices, std::vector<uint32_t>* palette);

 private:
  std::unique_ptr<bvhost::PluginSession> session_;
  std::unique_ptr<bvhost::OpenAnimation> animation_;
  bool eightBit_ = false;
  int32_t next_ = 0;
};

using LookupFn = void (*)(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count);

class LookupSide : public Side {
 public:
  LookupSide(LookupFn lookup, std::vector<uint8_t> indices, std::vector<uint32_t> palette)
      : lookup_(lookup), indices_(std::move(indices)), palette_(std::move(palette)) {}
  bool Run(long frames) override;

 private:
  LookupFn lookup_;
  std::vector<uint8_t> indices_;
  std::vector<uint32_t> palette_;
};

// The scalar lookup loops of bench/lookup_limit.cpp by name, from the loaded object.
struct LookupVariant {
  std::string name;
  LookupFn function;
};
std::vector<LookupVariant> LookupVariants(const modloader::Module& object);

// The frame loops a build of the module chooses on this CPU ("sse2",
// "scalar"), from a copy of its own loaded and initialised without a host.
std::string ModuleKernel(const std::string& module);

}  // namespace paired
