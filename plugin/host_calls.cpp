/*
 * Routes memory, print and file calls through function pointers in two host tables reached from
 * bvcl. A wrapper looks up its slot on each call and hands back the host's result as it is. bvcl
 * starts out null, so it must point to the host's record before the first call.
 */
#include "host_calls.h"

extern "C" {
bv::HostInterface* bvcl;
int32_t bvver;
int32_t bvrev;
}

namespace bv {
namespace {

template <typename Fn>
Fn Crt(int slot) { return TableSlot<Fn>(bvcl->crtTable(), slot); }

template <typename Fn>
Fn Dos(int slot) { return TableSlot<Fn>(bvcl->dosTable(), slot); }

}  // namespace

void* pure_malloc(size_t size) { return Crt<crt::Malloc>(crt::kMalloc)(size); }
void* pure_calloc(size_t count, size_t size) { return Crt<crt::Calloc>(crt::kCalloc)(count, size); }
void* pure_realloc(void* block, size_t size) { return Crt<crt::Realloc>(crt::kRealloc)(block, size); }
void pure_free(void* block) { Crt<crt::Free>(crt::kFree)(block); }
Word pure_printf(const char* format, void* args) { return Crt<crt::Printf>(crt::kPrintf)(format, args); }

HostFile bvos_Open(const char* name, Word mode, Word first, Word second) {
  // With no open values the plain slot is enough; the OpenTags slot is looked up only when a tag
  // is passed.
  if (first == 0 && second == 0) return Dos<dos::Open>(dos::kOpen)(name, mode);
  // Room for two tag and value pairs plus the end pair. With first 0 and second 7 the list is 6,
  // 7, 0, 0.
  uint32_t tags[6];
  int n = 0;
  if (first != 0) {
    tags[n++] = dos::kTagFirstValue;
    tags[n++] = static_cast<uint32_t>(first);
  }
  if (second != 0) {
    tags[n++] = dos::kTagSecondValue;
    tags[n++] = static_cast<uint32_t>(second);
  }
  tags[n++] = dos::kTagEnd;
  tags[n++] = 0;
  return Dos<dos::OpenTags>(dos::kOpenTags)(name, mode, tags);
}

Word bvos_Close(HostFile file) { return Dos<dos::Close>(dos::kClose)(file); }
Word bvos_Seek(HostFile file, Word position, Word mode) { return Dos<dos::Seek>(dos::kSeek)(file, position, mode); }
Word bvos_FRead(HostFile file, void* buffer, Word length) { return Dos<dos::Read>(dos::kRead)(file, buffer, length); }
Word bvos_FGetC(HostFile file) { return Dos<dos::FGetC>(dos::kFGetC)(file); }

bool HostReportsDepth() { return bvcl->reportsDepth(); }

}  // namespace bv
