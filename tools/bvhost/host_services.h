// Brevanta's service tables as bvhost serves them: memory from the block
// cache, files from HostFile, and the file-type announcement noted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host_records.h"
#include "refusal_reason.h"

namespace bvhost {

class HostServices {
 public:
  // Single requests above largestAllocation bytes are refused, as by a host
  // short of memory.
  HostServices(int32_t interfaceVersion, size_t largestAllocation);
  ~HostServices();  // closes what the plug-in left open
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;

  bv::HostInterface* hostInterface() { return &interface_; }

  // The last memory request refused since the last call (size 0: none).
  static RefusedRequest TakeRefusedRequest();

  // What the plug-in announced through the SysTable, empty if nothing.
  static const std::string& announcedFormat();
  static const std::string& announcedExtensions();

 private:
  static constexpr int kCrtSlots = 18;
  static constexpr int kSysSlots = 20;
  static constexpr int kDosSlots = 33;

  bv::Word crt_[kCrtSlots] = {};
  bv::Word sys_[kSysSlots] = {};
  bv::Word dos_[kDosSlots] = {};
  bv::HostInterface interface_ = {};
};

}  // namespace bvhost
