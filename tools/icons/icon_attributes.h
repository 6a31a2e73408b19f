// The attributes an AROS PNG icon carries in its icOn chunk: a list of
// 32-bit big-endian tags, each followed by a 32-bit big-endian value or, for
// text attributes, by a zero-terminated string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icons {

namespace attr {
constexpr uint32_t kDrawerX = 0x80001003;
constexpr uint32_t kDrawerY = 0x80001004;
constexpr uint32_t kDrawerWidth = 0x80001005;
constexpr uint32_t kDrawerHeight = 0x80001006;
constexpr uint32_t kStackSize = 0x80001009;
constexpr uint32_t kDefaultTool = 0x8000100a;
constexpr uint32_t kType = 0x8000100f;
}  // namespace attr

// Workbench object types, the values of the type attribute.
constexpr uint32_t kTypeDrawer = 2;
constexpr uint32_t kTypeProject = 4;

struct DrawerWindow {
  uint32_t x, y, width, height;
};

// A drawer icon: its type and the window the drawer opens in.
std::vector<uint8_t> DrawerAttributes(const DrawerWindow& window);

// A project icon: its type and the tool that opens it.
std::vector<uint8_t> ProjectAttributes(const std::string& defaultTool, uint32_t stackSize);

}  // namespace icons
