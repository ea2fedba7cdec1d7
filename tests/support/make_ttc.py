#!/usr/bin/env python3
"""Joins TrueType fonts into one TrueType collection (.ttc), for the tests
of typeface, which reads the first face of a collection:

    make_ttc.py OUTPUT.ttc FONT.ttf [FONT.ttf...]

The collection has a version 1.0 header ('ttcf', the number of fonts and the
offset of each font's table directory) and each font's directory and tables
copied whole, every table at a 4-byte boundary, its offset now counted from
the start of the collection. The tables keep their checksums (those of the
table, which do not change with its place). Tests in Python import ttc_of."""

import struct
import sys
from pathlib import Path


def ttc_of(fonts):
    """The collection of the fonts (bytes of TrueType or OpenType fonts) in
    their order: the first is the collection's first face."""
    directories = []
    for font in fonts:
        if len(font) < 12:
            raise ValueError("a font shorter than its table directory")
        count = struct.unpack_from(">H", font, 4)[0]
        records = [struct.unpack_from(">4sIII", font, 12 + 16 * i) for i in range(count)]
        directories.append((font, records))
    header_size = 12 + 4 * len(fonts)
    position = header_size + sum(12 + 16 * len(records) for _, records in directories)
    offsets = []
    heads = []
    bodies = []
    directory_at = header_size
    for font, records in directories:
        offsets.append(directory_at)
        head = bytearray(font[:12])
        for tag, checksum, start, length in records:
            if start + length > len(font):
                raise ValueError(f"table {tag!r} past the end of its font")
            head += struct.pack(">4sIII", tag, checksum, position, length)
            padded = font[start:start + length] + b"\0" * (-length % 4)
            bodies.append(padded)
            position += len(padded)
        heads.append(bytes(head))
        directory_at += len(head)
    header = struct.pack(">4sII", b"ttcf", 0x00010000, len(fonts)) + b"".join(struct.pack(">I", o) for o in offsets)
    return header + b"".join(heads) + b"".join(bodies)


def main(argv):
    if len(argv) < 3:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    output = Path(argv[1])
    temporary = output.with_name(output.name + ".tmp")
    temporary.write_bytes(ttc_of([Path(f).read_bytes() for f in argv[2:]]))
    temporary.replace(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
