// The entry record and the function types that Brevanta looks up by name.
// Hosts include this to call the plug-in; the plug-in to define it.
#pragma once

#include "host_records.h"

namespace bv {

struct AnimHandle;

using GetProcAddressFn = void* (*)(const char* name);
using InitPluginFn = int32_t (*)(PluginInfo* info, HostInterface* host);
using ClosePluginFn = void (*)();
using OpenAnimFn = AnimHandle* (*)(const char* name, AnimInfo* info);
using LoadFrameFn = void* (*)(AnimHandle* handle, int32_t index, FrameRequest* request);
using FreeFrameFn = void (*)(void* frame);
using GetFrameDelayFn = int32_t (*)(AnimHandle* handle);
using CloseAnimFn = void (*)(AnimHandle* handle);
using GetAnimFormatFn = const char* (*)(AnimHandle* handle);
using GetExtensionsFn = int32_t (*)(int32_t question);

// Exported as `entry`. On the target the address is a 32-bit word and the
// record is 16 bytes; natively the address is pointer-sized.
struct EntryRecord {
  char magic[8];      // "BREVANTA", no terminator
  uint32_t value;     // 4
  GetProcAddressFn getProcAddress;
};
#if defined(__i386__)
static_assert(sizeof(EntryRecord) == 16, "entry record must be 16 bytes on the target");
#endif

}  // namespace bv
