#!/usr/bin/env python3
"""Decodes an image file with Pillow for the export tests.

usage: decode_image.py FILE rgb|index

Writes one text line "FORMAT MODE WIDTH HEIGHT VERSION" and then the pixels,
top row first, without padding: three bytes (red, green, blue) per pixel for
"rgb", one palette index per pixel for "index" (paletted images only).
Exit status 3 when Pillow is missing, 2 when the file cannot be decoded.
"""
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(3)


def main():
    path, kind = sys.argv[1], sys.argv[2]
    try:
        im = Image.open(path)
        im.load()
    except Exception as e:  # any decoder complaint fails the test
        sys.stderr.write("decode failed: %s\n" % e)
        sys.exit(2)
    version = im.info.get("version", b"-")
    if isinstance(version, bytes):
        version = version.decode("ascii", "replace")
    if kind == "index":
        if im.mode != "P":
            sys.stderr.write("not paletted: %s\n" % im.mode)
            sys.exit(2)
        data = im.tobytes()
    else:
        data = im.convert("RGB").tobytes()
    out = sys.stdout.buffer
    out.write(("%s %s %d %d %s\n" % (im.format, im.mode, im.width, im.height, version)).encode())
    out.write(data)
    out.flush()


main()
