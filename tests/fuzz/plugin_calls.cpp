#include "plugin_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" const bv::EntryRecord entry;

namespace flicfuzz {
namespace {

template <typename Fn>
Fn Find(const char* name) {
  void* function = entry.getProcAddress(name);
  if (function == nullptr) Fail("a plug-in function is missing");
  return reinterpret_cast<Fn>(function);
}

// Chunks start after the 128-byte header, or after a prefix chunk there.
constexpr bv::Word kFirstChunk = 128;

// One counting interface exists at a time, like the test host it wraps.
bv::dos::Seek hostSeek = nullptr;
size_t rewindCount = 0;

// Within a request the only seek from the start of the file is a rewind.
bv::Word CountingSeek(bv::HostFile file, bv::Word position, bv::Word mode) {
  if (mode == bv::dos::kFromStart && position >= kFirstChunk) ++rewindCount;
  return hostSeek(file, position, mode);
}

}  // namespace

void Fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::abort();
}

Api::Api()
    : InitPlugin(Find<bv::InitPluginFn>("InitPlugin")),
      ClosePlugin(Find<bv::ClosePluginFn>("ClosePlugin")),
      OpenAnim(Find<bv::OpenAnimFn>("OpenAnim")),
      LoadFrame(Find<bv::LoadFrameFn>("LoadFrame")),
      FreeFrame(Find<bv::FreeFrameFn>("FreeFrame")),
      GetFrameDelay(Find<bv::GetFrameDelayFn>("GetFrameDelay")),
      GetAnimFormat(Find<bv::GetAnimFormatFn>("GetAnimFormat")),
      CloseAnim(Find<bv::CloseAnimFn>("CloseAnim")) {}

const Api& Plugin() {
  static const Api api;
  return api;
}

CountingInterface::CountingInterface(testhost::TestHost& host) : interface_(*host.hostInterface()) {
  std::memcpy(dos_, host.hostInterface()->dosTable(), sizeof(dos_));
  hostSeek = bv::TableSlot<bv::dos::Seek>(dos_, bv::dos::kSeek);
  rewindCount = 0;
  dos_[bv::dos::kSeek] = reinterpret_cast<bv::Word>(&CountingSeek);
  interface_.words[bv::HostInterface::kDosTable] = reinterpret_cast<bv::Word>(dos_);
}

CountingInterface::~CountingInterface() { hostSeek = nullptr; }

size_t CountingInterface::rewinds() { return rewindCount; }

}  // namespace flicfuzz
