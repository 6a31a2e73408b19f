// Changes to dos.library's vector 25. The vector is changed only by a locked
// compare-and-exchange, never by SetFunction: on SMP AROS, Forbid holds only
// the calling CPU, and SetFunction reads the old value and writes the new one
// in separate steps, so of two programs patching the vector on different
// CPUs at once one overwrites the other's patch and it is lost. The exchange
// either finds the value expected and replaces it, or changes nothing.
#pragma once

#include "dos_exec.h"

// What vector 25 holds now.
LoadSegFunction CurrentLoadSeg(Library *DOSBase);

// Puts desired into vector 25 if it still holds expected, with dos.library
// marked changed around the exchange and its checksum recomputed, as
// SetFunction would leave it; false, with the vector untouched, when it held
// something else.
bool ReplaceLoadSeg(APTR expected, APTR desired, Library *DOSBase, Library *SysBase);
