#!/usr/bin/env python3
"""korvex-convert.exe under Wine against the Linux build's korvex-convert.

Every case of the table below runs twice, in two fresh folders that hold the
same files: once with the Linux program, once with the Windows program under
Wine. Standard output, standard error, the exit status and every file left in
the folder must be the same, byte for byte. Paths in the command lines are
relative, so that messages that name a file name it alike on both systems.

    tests/windows/run-wine-tests.py LINUX_PROGRAM WINDOWS_PROGRAM DATA_DIR WORK_DIR

DATA_DIR is the folder of the test data (bmp/ and fonts/ in it). Wine runs
in WORK_DIR/wineprefix, made once (wineboot) and kept, with one wineserver
for the whole round. Cases run side by side, as many at once as the machine
has cores (KORVEX_WINE_JOBS sets another number).

A run that Wine itself breaks off ("wine client error", the wineserver's
pipe reset under a loaded machine) says nothing about the program: it is run
again, in a fresh folder, up to twice, and counted as a failure only if
every try breaks so.
"""

import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

linux_program, windows_program, data_dir, work_dir = (Path(a).resolve() for a in sys.argv[1:5])
repository = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(repository / "tests" / "support"))
from make_ttc import ttc_of  # noqa: E402

BMP = data_dir / "bmp"
FONTS = data_dir / "fonts"

# ---- The cases ----
# Each case: a name, the arguments, the files it starts with (name in the
# folder -> source path or bytes), what standard input gets (a file of the
# folder), and an optional step that prepares the folder (both sides alike).


def case(name, args, files=None, stdin=None, prepare=None, png=False, stdin_by_cmd=False, path_form=False,
         windows_args=None, windows_cmd=None):
    """stdin_by_cmd: Windows's cmd opens the standard input file (a handle
    that Wine makes of a Linux one tells no file identity). path_form: the
    messages may differ in the separator of a path that the program joined
    (out\\name on Windows). windows_args: what the Windows program gets
    where a Unix shell would have expanded wildcards into args;
    windows_cmd: the arguments as typed in cmd, which runs the program."""
    return {"name": name, "args": args, "files": files or {}, "stdin": stdin, "prepare": prepare, "png": png,
            "stdin_by_cmd": stdin_by_cmd, "path_form": path_form, "windows_args": windows_args,
            "windows_cmd": windows_cmd}


def read_only(folder, name):
    path = folder / name
    path.chmod(stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)




def program_dialects(program):
    """The --dialect values as the program's own usage names them
    ("[--dialect pascal|basic|c]"), so that a new dialect is tested here by
    itself."""
    usage = subprocess.run([str(program), "bitmap", "--help"], capture_output=True, text=True, check=True).stdout
    found = re.search(r"\[--dialect ([^\]]+)\]", usage)
    if not found:
        sys.exit(f"{program} bitmap --help names no --dialect values")
    return found.group(1).split("|")


dialects = program_dialects(linux_program)
cases = []

# Fonts: every font source at two offsets.
font_sources = sorted(p for p in FONTS.iterdir() if p.suffix in (".c", ".h", ".cpp", ".txt", ".pas", ".bas"))
for font in font_sources:
    for offset in ("32", "65"):
        cases.append(case(f"font {font.name} offset {offset}", ["font", "--offset", offset, "in.c"], {"in.c": font}))

# Pictures: every kind, normal and packed, each dialect, on valid pictures.
valid_bmps = ["size_128x64_shapes_1bpp.bmp", "pal4_12colours_128x24.bmp", "fmt32_birgb_alpha_40x16.bmp",
              "rle8_128x64.bmp", "hdr12_1bpp_white_first_nearwhite_24x8.bmp"]
for picture in valid_bmps:
    for kind in ("--screen", "--area", "--icon"):
        for dialect in dialects:
            for packed in ([], ["--packed"]):
                cases.append(case(f"bitmap {picture} {kind} {dialect} {' '.join(packed)}",
                                  ["bitmap", kind, "--dialect", dialect, *packed, "in.bmp"], {"in.bmp": BMP / picture}))
