/*
 * Computes a table-driven CRC-32 that can be continued: pass one call's result as the next call's
 * crc.
 */
#include "crc32.h"

static ULONG table[256];

static void FillTable(void)
{
    ULONG n, c;
    int bit;
    for (n = 0; n < 256; n++) {
        c = n;
        for (bit = 0; bit < 8; bit++)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        table[n] = c;
    }
}

ULONG Crc32(ULONG crc, const UBYTE *data, ULONG length)
{
    ULONG i;
    /* Entry 0 is zero even when filled, so entry 1 is tested. */
    if (!table[1])
        FillTable();
    crc = ~crc;
    for (i = 0; i < length; i++)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
