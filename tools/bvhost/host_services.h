// Brevanta's service tables as bvhost serves them: memory from the block
// cache, files from HostFile, and the file-type announcement noted.
#pragma once

#include <cstdint>
#include <string>

#include "host_records.h"

namespace bvhost {

class HostServices {
 public:
  explicit HostServices(int32_t interfaceVersion);
  ~HostServices();  // closes what the plug-in left open
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;

  bv::HostInterface* hostInterface() { return &interface_; }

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
