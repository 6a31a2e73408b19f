// The options bvhost knows, which commands take them, and how each is applied.
#pragma once

#include <string>

#include "options.h"
#include "status.h"

namespace bvhost {

struct OptionDef {
  const char* name;       // without the leading "--"
  char shortName;         // '\0' when it has none
  const char* valueName;  // null for a flag
  unsigned commands;      // CommandBit set; 0: every command
  const char* help;
  Status (*apply)(const std::string& value, Options* options);
};

extern const OptionDef kOptions[];
extern const int kOptionCount;

const OptionDef* FindOption(const std::string& name);  // null when unknown

inline bool AppliesTo(const OptionDef& option, Command command) {
  return option.commands == 0 || (option.commands & CommandBit(command)) != 0;
}

}  // namespace bvhost