# Grey pictures reduced.
cases.append(case("bitmap threshold", ["bitmap", "--area", "--threshold", "128", "in.bmp"],
                  {"in.bmp": BMP / "size_100x64_greyramp_8bpp.bmp"}))
cases.append(case("bitmap dither", ["bitmap", "--area", "--dither", "atkinson", "in.bmp"],
                  {"in.bmp": BMP / "size_100x64_greyramp_8bpp.bmp"}))

# Damaged and refused pictures.
for picture in sorted(p.name for p in BMP.iterdir() if p.name.startswith(("bad_", "absurd_"))):
    cases.append(case(f"bitmap damaged {picture}", ["bitmap", "--area", "in.bmp"], {"in.bmp": BMP / picture}))
cases.append(case("bitmap too big for an icon", ["bitmap", "--icon", "in.bmp"], {"in.bmp": BMP / "rle8_300x60.bmp"}))
cases.append(case("bitmap missing file", ["bitmap", "--screen", "none.bmp"]))
cases.append(case("bitmap a folder", ["bitmap", "--screen", "sub"], prepare=lambda d: (d / "sub").mkdir()))

# PNG: made from a .bmp by the Linux build's show; a copy with one byte of
# its pixel data changed.
for kind in ("--screen", "--area", "--icon"):
    cases.append(case(f"bitmap png {kind}", ["bitmap", kind, "in.png"], {"in.png": "png:valid"}, png=True))
cases.append(case("bitmap png damaged", ["bitmap", "--area", "in.png"], {"in.png": "png:damaged"}, png=True))
cases.append(case("show to png", ["show", "--output", "out.png", "in.txt"], {"in.txt": "array:area"}, png=True))

# show: arrays and font tables on the terminal and into PBM.
cases.append(case("show array on the terminal", ["show", "in.txt"], {"in.txt": "array:area"}))
cases.append(case("show packed array", ["show", "in.txt"], {"in.txt": "array:packed"}))
cases.append(case("show font table", ["show", "in.txt"], {"in.txt": "table:font"}))
cases.append(case("show into pbm, scaled", ["show", "--output", "out.pbm", "--scale", "2", "in.txt"],
                  {"in.txt": "array:area"}))

# Standard input and output.
cases.append(case("font from standard input", ["font", "-"], {"in.c": font_sources[0]}, stdin="in.c"))
cases.append(case("bitmap from standard input", ["bitmap", "--screen", "--output", "-", "-"],
                  {"in.bmp": BMP / valid_bmps[0]}, stdin="in.bmp"))
cases.append(case("show from standard input", ["show", "-"], {"in.txt": "array:area"}, stdin="in.txt"))

# Names outside ASCII, as arguments and as files.
cases.append(case("non-ASCII input and output", ["font", "Schrift_ä.c", "--output", "Tabelle_ö€.txt"],
                  {"Schrift_ä.c": font_sources[0]}))
cases.append(case("non-ASCII names into a folder", ["bitmap", "--icon", "--output-dir", "Ausgabe_ß", "Bild_é.bmp"],
                  {"Bild_é.bmp": BMP / valid_bmps[4]}, prepare=lambda d: (d / "Ausgabe_ß").mkdir()))
cases.append(case("non-ASCII array name", ["bitmap", "--area", "--name", "Größe", "in.bmp"],
                  {"in.bmp": BMP / valid_bmps[4]}))

# What is never written over, and what is replaced.
cases.append(case("output onto its own input", ["font", "in.c", "--output", "in.c"], {"in.c": font_sources[0]}))
cases.append(case("output onto its input, other spelling", ["font", "in.c", "--output", "./sub/../in.c"],
                  {"in.c": font_sources[0]}, prepare=lambda d: (d / "sub").mkdir()))
cases.append(case("output onto standard input's file", ["font", "-", "--output", "in.c"], {"in.c": font_sources[0]},
                  stdin="in.c", stdin_by_cmd=True))
cases.append(case("existing output replaced", ["font", "in.c", "--output", "out.txt"],
                  {"in.c": font_sources[0], "out.txt": b"old content\r\n"}))
