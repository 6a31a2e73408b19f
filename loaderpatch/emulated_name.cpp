#include "dos_calls.h"
#include "replacement_loader.h"

static const char EMULATED_PREFIXES[][4] = {"OWB", "Bin", "MCA", "MPl"};

// Stops at the first unequal character, so nothing past the name part's
// terminator is read.
static bool StartsWith(CONST_STRPTR text, const char *prefix)
{
    for (int i = 0; i < 3; i++) {
        if (text[i] != prefix[i])
            return false;
    }
    return true;
}

BOOL16 IsEmulatedName(CONST_STRPTR name, Library *DOSBase)
{
    if (!name)
        return 0;
    CONST_STRPTR part = FilePart(name, DOSBase);
    if (!part)
        return 0;
    for (const char *prefix : EMULATED_PREFIXES) {
        if (StartsWith(part, prefix))
            return 1;
    }
    return 0;
}
