// The host's allocator. Freed blocks of frame size are kept and handed out
// again for the next request of the same size, so playback reuses one warm
// buffer instead of mapping fresh pages for every frame.
#pragma once

#include <cstddef>

namespace bvhost {

void* CacheMalloc(size_t size);
void* CacheCalloc(size_t count, size_t size);
void* CacheRealloc(void* block, size_t size);
void CacheFree(void* block);

// Returns every kept block to the system.
void CacheRelease();

}  // namespace bvhost
