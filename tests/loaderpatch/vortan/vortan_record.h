// What the test emulator records of each call of its entry. Plain types
// only: the freestanding emulator and the host tests share this layout.
#pragma once

struct VortanRecord {
    unsigned long calls;
    const char *path;
    unsigned int length;
    unsigned long marker;
    long result;  // what the entry returns; tests may set it after loading
    char path_copy[256];
};
