/*
 * Gives each test its own host and function table, and copies frames out so that they outlive the
 * plug-in's buffers. SetUp must succeed before the other helpers can use api. Whatever a test
 * leaves open or allocated in the host makes TearDown fail it.
 */
#include "plugin_fixture.h"

namespace flictest {

void PluginTest::SetUp() {
  // Lookup goes through the entry record, which is null when loading failed, so the table has to
  // wait for this check.
  ASSERT_TRUE(plugin.loaded()) << plugin.error();
  api.reset(new PluginApi(plugin));
}

void PluginTest::TearDown() {
  EXPECT_TRUE(host.Clean()) << host.Report();
}

void PluginTest::Init(int32_t version, int32_t revision) {
  pluginInfo = testhost::MakePluginInfo(version, revision);
  ASSERT_EQ(api->InitPlugin(pluginInfo.get(), host.hostInterface()), 1);
}

bv::AnimHandle* PluginTest::Open(const flicwriter::Bytes& file, const std::string& name) {
  host.AddFile(name, file);
  return api->OpenAnim(name.c_str(), animInfo.get());
}

Frame8 PluginTest::Fetch8(bv::AnimHandle* anim, int32_t index) {
  testhost::FrameRequestBuffer request(0);
  request.Preset(bv::FrameRequest::kFlags, bv::FrameRequest::kEightBit);
  Frame8 frame;
  auto* pixels = static_cast<uint8_t*>(api->LoadFrame(anim, index, request.get()));
  if (pixels == nullptr) return frame;
  frame.delivered = true;
  // The width is widened first so that the product is computed in size_t. Pixels and palette are
  // both copied before FreeFrame, after which the plug-in's memory may no longer be read.
  frame.pixels.assign(pixels, pixels + static_cast<size_t>(anim->width) * anim->height);
  auto* palette = reinterpret_cast<const uint32_t*>(request[bv::FrameRequest::kPalette]);
  if (palette != nullptr) frame.palette.assign(palette, palette + bv::kPaletteSize);
  api->FreeFrame(pixels);
  return frame;
}

Frame32 PluginTest::Fetch32(bv::AnimHandle* anim, int32_t index) {
  testhost::FrameRequestBuffer request(0);
  Frame32 frame;
  auto* pixels = static_cast<uint32_t*>(api->LoadFrame(anim, index, request.get()));
  if (pixels == nullptr) return frame;
  frame.delivered = true;
  frame.pixels.assign(pixels, pixels + static_cast<size_t>(anim->width) * anim->height);
  api->FreeFrame(pixels);
  return frame;
}

}  // namespace flictest
