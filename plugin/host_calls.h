// The plug-in's globals and its wrappers over the host's service tables.
// Every wrapper reads bvcl afresh and passes its arguments through unchanged.
#pragma once

#include "host_records.h"

extern "C" {
extern bv::HostInterface* bvcl;  // the host's service record
extern int32_t bvver;            // host version, as InitPlugin found it
extern int32_t bvrev;            // host revision
}

namespace bv {

void* pure_malloc(size_t size);
void* pure_calloc(size_t count, size_t size);
void* pure_realloc(void* block, size_t size);
void pure_free(void* block);
Word pure_printf(const char* format, void* args);

// Opens read-only; the open values become a tag list when either is non-zero.
HostFile bvos_Open(const char* name, Word mode, Word first, Word second);
Word bvos_Close(HostFile file);
Word bvos_Seek(HostFile file, Word position, Word mode);
Word bvos_FRead(HostFile file, void* buffer, Word length);
Word bvos_FGetC(HostFile file);

bool HostReportsDepth();

}  // namespace bv
