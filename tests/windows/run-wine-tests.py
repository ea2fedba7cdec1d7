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
for the whole round.
"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import time
from pathlib import Path

linux_program, windows_program, data_dir, work_dir = (Path(a).resolve() for a in sys.argv[1:5])
repository = Path(__file__).resolve().parents[2]

BMP = data_dir / "bmp"
FONTS = data_dir / "fonts"

# ---- The cases ----
# Each case: a name, the arguments, the files it starts with (name in the
# folder -> source path or bytes), what standard input gets (a file of the
# folder), and an optional step that prepares the folder (both sides alike).


def case(name, args, files=None, stdin=None, prepare=None, png=False, stdin_by_cmd=False, path_form=False):
    """stdin_by_cmd: Windows's cmd opens the standard input file (a handle
    that Wine makes of a Linux one tells no file identity). path_form: the
    messages may differ in the separator of a path that the program joined
    (out\\name on Windows)."""
    return {"name": name, "args": args, "files": files or {}, "stdin": stdin, "prepare": prepare, "png": png,
            "stdin_by_cmd": stdin_by_cmd, "path_form": path_form}


def read_only(folder, name):
    path = folder / name
    path.chmod(stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)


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
        for dialect in ("pascal", "basic", "c"):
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

# The command line itself.
cases.append(case("help", ["--help"]))
cases.append(case("bitmap help", ["help", "bitmap"]))
cases.append(case("usage error", ["bitmap", "--screen", "--area", "in.bmp"]))
cases.append(case("unknown command", ["frobnicate"]))

# ---- Generated inputs ----


def generated(kind):
    """Bytes of a generated input, made with the Linux program."""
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
        (scratch / "in.txt").write_bytes(generated("array:area"))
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
    arguments = [*command, *c["args"]]
    stdin = (folder / c["stdin"]).open("rb") if c["stdin"] else subprocess.DEVNULL
    if c["stdin_by_cmd"] and command[0] == "wine":
        stdin.close()
        stdin = subprocess.DEVNULL
        arguments = ["wine", "cmd", "/c", " ".join([windows_path(command[1]), *c["args"], "<", c["stdin"]])]
    try:
        done = subprocess.run(arguments, cwd=folder, stdin=stdin, capture_output=True, env=environment, timeout=120)
    finally:
        if stdin != subprocess.DEVNULL:
            stdin.close()
    stderr = done.stderr.replace(b"\\", b"/") if c["path_form"] else done.stderr
    return {"status": done.returncode, "stdout": done.stdout, "stderr": stderr, "files": folder_state(folder)}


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
    # services that Wine starts with it hold no pipe of a case open.
    subprocess.run(["wineserver", "-p"], **quiet)  # fails harmlessly when one runs already
    subprocess.run(["wine", "cmd", "/c", "exit"], check=True, **quiet)
    try:
        with_png = windows_has_png()
        failures = []
        skipped = 0
        for number, c in enumerate(cases):
            if c["png"] and not with_png:
                skipped += 1
                continue
            results = []
            for side, command in (("linux", [str(linux_program)]), ("windows", ["wine", str(windows_program)])):
                folder = work_dir / "cases" / f"{number:03d}" / side
                prepare_folder(folder, c)
                results.append(run(command, folder, c))
            difference = first_difference(*results)
            if difference:
                failures.append(f"{c['name']} ({' '.join(c['args'])}): {difference}")
        compared = len(cases) - skipped
        alike = compared - len(failures)
        failures += windows_only_checks()
    finally:
        subprocess.run(["wineserver", "-k"], **quiet)
    for failure in failures:
        print("FAIL", failure)
    note = f", {skipped} PNG cases skipped: this korvex-convert.exe reads no PNG" if skipped else ""
    print(f"{alike} of {compared} command lines alike{note}; Ctrl+C, typeface and convert-all.bat checked "
          f"({time.monotonic() - started:.0f} s)")
    return 1 if failures else 0


# ---- What only the Windows program does ----


def windows_only_checks():
    failures = []
    folder = work_dir / "windows-only"
    # typeface is not part of the Windows build, and says so.
    prepare_folder(folder, case("typeface", []))
    done = subprocess.run(["wine", str(windows_program), "typeface", "x.ttf", "--size", "8"], cwd=folder,
                          capture_output=True, env=environment)
    if done.returncode != 1 or b"not part of this build" not in done.stderr:
        failures.append(f"typeface: status {done.returncode}, {done.stderr!r}")
    failures += check_interrupt()
    # convert-all.bat turns every picture of a folder into arrays.
    script = repository / "packaging" / "windows" / "convert-all.bat"
    if script.exists():
        failures += check_convert_all(script)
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


def check_convert_all(script):
    """convert-all.bat writes FOLDER\\arrays\\NAME.txt for every picture, as
    the Linux program converts it; a damaged picture makes its status 1 and
    stops no other."""
    failures = []
    folder = work_dir / "convert-all"
    pictures = {name: BMP / name for name in valid_bmps[:3]}
    pictures["Bild mit ä.bmp"] = BMP / valid_bmps[4]
    pictures["damaged.bmp"] = BMP / "bad_empty.bmp"
    prepare_folder(folder, case("convert-all", [], prepare=lambda d: (d / "Bilder").mkdir()))
    for name, source in pictures.items():
        shutil.copy(source, folder / "Bilder" / name)
    shutil.copy(script, folder / "convert-all.bat")
    shutil.copy(windows_program, folder / "korvex-convert.exe")
    done = subprocess.run(["wine", "cmd", "/c", "convert-all.bat", "Bilder", "c"], cwd=folder,
                          capture_output=True, env=environment)
    if done.returncode != 1:
        failures.append(f"convert-all.bat: status {done.returncode} for a folder with a damaged picture")
    for name in pictures:
        expected = subprocess.run([str(linux_program), "bitmap", "--area", "--dialect", "c", name],
                                  cwd=folder / "Bilder", capture_output=True)
        written = folder / "Bilder" / "arrays" / (Path(name).stem + ".txt")
        made = written.read_bytes() if written.exists() else None
        if made != (expected.stdout if expected.returncode == 0 else None):
            failures.append(f"convert-all.bat: {written.name} is not what the Linux program makes")
    return failures


if __name__ == "__main__":
    sys.exit(main())
