// Helpers for building the loader's error messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace modloader {

// Stores the message and returns false, so checks read `return Fail(...)`.
inline bool Fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

inline std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace modloader
