// Registration with the host: version exchange, self-description and the
// announcement of the FLI/FLC file type.
#include "delivery_kernel.h"
#include "host_calls.h"
#include "plugin_api.h"

namespace bv {
namespace {

const char kName[] = "FLIC";
const char kModuleName[] = "flic";
const char kAuthor[] = "The flic.bvp developers";
const char kDescription[] = "Enables Brevanta to load FLI/FLC anims";
const char kTerms[] = "Freeware";
// The project has no public home; hosts show this where a web address would be.
const char kUrl[] = "no web site";
const char kDate[] = "18.05.23";
const char kFormatName[] = "FLI/FLC";
const char kExtensions[] = "fli|flc";

void Describe(PluginInfo* info) {
  info->setValue(PluginInfo::kFlags, 0x20008);
  info->setValue(PluginInfo::kVersion, 1);
  info->setValue(PluginInfo::kRevision, 2);
  info->setValue(PluginInfo::kHostVersion, 5);
  info->setValue(PluginInfo::kHostRevision, 0);
  info->setText(PluginInfo::kName, kName);
  info->setText(PluginInfo::kModuleName, kModuleName);
  info->setText(PluginInfo::kAuthor, kAuthor);
  info->setText(PluginInfo::kDescription, kDescription);
  info->setText(PluginInfo::kTerms, kTerms);
  info->setText(PluginInfo::kUrl, kUrl);
  info->setText(PluginInfo::kDate, kDate);
  info->setValue(PluginInfo::kReserved12, 0);
  info->setValue(PluginInfo::kReserved13, 0);
}

// Hosts from 5.3 on understand the file-type announcement.
bool HostAnnouncesFileTypes(int32_t version, int32_t revision) {
  // Version 6.0 passes on the version alone; within version 5, revision 2 fails and revision 3
  // passes.
  return version > 5 || (version == 5 && revision > 2);
}

void AnnounceFileType(HostInterface* host, PluginInfo* info) {
  // The function's address is taken from the host's own table at the moment of the call, so this
  // needs a host that is not null.
  auto announce = TableSlot<sys::AnnounceFileType>(host->sysTable(), sys::kAnnounceFileType);
  announce(info, 1, kFormatName, nullptr, kExtensions, 0, 0);
}

}  // namespace

// Any nonzero result lets InitPlugin go on; 0 would make it fail before it touches the record.
int32_t initamigastuff() { return 1; }
void freeamigastuff() {}

int32_t InitPlugin(PluginInfo* info, HostInterface* host) {
  if (initamigastuff() == 0) return 0;
  ChooseDeliveryKernel();
  // Describe stores 5 and 0 under kHostVersion and kHostRevision in this same record, so the
  // host's numbers are taken out first.
  bvver = info->hostVersion();
  bvrev = info->hostRevision();
  Describe(info);
  // A null host still counts as success: the record is filled in, but bvcl keeps its value and
  // nothing is announced.
  if (host == nullptr) return 1;
  bvcl = host;
  // The test uses the saved numbers; the 5.0 that Describe wrote would fail it for every host.
  if (HostAnnouncesFileTypes(bvver, bvrev)) AnnounceFileType(host, info);
  return 1;
}

void ClosePlugin() { freeamigastuff(); }

int32_t GetExtensions(int32_t question) { return question == 8 ? 4 : 0; }

}  // namespace bv
