/* CRC-32 (the zlib polynomial), so frames can be compared with the Linux side. */
#ifndef FLICHOST_CRC32_H
#define FLICHOST_CRC32_H

#include <exec/types.h>

ULONG Crc32(ULONG crc, const UBYTE *data, ULONG length);

#endif