cases.append(case("read-only output", ["font", "in.c", "--output", "out.txt"],
                  {"in.c": font_sources[0], "out.txt": b"old content\r\n"}, prepare=lambda d: read_only(d, "out.txt")))
cases.append(case("output into a missing folder", ["font", "in.c", "--output", "none/out.txt"],
                  {"in.c": font_sources[0]}))

# Batches into a folder.
batch_inputs = {f"p{i}.bmp": BMP / name for i, name in enumerate(valid_bmps)}
cases.append(case("batch into a folder", ["bitmap", "--area", "--output-dir", "out", *batch_inputs],
                  batch_inputs, prepare=lambda d: (d / "out").mkdir()))
cases.append(case("batch with a damaged file", ["bitmap", "--area", "--output-dir", "out", "a.bmp", "b.bmp"],
                  {"a.bmp": BMP / valid_bmps[0], "b.bmp": BMP / "bad_empty.bmp"},
                  prepare=lambda d: (d / "out").mkdir()))
cases.append(case("batch onto an input", ["font", "--output-dir", ".", "a.c", "a.txt"],
                  {"a.c": font_sources[0], "a.txt": font_sources[1]}, path_form=True))
cases.append(case("batch, names clash", ["font", "--output-dir", "out", "x/a.c", "y/a.c"],
                  {"x/a.c": font_sources[0], "y/a.c": font_sources[1]}, path_form=True,
                  prepare=lambda d: (d / "out").mkdir()))
cases.append(case("fonts into a folder", ["font", "--output-dir", "out", *[f"f{i}.c" for i in range(3)]],
                  {f"f{i}.c": font_sources[i] for i in range(3)}, prepare=lambda d: (d / "out").mkdir()))

# Wildcards: cmd does not expand them, the Windows program does, in its FILEs
# only; the Linux program gets the names as a Unix shell expands them.
wild_bmp = BMP / valid_bmps[4]
cases.append(case("wildcards: matches, in code-unit order, hidden left out",
                  ["bitmap", "--icon", "--output-dir", "out", "B.bmp", "a.bmp", "c.bmp"],
                  {"a.bmp": wild_bmp, "c.bmp": BMP / valid_bmps[0], "B.bmp": wild_bmp, ".hidden.bmp": wild_bmp,
                   "d.png": wild_bmp},
                  prepare=lambda d: (d / "out").mkdir(),
                  windows_args=["bitmap", "--icon", "--output-dir", "out", "*.bmp"]))
cases.append(case("wildcards: question mark in a folder's files", ["bitmap", "--area", "--output-dir", "out",
                                                                   "pics/p1.bmp", "pics/p2.bmp", "a.bmp"],
                  {"pics/p1.bmp": wild_bmp, "pics/p2.bmp": BMP / valid_bmps[0], "pics/p10.bmp": wild_bmp,
                   "a.bmp": wild_bmp},
                  prepare=lambda d: (d / "out").mkdir(),
                  windows_args=["bitmap", "--area", "--output-dir", "out", "pics/p?.bmp", "a.bmp"]))
cases.append(case("wildcards: no match stays as given", ["bitmap", "--area", "*.gif"], {"a.bmp": wild_bmp}))
cases.append(case("wildcards: one of two matches nothing", ["bitmap", "--area", "--output-dir", "out", "a.bmp",
                                                            "*.gif"],
                  {"a.bmp": wild_bmp}, prepare=lambda d: (d / "out").mkdir(),
                  windows_args=["bitmap", "--area", "--output-dir", "out", "*.bmp", "*.gif"]))
cases.append(case("wildcards: a matching folder is left out", ["bitmap", "--area", "a.bmp"], {"a.bmp": wild_bmp},
                  prepare=lambda d: (d / "sub.bmp").mkdir(), windows_args=["bitmap", "--area", "*.bmp"]))
cases.append(case("wildcards: never in an option's value", ["show", "--text", "*.txt", "--text=?.txt", "in.txt"],
                  {"in.txt": "table:font", "a.txt": b"x"}))
