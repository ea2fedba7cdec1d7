#!/usr/bin/env python3
"""Makes PNG test files with Python's own zlib, independently of the product.

    makepngs.py damaged DIR   the damaged files kept in tests/data/png/damaged
    makepngs.py valid DIR     every colour type, bit depth, interlace and tRNS,
                              each row filtered with a different filter type

The damaged files are the usual faults of PNG files: one fault each, named
for it, each built from a small valid picture.
"""

import os
import random
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
DEPTHS = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def chunk(kind, data, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def ihdr(width, height, colour, depth, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out = bytearray()
    per = 8 // depth
    for i in range(0, len(samples), per):
        byte = 0
        group = samples[i:i + per]
        for k, s in enumerate(group):
            byte |= s << (8 - depth * (k + 1))
        out.append(byte)
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prior, bpp):
    out = bytearray([kind])
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i] if prior else 0
        c = prior[i - bpp] if prior and i >= bpp else 0
        predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
        out.append((x - predictor) & 0xFF)
    return bytes(out)


def raw_image(width, height, colour, depth, samples, interlace):
    """The filtered scanlines; samples[y][x] is a tuple of channels."""
    bpp = max(1, CHANNELS[colour] * depth // 8)
    passes = ADAM7 if interlace else ((0, 0, 1, 1),)
    out = bytearray()
    n = 0
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        prior = None
        for y in range(y0, height, dy):
            if not xs:
                break
            row = pack_row([c for x in xs for c in samples[y][x]], depth)
            out += filter_row(n % 5, row, prior, bpp)
            prior = row
            n += 1
    return bytes(out)


def picture(width, height, colour, depth, interlace=0, seed=1, trns=False, extra=b""):
    rng = random.Random(seed)
    top = (1 << depth) - 1
    entries = min(top + 1, 16) if colour == 3 else 0
    samples = []
    for _ in range(height):
        row = []
        for _ in range(width):
            if colour == 3:
                row.append((rng.randrange(entries),))
            else:
                # Mostly the extremes, so that pure white and black both occur.
                row.append(tuple(rng.choice((0, top, top, rng.randrange(top + 1))) for _ in range(CHANNELS[colour])))
        samples.append(row)
    body = ihdr(width, height, colour, depth, interlace)
    if colour == 3:
        palette = bytearray()
        for i in range(entries):
            palette += bytes((255, 255, 255)) if i == 0 else bytes(rng.randrange(256) for _ in range(3))
        body += chunk(b"PLTE", bytes(palette))
        if trns:
            body += chunk(b"tRNS", bytes(rng.choice((0, 255, 128)) for _ in range(entries // 2 + 1)))
    elif trns and colour in (0, 2):
        key = samples[0][0]
        body += chunk(b"tRNS", b"".join(struct.pack(">H", c) for c in key))
    body += extra
    data = zlib.compress(raw_image(width, height, colour, depth, samples, interlace), 9)
    return SIGNATURE + body + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def chunks(png):
    """The chunks of a file as (offset, length, type)."""
    at = 8
    while at + 12 <= len(png):
        (length,) = struct.unpack(">I", png[at:at + 4])
        yield at, length, png[at + 4:at + 8]
        at += 12 + length


def find(png, kind):
    return next((at, length) for at, length, k in chunks(png) if k == kind)


def replace_chunk(png, kind, new):
    at, length = find(png, kind)
    return png[:at] + new + png[at + 12 + length:]


def flip(png, offset):
    return png[:offset] + bytes((png[offset] ^ 1,)) + png[offset + 1:]


def damaged():
    base = picture(16, 8, 0, 8, seed=7)
    rgb = picture(16, 8, 2, 8, seed=8)
    pal = picture(16, 8, 3, 8, seed=9, trns=True)
    idat_at, idat_len = find(base, b"IDAT")
    idat = base[idat_at + 8:idat_at + 8 + idat_len]
    raw = zlib.decompress(idat)
    iend = chunk(b"IEND", b"")
    head = base[:idat_at]
    ancillary = [b"gAMA", b"cHRM", b"sRGB", b"iCCP", b"tEXt", b"zTXt", b"iTXt", b"bKGD", b"pHYs", b"sBIT",
                 b"sPLT", b"hIST", b"tIME", b"eXIf", b"oFFs", b"pCAL", b"sCAL", b"sTER", b"gIFg"]

    def with_ihdr(width, height, colour, depth, interlace=0, crc=None):
        fields = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
        return SIGNATURE + chunk(b"IHDR", fields, crc) + base[33:]

    def idat_of(stream):
        return head + chunk(b"IDAT", stream) + iend

    bad_adler = idat[:-4] + bytes(b ^ 0xFF for b in idat[-4:])
    stored = zlib.compressobj(0)
    stored_stream = stored.compress(raw) + stored.flush()
    cases = {
        # The intact pictures that the damaged ones are made from.
        "intact-grey": base,
        "intact-palette": pal,
        "intact-palette-without-trns": replace_chunk(pal, b"tRNS", b""),
        "intact-rgba": picture(16, 8, 6, 8, seed=3),
        "signature-byte1": b"\x00" + base[1:],
        "signature-crlf": base[:4] + b"\r\r\n" + base[6:],
        "signature-only": SIGNATURE,
        "empty-file": b"",
        "cut-in-ihdr": base[:20],
        "ihdr-checksum": flip(base, 29),
        "ihdr-checksum-huge-size": with_ihdr(8363, 1, 0, 8, crc=0x12345678),
        "ihdr-length-12": SIGNATURE + chunk(b"IHDR", base[16:28]) + base[33:],
        "ihdr-not-first": SIGNATURE + chunk(b"gAMA", struct.pack(">I", 45455)) + base[8:],
        "width-zero": with_ihdr(0, 8, 0, 8),
        "height-2-to-31": with_ihdr(16, 1 << 31, 0, 8),
        "colour-type-1": with_ihdr(16, 8, 1, 8),
        "colour-type-9": with_ihdr(16, 8, 9, 8),
        "bit-depth-0": with_ihdr(16, 8, 2, 0),
        "bit-depth-3": with_ihdr(16, 8, 0, 3),
        "bit-depth-99": with_ihdr(16, 8, 2, 99),
        "rgb-bit-depth-4": with_ihdr(16, 8, 2, 4),
        "palette-bit-depth-16": with_ihdr(16, 8, 3, 16),
        "compression-method-1": SIGNATURE + chunk(b"IHDR", base[16:26] + b"\x01" + base[27:29]) + base[33:],
        "filter-method-1": SIGNATURE + chunk(b"IHDR", base[16:27] + b"\x01" + base[28:29]) + base[33:],
        "interlace-method-2": SIGNATURE + chunk(b"IHDR", base[16:28] + b"\x02") + base[33:],
        "idat-missing": head + iend,
        "idat-checksum": flip(base, idat_at + 8 + idat_len),
        "idat-cut": base[:idat_at + 8 + idat_len // 2],
        "idat-stream-cut": idat_of(idat[:len(idat) // 2]),
        "idat-stream-cut-before-adler": idat_of(idat[:-4]),
        "idat-empty": idat_of(b""),
        "idat-not-zlib": idat_of(b"z" * 40),
        "idat-bad-adler": idat_of(bad_adler),
        "idat-too-little-data": idat_of(zlib.compress(raw[:-17])),
        "idat-too-much-data": idat_of(zlib.compress(raw + b"\0" * 17)),
        "idat-bytes-after-stream": idat_of(idat + b"\0\0\0\0"),
        "idat-split-stored": head + b"".join(chunk(b"IDAT", stored_stream[i:i + 100])
                                             for i in range(0, len(stored_stream), 100)) + iend,
        "idat-interrupted": head + chunk(b"IDAT", idat[:20]) + chunk(b"tEXt", b"a\0b")
                            + chunk(b"IDAT", idat[20:]) + iend,
        "filter-type-5": idat_of(zlib.compress(b"\x05" + raw[1:])),
        "iend-missing": base[:-12],
        "iend-checksum": base[:-4] + b"\0\0\0\0",
        "iend-with-data": base[:-12] + chunk(b"IEND", b"x"),
        "bytes-after-iend": base + b"trailing bytes",
        "chunk-after-iend": base + chunk(b"tEXt", b"a\0b"),
        "unknown-critical-chunk": head + chunk(b"CrIt", b"x") + base[idat_at:],
        "chunk-length-beyond-file": head + struct.pack(">I", 0x7FFFFFF0) + b"tEXt" + b"abc",
        "chunk-length-2-to-31": head + struct.pack(">I", 0x80000000) + b"tEXt" + base[idat_at:],
        "chunk-type-not-letters": head + chunk(b"te1t", b"abc") + base[idat_at:],
        "ancillary-checksum": head + chunk(b"gAMA", struct.pack(">I", 45455), crc=1) + base[idat_at:],
        "ancillary-after-iend-checksum": base + chunk(b"tEXt", b"a\0b", crc=1),
        "exif-empty": head + chunk(b"eXIf", b"") + base[idat_at:],
        "every-ancillary-empty": head + b"".join(chunk(k, b"") for k in ancillary) + base[idat_at:],
        "plte-in-grey": head + chunk(b"PLTE", b"\0\0\0") + base[idat_at:],
        "plte-missing": pal[:find(pal, b"PLTE")[0]] + pal[find(pal, b"PLTE")[0] + 12 + find(pal, b"PLTE")[1]:],
        "plte-checksum": flip(pal, find(pal, b"PLTE")[0] + 8 + find(pal, b"PLTE")[1]),
        "plte-length-4": replace_chunk(pal, b"PLTE", chunk(b"PLTE", b"\0\0\0\0")),
        "plte-after-idat": replace_chunk(pal, b"PLTE", b"")[:-12]
                           + pal[find(pal, b"PLTE")[0]:find(pal, b"PLTE")[0] + 12 + find(pal, b"PLTE")[1]] + iend,
        "plte-twice": pal[:find(pal, b"PLTE")[0]] + chunk(b"PLTE", b"\0\0\0") + pal[find(pal, b"PLTE")[0]:],
        "plte-in-rgb-too-long": rgb[:find(rgb, b"IDAT")[0]] + chunk(b"PLTE", b"\0" * 3 * 257) + rgb[find(rgb, b"IDAT")[0]:],
        "palette-index-beyond": replace_chunk(pal, b"PLTE", chunk(b"PLTE", b"\xff\xff\xff\0\0\0")),
        "trns-checksum": flip(pal, find(pal, b"tRNS")[0] + 8 + find(pal, b"tRNS")[1]),
        "trns-too-long": replace_chunk(pal, b"tRNS", chunk(b"tRNS", b"\0" * 200)),
        "trns-in-rgba": picture(16, 8, 6, 8, seed=3)[:33] + chunk(b"tRNS", b"\0" * 6) + picture(16, 8, 6, 8, seed=3)[33:],
        "trns-grey-length-1": head + chunk(b"tRNS", b"\0") + base[idat_at:],
        "trns-before-plte": pal[:33] + chunk(b"tRNS", b"\0") + replace_chunk(pal, b"tRNS", b"")[33:],
        "trns-after-idat": picture(16, 8, 0, 8, seed=7)[:-12] + chunk(b"tRNS", b"\0\0") + iend,
        "stored-blocks": idat_of(stored_stream),
    }
    return cases


def valid():
    files = {}
    for colour, depths in DEPTHS.items():
        for depth in depths:
            for interlace in (0, 1):
                for trns in ((False, True) if colour in (0, 2, 3) else (False,)):
                    for width, height in ((13, 11), (16, 8), (1, 1)):
                        name = f"c{colour}-d{depth}{'-adam7' if interlace else ''}{'-trns' if trns else ''}-{width}x{height}"
                        files[name] = picture(width, height, colour, depth, interlace,
                                              seed=width * 1000 + colour * 100 + depth + interlace, trns=trns)
    return files


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("damaged", "valid"):
        sys.exit(__doc__)
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, data in (damaged() if sys.argv[1] == "damaged" else valid()).items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
