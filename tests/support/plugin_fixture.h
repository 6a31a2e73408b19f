// A test host, a fresh plug-in and the nine functions, plus shorthands for
// opening fixtures and fetching frames the way Brevanta does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flicwriter.h"
#include "plugin_under_test.h"
#include "samples.h"
#include "test_host.h"

namespace flictest {

struct Frame8 {
  bool delivered = false;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // what FrameRequest.palette points to
};

struct Frame32 {
  bool delivered = false;
  std::vector<uint32_t> pixels;
};

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // InitPlugin with a host of this version and a HostInterface.
  void Init(int32_t version = 10, int32_t revision = 0);

  // Registers the bytes as an in-memory file and opens it.
  bv::AnimHandle* Open(const flicwriter::Bytes& file, const std::string& name = "anim.flc");
  bv::AnimHandle* Open(const flicwriter::FlicFile& file) { return Open(file.Serialize()); }

  Frame8 Fetch8(bv::AnimHandle* anim, int32_t index);
  Frame32 Fetch32(bv::AnimHandle* anim, int32_t index);

  // The whole path of a sample file beside the project.
  static std::string Sample(const std::string& name) { return SamplesDir() + "/" + name; }

  testhost::TestHost host;
  PluginUnderTest plugin;
  std::unique_ptr<PluginApi> api;
  testhost::PluginInfoBuffer pluginInfo;
  testhost::AnimInfoBuffer animInfo;
};

}  // namespace flictest
