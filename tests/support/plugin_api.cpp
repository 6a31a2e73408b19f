/*
 * Fills the table of plug-in functions when it is constructed, turning each exported name into a
 * typed pointer.
 */
#include "plugin_under_test.h"

namespace flictest {

template <typename Fn>
static Fn Find(const PluginUnderTest& plugin, const char* name) {
  // Lookup returns an untyped address, so nothing checks that Fn fits the function of that name;
  // the pairs in the constructor must be right.
  return reinterpret_cast<Fn>(plugin.Lookup(name));
}

PluginApi::PluginApi(const PluginUnderTest& plugin)
    : InitPlugin(Find<bv::InitPluginFn>(plugin, "InitPlugin")),
      ClosePlugin(Find<bv::ClosePluginFn>(plugin, "ClosePlugin")),
      OpenAnim(Find<bv::OpenAnimFn>(plugin, "OpenAnim")),
      LoadFrame(Find<bv::LoadFrameFn>(plugin, "LoadFrame")),
      FreeFrame(Find<bv::FreeFrameFn>(plugin, "FreeFrame")),
      GetFrameDelay(Find<bv::GetFrameDelayFn>(plugin, "GetFrameDelay")),
      CloseAnim(Find<bv::CloseAnimFn>(plugin, "CloseAnim")),
      GetAnimFormat(Find<bv::GetAnimFormatFn>(plugin, "GetAnimFormat")),
      GetExtensions(Find<bv::GetExtensionsFn>(plugin, "GetExtensions")) {}

}  // namespace flictest
