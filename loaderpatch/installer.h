// Installs the replacement loader, waits for Ctrl-C and removes it again.
#pragma once

#include "dos_exec.h"

int RunSeglatch(Library *SysBase);
