#!/usr/bin/env python3
"""ffs_file.py IMAGE PARTITION NAME OUT: copies the file NAME from the root
drawer of the FFS partition PARTITION (0-3, an MBR entry) of the disk image
IMAGE to OUT, reading the image on Linux: the results the tests inside
native AROS write to their FFS volume come out this way. Exit status 1 when
there is no such file.

FFS on 512-byte blocks: the boot block's third long is the root block; a
drawer's hash table (longs 6 to 77) leads through hash chains (long 124) to
header blocks, whose name is a BCPL string at byte 432; a file header holds
the file's size in long 81 and up to 72 data block numbers from long 77
down, the number of them in long 2, and the next extension block in long
126, which holds more the same way. FFS data blocks hold data only."""
import struct
import sys

BLOCK = 512


def main():
    image, part, name, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    with open(image, "rb") as f:
        disk = f.read()
    start = struct.unpack_from("<I", disk, 446 + 16 * part + 8)[0]

    def block(n):
        return disk[(start + n) * BLOCK:(start + n + 1) * BLOCK]

    def long(b, i):
        return struct.unpack_from(">I", b, 4 * i)[0]

    boot = block(0)
    if boot[:3] != b"DOS" or not boot[3] & 1:
        sys.exit(f"ffs_file: partition {part} of {image} is not FFS (boot block {boot[:4]!r})")
    root = block(long(boot, 2))
    header = None
    for slot in range(6, 78):
        n = long(root, slot)
        while n and header is None:
            b = block(n)
            if b[433:433 + b[432]].decode("latin-1").lower() == name.lower():
                header = b
            n = long(b, 124)
    if header is None:
        print(f"ffs_file: no {name} on partition {part} of {image}", file=sys.stderr)
        return 1
    size, data, table = long(header, 81), bytearray(), header
    while table is not None:
        data += b"".join(block(long(table, 77 - k)) for k in range(long(table, 2)))
        ext = long(table, 126)
        table = block(ext) if ext else None
    with open(out, "wb") as f:
        f.write(bytes(data[:size]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