cases.append(case("wildcards: x.bmpx is no *.bmp (its short name is)", ["bitmap", "--area", "y.bmp"],
                  {"x.bmpx": wild_bmp, "y.bmp": wild_bmp}, windows_args=["bitmap", "--area", "*.bmp"]))
cases.append(case("wildcards: quoted in cmd, a folder with a space",
                  ["font", "--output-dir", "out", "my fonts/a.c", "my fonts/b.c"],
                  {"my fonts/a.c": font_sources[0], "my fonts/b.c": font_sources[1]}, path_form=True,
                  prepare=lambda d: (d / "out").mkdir(), windows_cmd='font --output-dir out "my fonts\\*.c"'))

# The command line itself.
# typeface: the fonts the Linux typeface tests draw and two Windows .fon
# fonts of Wine's own (Debian's font packages, scripts/packages.sh), at four sizes, three code pages, fixed and variable
# width; a bitmap font's sizes that it lacks give the same refusal. The
# helper korvex-convert-typeface.exe draws them with the FreeType built from
# Debian's source package, the Linux program with Debian's libfreetype.
def woff_of(sfnt):
    """The TrueType font as WOFF 1.0, its tables stored uncompressed: FreeType
    reads it (through its TrueType driver), typeface must refuse it."""
    flavor, count = struct.unpack(">IH", sfnt[:6])
    tables = [struct.unpack(">4sIII", sfnt[12 + 16 * i:28 + 16 * i]) for i in range(count)]
    offset = 44 + 20 * count
    directory, body, sfnt_size = b"", b"", 12 + 16 * count
    for tag, checksum, start, length in tables:
        padding = b"\0" * (-length % 4)
        directory += struct.pack(">4sIIII", tag, offset, length, length, checksum)
        body += sfnt[start:start + length] + padding
        offset += length + len(padding)
        sfnt_size += length + len(padding)
    header = struct.pack(">4sIIHHIHHIIIII", b"wOFF", flavor, 44 + len(directory) + len(body), count, 0, sfnt_size,
                         1, 0, 0, 0, 0, 0, 0)
    return header + directory + body


typeface_fonts = [Path(p) for p in (
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf",
    "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf",
    "/usr/share/fonts/X11/misc/6x10-ISO8859-1.pcf.gz",
    "/usr/share/fonts/X11/misc/5x8-ISO8859-1.pcf.gz",
    "/usr/share/wine/fonts/vgasys.fon",  # fonts-wine: 16 pixels
    "/usr/share/wine/fonts/coure.fon",  # 13 pixels
) if Path(p).exists()]
for font in typeface_fonts:
    name = "in" + "".join(font.suffixes)
    for size in ("8", "10", "12", "16"):
        for page in ("1250", "1251", "1252"):
            for width in ("--fixed", "--variable"):
                cases.append(case(f"typeface {font.name} {size} {page} {width}",
                                  ["typeface", name, "--size", size, "--range", "32-255", "--code-page", page, width],
                                  {name: font}))
    cases.append(case(f"typeface {font.name} sizes", ["typeface", name, "--list-sizes"], {name: font}))
    if font.name == "coure.fon":
        cases.append(case("typeface coure.fon 13", ["typeface", name, "--size", "13", "--range", "32-255"],
                          {name: font}))
