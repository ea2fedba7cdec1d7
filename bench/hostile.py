#!/usr/bin/env python3
"""Time and peak memory of korvex-convert on large and hostile input.

    bench/hostile.py build/bin/korvex-convert

Makes each input in a temporary folder (the same kinds as
tests/cli/tst_cli_hostile.cpp), runs korvex-convert on it under GNU time and
prints a Markdown table: input, exit status, first line of the message, wall
clock, processor time and maximum resident set size. Needs /usr/bin/time
(Debian's package time) and a POSIX system.
"""

import os
import struct
import subprocess
import sys
import tempfile

MB = 1024 * 1024


def font_head():
    return (b"\r\n//WARNING: This Font Require X-GLCD Lib.\r\n//         You can not use it with MikroE GLCD Lib.\r\n\r\n"
            b"//GLCD FontName : Big8x8\r\n//GLCD FontSize : 8 x 8\r\n\r\n"
            b"const unsigned short Big8x8[] = {\r\n")


def font_row(width, comment=b"// Code for char"):
    items = b"".join(b" 0x%X," % (0x10 + i * 0x11) for i in range(8))
    return b"        0x0%d," % width + items + b"  " + comment + b"\r\n"


def write_font(path, size):
    block = b"".join(font_row(w) for w in range(1, 9))
    with open(path, "wb") as f:
        f.write(font_head())
        written = len(font_head())
        while written < size:
            f.write(block)
            written += len(block)
        f.write(b"        };\r\n")


def bmp(width, height, bits, compression, pixels, pixel_offset=0):
    palette = (1 << bits) * 4 if bits <= 8 else 0
    offset = pixel_offset or 14 + 40 + palette
    head = b"BM" + struct.pack("<III", (offset + len(pixels)) & 0xFFFFFFFF, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835, 0, 0)
    table = b"".join(struct.pack("<I", 0 if i == 0 else 0xFFFFFF) for i in range(palette // 4))
    return head + info + table + pixels


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as d:
        def p(name):
            return os.path.join(d, name)

        def write(name, data):
            with open(p(name), "wb") as f:
                f.write(data)
            return p(name)

        cases = []
        write_font(p("huge.c"), 100 * MB)
        cases.append(("100 MB font source", ["font", "--output", p("out.c"), p("huge.c")], p("huge.c")))
        with open(p("text.c"), "wb") as f:
            block = bytearray(b"x" * MB)
            block[4000:4002] = b"\r\n"
            for _ in range(100):
                f.write(block)
        cases.append(("100 MB of text that is no font", ["font", "--output", p("out.c"), p("text.c")], p("text.c")))
        write("line.c", b"x" * (10 * MB))
        cases.append(("font: one line of 10 MB", ["font", "--output", p("out.c"), p("line.c")], p("line.c")))
        cases.append(("bitmap: one line of 10 MB", ["bitmap", "--screen", "--output", p("out.txt"), p("line.c")],
                      p("line.c")))
        with open(p("comment.c"), "wb") as f:
            f.write(font_head() + font_row(8) + font_row(8, b"// " + b"0x" * (5 * MB)) + b"        };\r\n")
        cases.append(("font: a row with a 10 MB comment", ["font", "--output", p("out.c"), p("comment.c")],
                      p("comment.c")))
        row4 = b"\0\0\0\0"
        for name, data, kind in [
            ("bitmap 2^31-1 x 2^31-1 at 24 bits, 58 bytes", bmp(2**31 - 1, 2**31 - 1, 24, 0, row4), "--screen"),
            ("bitmap top-down 2^31-1 rows at 32 bits", bmp(1, -(2**31 - 1), 32, 0, row4), "--screen"),
            ("bitmap height -2^31", bmp(8, -2**31, 1, 0, row4), "--icon"),
            ("bitmap pixels at offset 4 GiB - 1", bmp(8, 8, 1, 0, row4 * 8, 0xFFFFFFFF), "--area"),
            ("bitmap run-length coded, 2^31-1 x 2^31-1", bmp(2**31 - 1, 2**31 - 1, 8, 1, b"\0\1" * 8), "--screen"),
            ("bitmap 1,000,000 x 1 with all its pixels", bmp(1000000, 1, 1, 0, b"\xff" * 125000), "--area"),
            ("bitmap 240 x 1,000,000 with all its pixels (30 MB)", bmp(240, 1000000, 1, 0, b"\xff" * 32 * 1000000),
             "--area"),
        ]:
            cases.append((name, ["bitmap", kind, "--output", p("out.txt"), write("b.bmp", data)], p("b.bmp")))
            run_cases(program, cases)
            cases = []
        # Pictures far beyond any load's limits: 16000 x 16000 at 24 bits with
        # all its 768 MB written, and a 30000 x 30000 header over a sparse file
        # of the length it claims. Both are answered from their headers.
        with open(p("big.bmp"), "wb") as f:
            f.write(bmp(16000, 16000, 24, 0, b""))
            row = b"\xff" * 48000
            for _ in range(16000):
                f.write(row)
        cases.append(("bitmap 16000 x 16000 at 24 bits, written whole",
                      ["bitmap", "--icon", "--output", p("out.txt"), p("big.bmp")], p("big.bmp")))
        run_cases(program, cases)
        cases = []
        os.remove(p("big.bmp"))
        with open(p("sparse.bmp"), "wb") as f:
            f.write(bmp(30000, 30000, 24, 0, b""))
            f.truncate(54 + 90000 * 30000)
        cases.append(("bitmap 30000 x 30000 at 24 bits, sparse",
                      ["bitmap", "--area", "--output", p("out.txt"), p("sparse.bmp")], p("sparse.bmp")))
        run_cases(program, cases)
        cases = []
        os.remove(p("sparse.bmp"))
        os.mkdir(p("folder"))
        cases.append(("font: a folder", ["font", p("folder")], None))
        cases.append(("bitmap: a folder", ["bitmap", "--icon", p("folder")], None))
        cases.append(("bitmap: 80 MB of zeros from a pipe", ["bitmap", "--icon", "-"], None, 80 * MB))
        run_cases(program, cases)


header_printed = False


def run_cases(program, cases):
    global header_printed
    if not header_printed:
        print("| input | size | exit | message | wall clock | processor time | peak memory |")
        print("|---|---|---|---|---|---|---|")
        header_printed = True
    for case in cases:
        name, args, input_path = case[:3]
        piped = case[3] if len(case) > 3 else 0
        # GNU time's figures go into a folder of this run's own.
        with tempfile.TemporaryDirectory() as t:
            stats = os.path.join(t, "time.txt")
            r = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", "-o", stats, program] + args,
                               input=b"\0" * piped if piped else None,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            with open(stats) as f:
                wall, user, system, rss = f.read().split()[-4:]
        size = os.path.getsize(input_path) if input_path else piped
        message = r.stderr.decode("utf-8", "replace").splitlines()[0] if r.stderr else ""
        size_text = f"{size / MB:.1f} MB" if size >= MB else (f"{size} bytes" if input_path else "-")
        print(f"| {name} | {size_text} | {r.returncode} | {message} | {float(wall):.2f} s "
              f"| {float(user) + float(system):.2f} s | {int(rss) / 1024:.1f} MB |", flush=True)


if __name__ == "__main__":
    main()
