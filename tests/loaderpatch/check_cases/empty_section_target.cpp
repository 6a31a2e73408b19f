// A pointer to a symbol in a loaded section of size 0: the loader makes no
// segment for an empty section, so the pointer would be null.
#include "program_entry.h"

asm(R"(
    .section .empty_words,"aw",@progbits
    .globl empty_word
empty_word:
    .previous
)");

extern "C" const long empty_word;
const long *volatile empty = &empty_word;

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return empty != nullptr;
}