if typeface_fonts:
    sans = typeface_fonts[0]
    cases.append(case("typeface grey with a threshold, C, named, into a file",
                      ["typeface", "in.ttf", "--size", "14", "--threshold", "100", "--dialect", "c", "--name", "Größe",
                       "--output", "out.c"], {"in.ttf": sans}))
    cases.append(case("typeface unicode, pascal, quiet", ["typeface", "in.ttf", "--size", "12", "--range", "65-90",
                      "--code-page", "unicode", "--dialect", "pascal", "--quiet"], {"in.ttf": sans}))
    cases.append(case("typeface latin-1, basic", ["typeface", "in.ttf", "--size", "11", "--code-page", "latin-1",
                      "--range", "32-255", "--dialect", "basic"], {"in.ttf": sans}))
    cases.append(case("typeface from standard input", ["typeface", "-", "--size", "9"], {"in.ttf": sans},
                      stdin="in.ttf"))
    cases.append(case("typeface non-ASCII font name", ["typeface", "Schrift_äß€.ttf", "--size", "10",
                      "--output", "Tabelle_ö.c"], {"Schrift_äß€.ttf": sans}))
    cases.append(case("typeface font in a folder with a space", ["typeface", "My Fonts/a b.ttf", "--size", "10"],
                      {"My Fonts/a b.ttf": sans}))
    # A TrueType collection of the first two TrueType fonts: its first face.
    pair = [f for f in typeface_fonts if f.suffix == ".ttf"][:2]
    cases.append(case("typeface first face of a .ttc", ["typeface", "in.ttc", "--size", "12"],
                      {"in.ttc": ttc_of([f.read_bytes() for f in pair])}))
    # Damaged fonts and fonts of other kinds: the same refusal everywhere.
    sans_bytes = sans.read_bytes()
    cases.append(case("typeface cut short", ["typeface", "cut.ttf", "--size", "8"], {"cut.ttf": sans_bytes[:200]}))
    cases.append(case("typeface cut in its glyphs", ["typeface", "cut.ttf", "--size", "8"],
                      {"cut.ttf": sans_bytes[:len(sans_bytes) // 2]}))
cases.append(case("typeface garbage named .ttf", ["typeface", "junk.ttf", "--size", "8"],
                  {"junk.ttf": bytes(range(256)) * 8}))
cases.append(case("typeface a font without glyphs", ["typeface", "empty.bdf", "--size", "8"],
                  {"empty.bdf": b"STARTFONT 2.1\nFONT -x-empty-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
                                b"SIZE 8 75 75\nFONTBOUNDINGBOX 6 8 0 -2\nSTARTPROPERTIES 2\nFONT_ASCENT 6\n"
                                b"FONT_DESCENT 2\nENDPROPERTIES\nCHARS 0\nENDFONT\n"}))
if typeface_fonts:
    cases.append(case("typeface a WOFF font", ["typeface", "in.woff", "--size", "8"],
                      {"in.woff": woff_of(typeface_fonts[0].read_bytes())}))
cases.append(case("typeface a Type 1 font", ["typeface", "tiny.pfa", "--size", "8"],
                  {"tiny.pfa": data_dir / "typeface" / "tiny-type1.pfa"}))
cases.append(case("typeface missing font", ["typeface", "none.ttf", "--size", "8"]))
cases.append(case("typeface usage error", ["typeface", "x.ttf"]))
cases.append(case("typeface help", ["help", "typeface"]))
# Every build draws with the same FreeType.
cases.append(case("typeface FreeType version", ["typeface", "--version"]))

cases.append(case("help", ["--help"]))
cases.append(case("bitmap help", ["help", "bitmap"]))
cases.append(case("usage error", ["bitmap", "--screen", "--area", "in.bmp"]))
cases.append(case("unknown command", ["frobnicate"]))

# KORVEX_WINE_CASES=WORD runs only the cases whose name holds WORD (while
# working on one command); the checks of the Windows program alone still run.
if os.environ.get("KORVEX_WINE_CASES"):
    cases = [c for c in cases if os.environ["KORVEX_WINE_CASES"] in c["name"]]


# ---- Generated inputs ----


_generated = {}
_generating = threading.Lock()


def generated(kind):
    """Bytes of a generated input, made with the Linux program once a round."""
    with _generating:
        if kind not in _generated:
            _generated[kind] = make_generated(kind)
        return _generated[kind]


def make_generated(kind):
    scratch = work_dir / "generated"
    scratch.mkdir(exist_ok=True)
    source = BMP / valid_bmps[0]
    run_linux = lambda args: subprocess.run([str(linux_program), *args], cwd=scratch, capture_output=True, check=True)
    if kind in ("array:area", "array:packed"):
        extra = ["--packed"] if kind == "array:packed" else []
        return run_linux(["bitmap", "--area", *extra, str(source)]).stdout
    if kind == "table:font":
        return run_linux(["font", str(font_sources[0])]).stdout
    if kind.startswith("png:"):
        (scratch / "in.txt").write_bytes(make_generated("array:area"))
        run_linux(["show", "--output", "pic.png", "in.txt"])
        png = bytearray((scratch / "pic.png").read_bytes())
        if kind == "png:damaged":
            png[60] ^= 0x55  # inside the pixel data (IDAT)
        return bytes(png)
    raise ValueError(kind)


# ---- Running ----

environment = dict(os.environ, LANG="C.UTF-8", WINEDEBUG="-all", COLUMNS="80",
                   WINEPREFIX=str(work_dir / "wineprefix"), WINEDLLOVERRIDES="mscoree,mshtml=")


def prepare_folder(folder, c):
    if folder.exists():
        for p in folder.rglob("*"):
            p.chmod(0o755 if p.is_dir() else 0o644)
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for name, source in c["files"].items():
        if isinstance(source, bytes):
            data = source
        elif isinstance(source, str):
            data = generated(source)
        else:
            data = source.read_bytes()
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    if c["prepare"]:
        c["prepare"](folder)


def folder_state(folder):
    return {str(p.relative_to(folder)): (p.read_bytes() if p.is_file() else "folder")
            for p in sorted(folder.rglob("*"))}


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run(command, folder, c):
    on_windows = command[0] == "wine"
    arguments = [*command, *(c["windows_args"] if on_windows and c["windows_args"] else c["args"])]
    stdin = (folder / c["stdin"]).open("rb") if c["stdin"] else subprocess.DEVNULL
    if c["stdin_by_cmd"] and on_windows:
        stdin.close()
        stdin = subprocess.DEVNULL
        arguments = ["wine", "cmd", "/c", " ".join([windows_path(command[1]), *c["args"], "<", c["stdin"]])]
    if c["windows_cmd"] and on_windows:
        # As the line of a batch file, which cmd reads as typed (an argument
        # of "cmd /c" would reach it with its quotes escaped).
        script = folder.parent / "typed.bat"
        script.write_bytes(f"@echo off\r\n{windows_path(command[1])} {c['windows_cmd']}\r\n".encode())
        arguments = ["wine", "cmd", "/c", windows_path(script)]
    try:
        done = subprocess.run(arguments, cwd=folder, stdin=stdin, capture_output=True, env=environment, timeout=120)
    finally:
        if stdin != subprocess.DEVNULL:
            stdin.close()
    stderr = done.stderr.replace(b"\\", b"/") if c["path_form"] else done.stderr
    return {"status": done.returncode, "stdout": done.stdout, "stderr": stderr, "files": folder_state(folder)}


# What Wine writes when the run broke down around the program, not in it.
WINE_BREAKDOWN = (b"wine client error", b"wine: could not", b"wine: failed", b"wineserver")


def broken_by_wine(result):
    return any(mark in result["stderr"] for mark in WINE_BREAKDOWN)


def run_side(command, folder, c):
    """Runs one side of a case in a fresh folder; a Windows run that Wine
    broke off is run again, up to twice."""
    for _ in range(3):
        prepare_folder(folder, c)
        result = run(command, folder, c)
        if command[0] != "wine" or not broken_by_wine(result):
            break
    return result


def windows_has_png():
    folder = work_dir / "probe"
    c = case("probe", ["bitmap", "--area", "in.png"], {"in.png": "png:valid"})
    prepare_folder(folder, c)
    return run(["wine", str(windows_program)], folder, c)["status"] == 0


def first_difference(a, b):
    for key in ("status", "stdout", "stderr"):
        if a[key] != b[key]:
            return f"{key}: Linux {a[key]!r:.300} / Windows {b[key]!r:.300}"
    if a["files"] != b["files"]:
        for name in sorted(set(a["files"]) | set(b["files"])):
            if a["files"].get(name) != b["files"].get(name):
                return f"file {name}: Linux {a['files'].get(name)!r:.200} / Windows {b['files'].get(name)!r:.200}"
    return None


def main():
    started = time.monotonic()
    work_dir.mkdir(parents=True, exist_ok=True)
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "env": environment}
    if not (work_dir / "wineprefix" / "system.reg").exists():
        subprocess.run(["wineboot", "-i"], check=True, **quiet)
    # One wineserver for the whole round, so that each start is quick; the
    # services that Wine starts with it hold no pipe of a case open. A server
    # that runs already (wineboot's, or one that an earlier round left) would
    # make "wineserver -p" fail and go on without persisting: every few
    # seconds a new one would start and boot the prefix's services again, and
    # a program that reached a server as it ended died with "wine client
    # error". So the running one is let end first.
    try:
        subprocess.run(["wineserver", "-w"], timeout=60, **quiet)
    except subprocess.TimeoutExpired:  # a persistent one
        subprocess.run(["wineserver", "-k"], **quiet)
        subprocess.run(["wineserver", "-w"], timeout=60, **quiet)
    subprocess.run(["wineserver", "-p"], check=True, **quiet)
    subprocess.run(["wine", "cmd", "/c", "exit"], check=True, **quiet)
    try:
        with_png = windows_has_png()

        def compare(number, c):
            results = []
            for side, command in (("linux", [str(linux_program)]), ("windows", ["wine", str(windows_program)])):
                folder = work_dir / "cases" / f"{number:03d}" / side
                results.append(run_side(command, folder, c))
            difference = first_difference(*results)
            return f"{c['name']} ({' '.join(c['args'])}): {difference}" if difference else None

        taken = [(number, c) for number, c in enumerate(cases) if with_png or not c["png"]]
        skipped = len(cases) - len(taken)
        jobs = int(os.environ.get("KORVEX_WINE_JOBS", os.cpu_count() or 1))
        with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            outcomes = list(pool.map(lambda numbered: compare(*numbered), taken))
        failures = [outcome for outcome in outcomes if outcome]
        compared = len(cases) - skipped
        alike = compared - len(failures)
        failures += windows_only_checks()
    finally:
        subprocess.run(["wineserver", "-k"], **quiet)
    for failure in failures:
        print("FAIL", failure)
    note = f", {skipped} PNG cases skipped: this korvex-convert.exe reads no PNG" if skipped else ""
    print(f"{alike} of {compared} command lines alike{note}; Ctrl+C, typeface paths and convert-all.bat checked "
          f"({time.monotonic() - started:.0f} s)")
    return 1 if failures else 0


# ---- What only the Windows program does ----


def windows_only_checks():
    failures = []
    folder = work_dir / "windows-only"
    failures += check_typeface_paths()
    failures += check_interrupt()
    # convert-all.bat turns every picture of a folder into arrays.
    script = repository / "packaging" / "windows" / "convert-all.bat"
    if script.exists():
        failures += check_convert_all(script)
    return failures


def check_typeface_paths():
    """typeface with Windows paths: a drive letter and backslashes, and a font
    in the Windows fonts folder (the Wine prefix's C:\\windows\\Fonts); the
    table equals the Linux program's for the same font."""
    failures = []
    if not typeface_fonts:
        return ["typeface: none of the fonts of the typeface tests is installed"]
    font = typeface_fonts[0]
    expected = subprocess.run([str(linux_program), "typeface", str(font), "--size", "12"], capture_output=True)
    fonts_folder = work_dir / "wineprefix" / "drive_c" / "windows" / "Fonts"
    fonts_folder.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(font, fonts_folder / "KorvexTest.ttf")
    folder = work_dir / "windows-only"
    prepare_folder(folder, case("typeface paths", []))
    for path in (windows_path(font), "C:\\windows\\Fonts\\KorvexTest.ttf", "c:/windows/fonts/korvextest.ttf"):
        done = subprocess.run(["wine", str(windows_program), "typeface", path, "--size", "12"], cwd=folder,
                              capture_output=True, env=environment)
        message = expected.stderr.replace(str(font).encode(), path.encode())
        if (done.returncode, done.stdout, done.stderr) != (expected.returncode, expected.stdout, message):
            failures.append(f"typeface {path}: status {done.returncode}, {done.stderr!r:.300}")
    return failures


def check_interrupt():
    """Ctrl+C (Wine hands SIGINT to the console's handlers) in the middle of
    a batch: status 130 and no temporary file left in the output folder."""
    folder = work_dir / "interrupt"
    prepare_folder(folder, case("interrupt", [], prepare=lambda d: (d / "out").mkdir()))
    names = [f"p{i}.bmp" for i in range(1000)]
    for name in names:
        shutil.copy(BMP / valid_bmps[0], folder / name)
    program = subprocess.Popen(["wine", str(windows_program), "bitmap", "--area", "--output-dir", "out", *names],
                               cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
    deadline = time.monotonic() + 60
    while program.poll() is None and not any((folder / "out").glob(".kvx*")) and time.monotonic() < deadline:
        time.sleep(0.005)
    program.send_signal(signal.SIGINT)
    status = program.wait(timeout=60)
    left = list((folder / "out").glob(".kvx*"))
    if status == 0:
        print("note: the batch ended before the interrupt; nothing checked")
        return []
    return [] if status == 130 and not left else [f"interrupt: status {status}, {len(left)} temporary files left"]


def run_convert_all(script, name, pictures):
    """Runs convert-all.bat on a folder Bilder\\ that holds pictures (name
    -> source path or generated input), as a user does; gives the folder
    and what cmd gave back."""
    folder = work_dir / "convert-all" / name
    prepare_folder(folder, case("convert-all", [], prepare=lambda d: (d / "Bilder").mkdir()))
    for picture, source in pictures.items():
        data = generated(source) if isinstance(source, str) else source.read_bytes()
        (folder / "Bilder" / picture).write_bytes(data)
    shutil.copy(script, folder / "convert-all.bat")
    shutil.copy(windows_program, folder / "korvex-convert.exe")
    done = subprocess.run(["wine", "cmd", "/c", "convert-all.bat", "Bilder", "c"], cwd=folder,
                          capture_output=True, env=environment)
    return folder / "Bilder", done


def check_convert_all(script):
    """convert-all.bat writes FOLDER\\arrays\\NAME.txt for every picture, as
    the Linux program converts it, in one call: a damaged picture makes its
    status 1 and stops no other; a.bmp and a.png, which would both write
    a.txt, are refused (status 2) and nothing is written."""
    failures = []
    pictures = {name: BMP / name for name in valid_bmps[:3]}
    pictures["Bild mit ä.bmp"] = BMP / valid_bmps[4]
    pictures["damaged.bmp"] = BMP / "bad_empty.bmp"
    pictures["Grafik.png"] = "png:valid"
    folder, done = run_convert_all(script, "mixed", pictures)
    if done.returncode != 1:
        failures.append(f"convert-all.bat: status {done.returncode} for a folder with a damaged picture")
    for name in pictures:
        expected = subprocess.run([str(linux_program), "bitmap", "--area", "--dialect", "c", name],
                                  cwd=folder, capture_output=True)
        written = folder / "arrays" / (Path(name).stem + ".txt")
        made = written.read_bytes() if written.exists() else None
        if made != (expected.stdout if expected.returncode == 0 else None):
            failures.append(f"convert-all.bat: {written.name} is not what the Linux program makes")

    folder, done = run_convert_all(script, "clash", {"a.bmp": BMP / valid_bmps[0], "a.png": "png:valid",
                                                     "b.bmp": BMP / valid_bmps[1]})
    if (done.returncode != 2 or b"'a.bmp' and 'a.png' would both be written to" not in done.stderr
            or any((folder / "arrays").iterdir())):
        failures.append(f"convert-all.bat, a.bmp and a.png: status {done.returncode}, {done.stderr!r:.300}, "
                        f"{sorted(p.name for p in (folder / 'arrays').iterdir())}")

    # Only PNG pictures, beside a name that *.bmp matches by its short name.
    folder, done = run_convert_all(script, "png only", {"only.png": "png:valid", "x.bmpx": BMP / valid_bmps[0]})
    made = sorted(p.name for p in (folder / "arrays").iterdir()) if (folder / "arrays").exists() else None
    if done.returncode != 0 or made != ["only.txt"]:
        failures.append(f"convert-all.bat, PNG only: status {done.returncode}, {done.stderr!r:.300}, {made}")
    return failures


if __name__ == "__main__":
    sys.exit(main())
