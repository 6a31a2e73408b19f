// What the host under test grants, chosen by the input's final bytes: the
// host and interface versions, the allocation cap, one failing allocation and
// the open values that send the plug-in down the open-tags path, and where a
// seek past the end leaves the file.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "host_records.h"
#include "host_results.h"

namespace flicfuzz {

struct HostChoice {
  int32_t version;
  int32_t revision;
  int32_t interfaceVersion;  // 8: records get no depth and no palette pointer
  size_t allocationCap;      // larger blocks are refused
  size_t failingAllocation;  // 1-based over the host's malloc/calloc calls; 0: none
  bv::Word firstOpenValue;   // AnimInfo words 6 and 12 before OpenAnim
  bv::Word secondOpenValue;
  // Where a seek past the end goes: there (lseek), nowhere (AmigaDOS), or as
  // far as the file's blocks reach, reading other bytes (AROS's FFS).
  testhost::SeekReach reach;

  bool announcesFileType() const { return version > 5 || (version == 5 && revision > 2); }
  // Whether an open of this host passes the open values as tags.
  bool opensWithTags() const {
    return (version > 5 && firstOpenValue != 0) || (version > 9 && secondOpenValue != 0);
  }
  bool reportsDepth() const { return interfaceVersion > 8; }
};

// The host every reference is decoded under: a current Brevanta that grants
// `cap` bytes per block and never fails otherwise.
HostChoice ReferenceHost(size_t cap);

// An exhausted input gives the reference host with a 1 MB cap.
HostChoice ChooseHost(FuzzedDataProvider& control);

}  // namespace flicfuzz
