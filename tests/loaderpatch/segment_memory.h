// Memory for loaded segments. By default each segment gets a region of its
// own above 4 GiB, more than 2 GiB away from every other segment, so only a
// program whose sections reach each other by 64-bit addresses loads; low
// placement keeps segments below 2 GiB, where 32-bit addresses reach them.
#pragma once

#include <cstddef>

enum class Placement { High, Low };

void *MapSegmentMemory(size_t size, Placement placement);
void UnmapSegmentMemory(void *address, size_t size);
