#!/usr/bin/python3
"""Decodes a GIF with Pillow, independently of giflib and of bvhost, and
writes each frame as shown on screen to standard output: its duration in
milliseconds (4 bytes, little-endian), then width x height RGB pixels."""
import struct
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit("decode_gif: Pillow is missing (Debian's python3-pil; scripts/install-deps installs it)")

with Image.open(sys.argv[1]) as image:
    for index in range(image.n_frames):
        image.seek(index)
        sys.stdout.buffer.write(struct.pack("<I", image.info.get("duration", 0)))
        sys.stdout.buffer.write(image.convert("RGB").tobytes())
