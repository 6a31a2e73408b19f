/*
 * Sets up the service tables and the interface record that points to them, and keeps the pointer
 * through which the plain slot functions find the one living TestHost.
 */
#include "test_host.h"

#include <cstdio>
#include <cstdlib>

#include "host_tables.h"

namespace testhost {

TestHost* TestHost::current_ = nullptr;

TestHost::TestHost() {
  if (current_ != nullptr) {
    std::fprintf(stderr, "testhost: a second TestHost while one exists\n");
    std::abort();
  }
  current_ = this;
  FillCrtTable(crt_.data());
  FillSysTable(sys_.data());
  FillDosTable(dos_.data());
  interface_.words[bv::HostInterface::kInterfaceVersion] = kDefaultInterfaceVersion;
  // The interface holds addresses of arrays inside this object, so it is valid only while the
  // TestHost lives and stays in place.
  interface_.words[bv::HostInterface::kCrtTable] = reinterpret_cast<bv::Word>(crt_.data());
  interface_.words[bv::HostInterface::kSysTable] = reinterpret_cast<bv::Word>(sys_.data());
  interface_.words[bv::HostInterface::kDosTable] = reinterpret_cast<bv::Word>(dos_.data());
}

TestHost::~TestHost() { current_ = nullptr; }

TestHost& TestHost::Current() {
  if (current_ == nullptr) {
    std::fprintf(stderr, "testhost: a host service was called with no TestHost in place\n");
    std::abort();
  }
  return *current_;
}

}  // namespace testhost
