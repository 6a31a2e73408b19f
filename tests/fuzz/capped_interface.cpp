/*
 * Puts a size limit in front of the host's malloc, calloc and realloc by giving the plug-in a
 * copied interface whose C runtime table has those three slots replaced. The replacements check
 * the size and pass the rest on to the host's own functions, which the constructor saves in
 * file-wide state. That state serves one CappedInterface at a time.
 */
#include "capped_interface.h"

#include <cstdio>
#include <cstdlib>

namespace flicfuzz {
namespace {

struct HostSlots {
  bv::crt::Malloc malloc;
  bv::crt::Calloc calloc;
  bv::crt::Realloc realloc;
  size_t largestBlock;
};

// Global because the slot functions have no parameter that could carry an object.
HostSlots host;
bool inUse = false;

void* CappedMalloc(size_t size) { return size > host.largestBlock ? nullptr : host.malloc(size); }

void* CappedCalloc(size_t count, size_t size) {
  size_t total = 0;
  // A product that overflows is refused too; otherwise it could wrap to a small total and pass the
  // cap.
  if (__builtin_mul_overflow(count, size, &total) || total > host.largestBlock) return nullptr;
  return host.calloc(count, size);
}

// A refusal never reaches the host, so the old block stays valid and owned by the caller.
void* CappedRealloc(void* block, size_t size) {
  return size > host.largestBlock ? nullptr : host.realloc(block, size);
}

}  // namespace

CappedInterface::CappedInterface(testhost::TestHost& testHost, size_t largestBlock) {
  if (inUse) {
    std::fprintf(stderr, "flic_fuzz: a second CappedInterface while one exists\n");
    std::abort();
  }
  interface_ = *testHost.hostInterface();
  const bv::Word* hostCrt = interface_.crtTable();
  // Slots that are not replaced keep leading to the host.
  for (size_t i = 0; i < crt_.size(); ++i) crt_[i] = hostCrt[i];
  host = HostSlots{bv::TableSlot<bv::crt::Malloc>(hostCrt, bv::crt::kMalloc),
                   bv::TableSlot<bv::crt::Calloc>(hostCrt, bv::crt::kCalloc),
                   bv::TableSlot<bv::crt::Realloc>(hostCrt, bv::crt::kRealloc), largestBlock};
  inUse = true;
  crt_[bv::crt::kMalloc] = reinterpret_cast<bv::Word>(&CappedMalloc);
  crt_[bv::crt::kCalloc] = reinterpret_cast<bv::Word>(&CappedCalloc);
  crt_[bv::crt::kRealloc] = reinterpret_cast<bv::Word>(&CappedRealloc);
  // Points into this object, so the interface must not be used after it is destroyed.
  interface_.words[bv::HostInterface::kCrtTable] = reinterpret_cast<bv::Word>(crt_.data());
}

CappedInterface::~CappedInterface() { inUse = false; }

}  // namespace flicfuzz
