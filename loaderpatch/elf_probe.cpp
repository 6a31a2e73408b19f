/*
 * Reads the first 64 bytes of a file and, if they identify an AROS ELF object, returns header byte
 * 8 as its ABI version. Failure to open, a short read and a foreign header all give -1.
 */
#include "dos_calls.h"
#include "replacement_loader.h"

const int ELF_HEADER_SIZE = 64;
const unsigned char ELFOSABI_AROS = 15;

static bool IsAROSIdentification(const unsigned char *header)
{
    return header[0] == 0x7F && header[1] == 'E' && header[2] == 'L' && header[3] == 'F' &&
           header[7] == ELFOSABI_AROS;
}

int GetElfAbiVersion(CONST_STRPTR name, Library *DOSBase)
{
    int version = -1;
    BPTR file = Open(name, MODE_OLDFILE, DOSBase);
    if (!file)
        return -1;

    unsigned char header[ELF_HEADER_SIZE];
    if (FRead(file, header, 1, ELF_HEADER_SIZE, DOSBase) == ELF_HEADER_SIZE && IsAROSIdentification(header))
        version = header[8];

    // Reached on a failed check too, so an opened file is closed on each path.
    Close(file, DOSBase);
    return version;
}
