// The replacement for dos.library LoadSeg and the pieces it is made of.
#pragma once

#include "dos_exec.h"

// The LoadSeg function vector 25 held before the patch; set by the
// installer before any task can reach the replacement, then only read.
extern "C" LoadSegFunction oldLoadSeg;

// Passed where a program start passes the exec.library base; being odd it is
// no library base, so the emulator knows it is handed a program path.
const IPTR HANDOFF_MARKER = 0xFE00FE00FE00FE01UL;
const unsigned int HANDOFF_LENGTH = 0xFFFFFFFFU;
const int ROUTED_ABI_VERSION = 11;

// Reached through the entry stub (entry_stub.h), never from the vector.
extern "C" BPTR Dos_25_MyLoadSeg(CONST_STRPTR name, Library *DOSBase);

// ABI version byte (0 to 255) of an AROS ELF file, -1 for anything else.
int GetElfAbiVersion(CONST_STRPTR name, Library *DOSBase);

// 1 when the name part of name begins with one of the emulated prefixes.
BOOL16 IsEmulatedName(CONST_STRPTR name, Library *DOSBase);

// Calls the emulator's entry once, synchronously, and drops its result.
void CallEmulatorEntry(APTR entry, STRPTR path, unsigned int length, IPTR marker);
