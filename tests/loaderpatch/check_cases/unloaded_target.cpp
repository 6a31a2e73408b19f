// A pointer to a symbol in a section without the allocate flag: the loader
// never places that section, so the pointer would point nowhere.
#include "program_entry.h"

asm(R"(
    .section .unloaded_words,"",@progbits
    .globl unloaded_word
unloaded_word:
    .quad 7
    .previous
)");

extern "C" const long unloaded_word;
const long *volatile unloaded = &unloaded_word;

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return unloaded != nullptr;
}
