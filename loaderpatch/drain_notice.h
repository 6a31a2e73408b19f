// The one line the command prints when programs still being loaded through
// it keep it from ending after Ctrl-C.
#pragma once

#include "dos_exec.h"

// Big enough for the line with any int.
const int DRAIN_NOTICE_SIZE = 64;

// Writes "Seglatch: waiting for N program(s) still being loaded\n" into line.
void FormatDrainNotice(int callers, char (&line)[DRAIN_NOTICE_SIZE]);
