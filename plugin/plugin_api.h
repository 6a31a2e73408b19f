// The plug-in's functions, as the files of the plug-in call each other.
#pragma once

#include "anim_handle.h"

namespace bv {

// Looked up by name.
void* GetProcAddress(const char* name);
int32_t InitPlugin(PluginInfo* info, HostInterface* host);
void ClosePlugin();
int32_t GetExtensions(int32_t question);
AnimHandle* OpenAnim(const char* name, AnimInfo* info);
void CloseAnim(AnimHandle* handle);
int32_t GetFrameDelay(AnimHandle* handle);
const char* GetAnimFormat(AnimHandle* handle);
void* LoadFrame(AnimHandle* handle, int32_t index, FrameRequest* request);
void FreeFrame(void* frame);

// Platform set-up and clean-up hooks; nothing to do on this platform.
int32_t initamigastuff();
void freeamigastuff();

// Internal.
void RewindAnim(AnimHandle* handle);
void DecodeFrameChunk(AnimHandle* handle, uint8_t* canvas, PaletteEntry* palette);

}  // namespace bv
