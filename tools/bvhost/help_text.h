// --help: the overview of all commands, and the page of one command.
#pragma once

#include <cstdio>

#include "command_table.h"

namespace bvhost {

void PrintOverview(std::FILE* out);
void PrintCommandHelp(const CommandSpec& command, std::FILE* out);

}  // namespace bvhost
