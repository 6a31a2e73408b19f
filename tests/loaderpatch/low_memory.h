// Memory below 2 GiB for loaded segments, as the platform maps them: code
// built for the small code model reaches every address with 32-bit values.
#pragma once

#include <cstddef>

void *MapLowMemory(size_t size);
void UnmapLowMemory(void *address, size_t size);
