// The test emulator "C:Vortan": its entry records the three values it is
// called with and a copy of the path, which lives only during the call.
#include "program_entry.h"
#include "vortan_record.h"

extern "C" VortanRecord vortan_record;
VortanRecord vortan_record;

static void CopyPath(const char *path)
{
    unsigned int i = 0;
    for (; path && path[i] && i < sizeof(vortan_record.path_copy) - 1; i++)
        vortan_record.path_copy[i] = path[i];
    vortan_record.path_copy[i] = 0;
}

PROGRAM_ENTRY long VortanEntry(const char *path, unsigned int length, unsigned long marker)
{
    vortan_record.calls++;
    vortan_record.path = path;
    vortan_record.length = length;
    vortan_record.marker = marker;
    CopyPath(path);
    return vortan_record.result;
}
