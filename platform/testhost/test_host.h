// Stands in for Brevanta: a HostInterface whose tables serve memory, files
// and the file-type announcement, record every call, and report what the
// plug-in left behind. One TestHost exists at a time; the table functions
// reach it through TestHost::Current().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "call_log.h"
#include "host_files.h"
#include "host_memory.h"
#include "host_records.h"
#include "record_buffers.h"

namespace testhost {

class TestHost {
 public:
  static constexpr int32_t kDefaultInterfaceVersion = 9;
  static constexpr int kCrtSlots = 18;
  static constexpr int kSysSlots = 20;
  static constexpr int kDosSlots = 33;

  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  static TestHost& Current();  // aborts when there is none

  bv::HostInterface* hostInterface() { return &interface_; }
  void SetInterfaceVersion(int32_t version) { interface_.words[bv::HostInterface::kInterfaceVersion] = version; }

  // Files.
  void AddFile(const std::string& name, HostFiles::Bytes bytes) { files_.AddFile(name, std::move(bytes)); }
  bv::Word Position(bv::HostFile handle) const { return files_.Position(handle); }
  // How FRead, Seek and FGetC answer (the results the plug-in must not rely on).
  void SetAnswers(const HostAnswers& answers) { files_.SetAnswers(answers); }

  // Allocation failures, counted over malloc and calloc calls from now on.
  void FailAllocation(size_t n) { memory_.FailAllocation(n); }
  void FailAllocationsFrom(size_t n) { memory_.FailAllocationsFrom(n); }

  // The call log. Counts are kept while logging is off; so is leak tracking.
  const std::vector<Call>& calls() const { return log_.calls(); }
  std::vector<Call> CallsOf(Kind kind) const { return log_.Of(kind); }
  size_t Count(Kind kind) const { return log_.Count(kind); }
  void ClearCalls() { log_.Clear(); }
  void SetLogging(bool on) { log_.SetEnabled(on); }

  // No leaked blocks, bad frees, unclosed handles, bad closes or uses of
  // handles that are not open.
  bool Clean() const;
  std::string Report() const;  // "clean", or one line per kind of problem

  HostMemory& memory() { return memory_; }
  const HostMemory& memory() const { return memory_; }
  HostFiles& files() { return files_; }
  const HostFiles& files() const { return files_; }
  CallLog& log() { return log_; }

 private:
  static TestHost* current_;

  HostMemory memory_;
  HostFiles files_;
  CallLog log_;
  std::array<bv::Word, kCrtSlots> crt_{};
  std::array<bv::Word, kSysSlots> sys_{};
  std::array<bv::Word, kDosSlots> dos_{};
  bv::HostInterface interface_{};
};

}  // namespace testhost
