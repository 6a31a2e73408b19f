/*
 * Copies a NUL-terminated name out of a string table section, given its byte offset.
 */
#include "string_table.h"

#include <cstring>

namespace modloader {

bool StringTable::Lookup(uint32_t offset, std::string* name) const {
  if (offset >= size_) return false;
  // The offset may fall inside a longer name: in "\0abc\0", offset 2 yields "bc".
  const void* end = std::memchr(text_ + offset, '\0', size_ - offset);
  if (end == nullptr) return false;
  name->assign(text_ + offset, static_cast<const char*>(end));
  return true;
}

}  // namespace modloader
