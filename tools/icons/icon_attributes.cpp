/*
 * Serialises icon attributes by appending to one byte vector, tag before value, so the order of
 * the calls is the order of the bytes.
 */
#include "icon_attributes.h"

namespace icons {
namespace {

// Takes the top byte first: 0x8000100f goes out as 80 00 10 0f, whatever the host's byte order.
void PutLong(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutNumber(std::vector<uint8_t>& out, uint32_t tag, uint32_t value) {
  PutLong(out, tag);
  PutLong(out, value);
}

// The closing zero is the only mark of where the text ends, so a zero inside `text` would end it
// early for a reader.
void PutText(std::vector<uint8_t>& out, uint32_t tag, const std::string& text) {
  PutLong(out, tag);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

std::vector<uint8_t> DrawerAttributes(const DrawerWindow& window) {
  std::vector<uint8_t> out;
  PutNumber(out, attr::kType, kTypeDrawer);
  PutNumber(out, attr::kDrawerX, window.x);
  PutNumber(out, attr::kDrawerY, window.y);
  PutNumber(out, attr::kDrawerWidth, window.width);
  PutNumber(out, attr::kDrawerHeight, window.height);
  return out;
}

std::vector<uint8_t> ProjectAttributes(const std::string& defaultTool, uint32_t stackSize) {
  std::vector<uint8_t> out;
  PutNumber(out, attr::kType, kTypeProject);
  PutText(out, attr::kDefaultTool, defaultTool);
  PutNumber(out, attr::kStackSize, stackSize);
  return out;
}

}  // namespace icons
