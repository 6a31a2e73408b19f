// Clean() and Report(): what the plug-in left behind or did wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "test_host.h"

namespace testhost {

namespace {

std::string Hex(uintptr_t value) {
  // Room for the longest result: "0x", 16 hex digits and the final null make 19 characters.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// An empty list adds nothing, which is how Report can tell that there was no problem. Two bad
// frees give "2 frees of unknown blocks: 0x10 0x20" and a line break.
void AddLine(std::string& report, const char* what, const std::vector<std::string>& items) {
  if (items.empty()) return;
  report += std::to_string(items.size()) + " " + what + ":";
  for (const std::string& item : items) report += " " + item;
  report += "\n";
}

std::vector<std::string> Handles(const std::vector<bv::HostFile>& handles) {
  std::vector<std::string> items;
  for (bv::HostFile handle : handles) items.push_back(Hex(static_cast<uintptr_t>(handle)));
  return items;
}

}  // namespace

// Checks the same five lists that Report prints, so it is true exactly when Report answers
// "clean". A new kind of problem has to be added to both.
bool TestHost::Clean() const {
  return memory_.liveCount() == 0 && memory_.unknownFrees().empty() && files_.OpenHandles().empty() &&
         files_.unknownCloses().empty() && files_.unknownUses().empty();
}

std::string TestHost::Report() const {
  std::string report;
  std::vector<std::string> leaks;
  // Leaks are listed in serial order, so the first address is the one tracked longest; a 16-byte
  // block reads like "0x1000 (16 bytes)".
  for (const Block& block : memory_.Leaks())
    leaks.push_back(Hex(reinterpret_cast<uintptr_t>(block.address)) + " (" + std::to_string(block.size) + " bytes)");
  AddLine(report, "blocks never freed", leaks);

  std::vector<std::string> badFrees;
  for (void* block : memory_.unknownFrees()) badFrees.push_back(Hex(reinterpret_cast<uintptr_t>(block)));
  AddLine(report, "frees of unknown blocks", badFrees);

  std::vector<std::string> unclosed;
  for (const OpenHandle& open : files_.OpenHandles())
    unclosed.push_back(Hex(static_cast<uintptr_t>(open.handle)) + " (" + open.name + ")");
  AddLine(report, "handles never closed", unclosed);

  AddLine(report, "closes of unknown handles", Handles(files_.unknownCloses()));
  AddLine(report, "uses of handles not open", Handles(files_.unknownUses()));
  return report.empty() ? "clean" : report;
}

}  // namespace testhost
