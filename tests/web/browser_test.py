#!/usr/bin/python3
"""The page end to end in Debian's chromium, headless, through chromedriver.

Served from 127.0.0.1 and opened from file://, the page opens a bitmap, a PNG
(when the data folder holds one) and a font source through its file
choosers, and a bitmap dropped on the picture pane; its text is compared with korvex-convert's bytes as kind, dialect,
invert and threshold change; the preview canvas must be the 1-bit picture;
Copy must put the text on the clipboard, Download save the named file; a
refused file must show its message and reason; and no request may leave the
page's own files. Prints the speed figures of docs/performance.md.

  tests/web/browser_test.py SITE_DIR KORVEX_CONVERT DATA_DIR [--screenshots DIR]
"""
import argparse
import base64
import functools
import gzip
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1200,1000"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL", what, flush=True)


def run_convert(program, *args, cwd=None):
    """korvex-convert's output and lines of messages; run in cwd with a file's
    bare name, a refusal names the file as the page does."""
    run = subprocess.run([os.path.abspath(program), *args], capture_output=True, check=False, cwd=cwd)
    return run.stdout, run.stderr.decode("utf-8").rstrip("\n").split("\n")


def page_text(data):
    """The output as the page shows it in a text area (CR LF becomes LF)."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def start_browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument(f"--user-data-dir={profile}")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    options.add_experimental_option("prefs", {"download.default_directory": str(downloads),
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    driver.execute_cdp_cmd("Network.enable", {})
    return driver


def wait_ready(driver):
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.classList.contains('ready')"))


def requested_urls(driver):
    import json
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


CANVAS_BITS = """
const canvas = document.getElementById(arguments[0]);
const zoom = arguments[1];
const w = canvas.width / zoom, h = canvas.height / zoom;
if (w === 0) return {width: 0, height: 0, bits: ''};
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let bits = '', crisp = true;
for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
  const at = ((y * zoom) * canvas.width + x * zoom) * 4;
  const v = data[at];
  for (let dy = 0; dy < zoom; ++dy) for (let dx = 0; dx < zoom; ++dx) {
    const p = (((y * zoom + dy) * canvas.width) + x * zoom + dx) * 4;
    if (data[p] !== v || (v !== 0 && v !== 255)) crisp = false;
  }
  bits += v === 0 ? '1' : '0';
}
return {width: w, height: h, bits: bits, crisp: crisp};
"""


def pbm_bits(pbm):
    fields = pbm.split(maxsplit=3)
    width, height, data = int(fields[1]), int(fields[2]), fields[3]
    stride = (width + 7) // 8
    bits = "".join("1" if data[y * stride + x // 8] & (0x80 >> (x % 8)) else "0"
                   for y in range(height) for x in range(width))
    return width, height, bits


def check_canvas(driver, canvas_id, zoom, program, array_text, what):
    with tempfile.TemporaryDirectory() as scratch:
        source = Path(scratch, "text.txt")
        source.write_bytes(array_text)
        target = Path(scratch, "shown.pbm")
        run_convert(program, "show", "--output", str(target), str(source))
        expected = pbm_bits(target.read_bytes())
    shown = driver.execute_script(CANVAS_BITS, canvas_id, zoom)
    check((shown["width"], shown["height"], shown["bits"]) == expected, f"{what}: the canvas is the 1-bit picture")
    check(shown["crisp"], f"{what}: every pixel a crisp {zoom} x {zoom} square")


def value_of(driver, element_id):
    return driver.execute_script("return document.getElementById(arguments[0]).value", element_id)


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def type_into(driver, values):
    """Types each value into the field of its id, over what it held."""
    for element_id, value in values.items():
        field = driver.find_element(By.ID, element_id)
        field.clear()
        field.send_keys(value)


def set_range(driver, element_id, value):
    driver.execute_script("const e = document.getElementById(arguments[0]); e.value = arguments[1];"
                          "e.dispatchEvent(new Event('input', {bubbles: true}));", element_id, str(value))


def pane_screenshot(driver, pane, target):
    """The whole pane, in a window tall enough to hold it."""
    size = driver.get_window_size()
    height = driver.execute_script("return document.documentElement.scrollHeight")
    driver.set_window_size(1000, height + 200)
    driver.find_element(By.ID, pane).screenshot(str(target))
    driver.set_window_size(size["width"], size["height"])


def drop_file(driver, element_id, path):
    """Drops the file on the element as a user's drag and drop does."""
    driver.execute_script("""
        const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], arguments[1]));
        const target = document.getElementById(arguments[2]);
        for (const type of ['dragover', 'drop'])
          target.dispatchEvent(new DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
    """, base64.b64encode(Path(path).read_bytes()).decode("ascii"), Path(path).name, element_id)


def large_png(path, width=3013, height=1561):
    """A grey PNG of a camera picture's size with a photo's noise in its low bits, made here."""
    import struct
    import zlib
    base = bytes((x * 7 + (x * x) // 13) % 256 for x in range(width + 512))
    mask = int.from_bytes(b"\x07" * width, "big")
    random = __import__("random").Random(29)
    rows = []
    for y in range(height):
        row = int.from_bytes(base[(y * 3) % 512:(y * 3) % 512 + width], "big") ^ (random.getrandbits(8 * width) & mask)
        rows.append(b"\0" + row.to_bytes(width, "big"))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def wait_download(folder, name):
    target = Path(folder, name)
    for _ in range(100):
        if target.exists() and not list(Path(folder).glob("*.crdownload")):
            return target
        time.sleep(0.05)
    return None


def exercise(driver, base, site, program, data, downloads, label, large=None, screenshots=None):
    """One full round through the page opened at base."""
    start = time.perf_counter()
    requested_urls(driver)  # what came before (the browser's own start page) is left behind
    driver.get(base + "index.html")
    wait_ready(driver)
    first_urls = requested_urls(driver)
    check(not any(u.endswith("korvex-typeface.js") for u in first_urls),
          f"{label}: the typeface part is not loaded before its pane is opened")
    figures = {"ready_ms": driver.execute_script(
        "return performance.getEntriesByName('korvex-page-ready')[0].startTime")}
    driver.execute_script("localStorage.clear()")
    check(driver.execute_script("return typeof createKorvexModule + typeof Module") == "undefinedundefined",
          f"{label}: the module sets no global but window.korvex")
    driver.find_element(By.ID, "tab-picture").click()

    bmp = sorted(Path(data).rglob("size_128x64_shapes_1bpp.bmp"))[0]
    driver.find_element(By.ID, "picture-file").send_keys(str(bmp))
    WebDriverWait(driver, 10).until(lambda d: value_of(d, "picture-output") != "")
    cases = [("screen", "pascal", False, None), ("area", "c", True, None), ("icon", "basic", False, None),
             ("area", "basic", False, 100)]
    for kind, dialect, invert, threshold in cases:
        Select(driver.find_element(By.ID, "picture-kind")).select_by_value(kind)
        Select(driver.find_element(By.ID, "picture-dialect")).select_by_value(dialect)
        box = driver.find_element(By.ID, "picture-invert")
        if box.is_selected() != invert:
            box.click()
        args = ["bitmap", f"--{kind}", "--dialect", dialect] + (["--invert"] if invert else [])
        if threshold is not None:
            Select(driver.find_element(By.ID, "picture-grey")).select_by_value("threshold")
            set_range(driver, "picture-threshold", threshold)
            args += ["--threshold", str(threshold)]
        out, messages = run_convert(program, *args, str(bmp))
        what = f"{label}: {bmp.name} {' '.join(args[1:])}"
        check(value_of(driver, "picture-output") == page_text(out), f"{what}: the text is korvex-convert's")
        check(text_of(driver, "picture-status") == "\n".join(messages), f"{what}: the status is its messages")
        check_canvas(driver, "picture-canvas", 2, program, out, what)
    Select(driver.find_element(By.ID, "picture-grey")).select_by_value("white")

    # Turned, mirrored and fitted before the load rules.
    Select(driver.find_element(By.ID, "picture-kind")).select_by_value("icon")
    Select(driver.find_element(By.ID, "picture-rotate")).select_by_value("90")
    driver.find_element(By.ID, "picture-flip-vertical").click()
    driver.find_element(By.ID, "picture-fit").click()
    type_into(driver, {"picture-fit-width": "48", "picture-fit-height": "40"})
    args = ["bitmap", "--icon", "--dialect", "basic", "--rotate", "90", "--flip", "vertical", "--fit", "48x40"]
    out, messages = run_convert(program, *args, str(bmp))
    what = f"{label}: {bmp.name} {' '.join(args[1:])}"
    check(value_of(driver, "picture-output") == page_text(out), f"{what}: the text is korvex-convert's")
    check_canvas(driver, "picture-canvas", 2, program, out, what)
    Select(driver.find_element(By.ID, "picture-rotate")).select_by_value("")
    driver.find_element(By.ID, "picture-flip-vertical").click()
    driver.find_element(By.ID, "picture-fit").click()
    Select(driver.find_element(By.ID, "picture-kind")).select_by_value("screen")
    Select(driver.find_element(By.ID, "picture-dialect")).select_by_value("pascal")
    if driver.find_element(By.ID, "picture-invert").is_selected():
        driver.find_element(By.ID, "picture-invert").click()
    out, _ = run_convert(program, "bitmap", "--screen", str(bmp))

    # Zoom: 4x keeps the pixels square and crisp.
    Select(driver.find_element(By.ID, "picture-zoom")).select_by_value("4")
    check_canvas(driver, "picture-canvas", 4, program, out, f"{label}: zoom 4x")
    Select(driver.find_element(By.ID, "picture-zoom")).select_by_value("2")

    # Copy and Download.
    driver.find_element(By.ID, "picture-copy").click()
    WebDriverWait(driver, 5).until(lambda d: "Copied" in text_of(d, "picture-status"))
    clipboard = driver.execute_async_script(
        "const done = arguments[0]; navigator.clipboard.readText().then(done, e => done('error: ' + e))")
    check(clipboard == out.decode("utf-8"), f"{label}: Copy puts the text on the clipboard")
    driver.find_element(By.ID, "picture-download").click()
    saved = wait_download(downloads, "size_128x64_shapes_1bpp.txt")
    check(saved is not None and saved.read_bytes() == out, f"{label}: Download saves size_128x64_shapes_1bpp.txt")
    if screenshots:
        pane_screenshot(driver, "picture-pane", Path(screenshots, "web-picture.png"))

    # A refused file: its message and its reason.
    refused = sorted(Path(data).rglob("bad_header_cut_30.bmp"))[0]
    driver.find_element(By.ID, "picture-file").send_keys(str(refused))
    _, messages = run_convert(program, "bitmap", "--screen", refused.name, cwd=refused.parent)
    WebDriverWait(driver, 10).until(lambda d: text_of(d, "picture-status") == "\n".join(messages))
    check(len(messages) == 2 and value_of(driver, "picture-output") == "", f"{label}: a refused file shows {messages}")

    # A PNG, when the data folder has one.
    # A picture that loads rather than a damaged one, where the folder has both.
    pngs = sorted(Path(data).rglob("*.png"), key=lambda p: ("damaged" in p.parts, str(p)))
    if pngs:
        png = pngs[0]
        driver.find_element(By.ID, "picture-file").send_keys(str(png))
        out, messages = run_convert(program, "bitmap", "--screen", png.name, cwd=png.parent)
        WebDriverWait(driver, 10).until(lambda d: text_of(d, "picture-status") == "\n".join(messages))
        check(value_of(driver, "picture-output") == (page_text(out) if out else ""), f"{label}: {png.name}")

    # Dropping a picture on the pane opens it as the file chooser does.
    dropped = sorted(Path(data).rglob("size_102x64_text_1bpp.bmp"))[0]
    out, _ = run_convert(program, "bitmap", "--screen", str(dropped))
    drop_file(driver, "picture-pane", dropped)
    try:
        WebDriverWait(driver, 10).until(lambda d: value_of(d, "picture-output") == page_text(out))
    except Exception:
        pass
    check(value_of(driver, "picture-output") == page_text(out), f"{label}: {dropped.name} dropped on the pane")

    # A photo under the default rule: the status says it came out almost all
    # ink, in the page's words, where korvex-convert prints its note line.
    ramp = sorted(Path(data).rglob("size_100x64_greyramp_8bpp.bmp"))[0]
    Select(driver.find_element(By.ID, "picture-kind")).select_by_value("area")
    driver.find_element(By.ID, "picture-file").send_keys(str(ramp))
    WebDriverWait(driver, 10).until(lambda d: "100x64" in text_of(d, "picture-status"))
    _, messages = run_convert(program, "bitmap", "--area", str(ramp))
    shown = text_of(driver, "picture-status").split("\n")
    check(len(messages) == 3 and messages[1].startswith("note: ") and len(shown) == 3
          and shown[0] == messages[0] and shown[2] == messages[2] and shown[1].startswith("Note: ")
          and "Threshold slider" in shown[1], f"{label}: a photo's note in the status ({shown})")

    # The slider is usable at once: moving it chooses the threshold rule.
    set_range(driver, "picture-threshold", 90)
    out, _ = run_convert(program, "bitmap", "--area", "--threshold", "90", str(ramp))
    check(value_of(driver, "picture-grey") == "threshold" and value_of(driver, "picture-output") == page_text(out),
          f"{label}: moving the slider converts with --threshold 90")
    check("Note" not in text_of(driver, "picture-status"), f"{label}: no note with a threshold")
    Select(driver.find_element(By.ID, "picture-kind")).select_by_value("screen")
    noise = sorted(Path(data).rglob("size_240x128_noise_24bpp.bmp"))[0]
    driver.find_element(By.ID, "picture-file").send_keys(str(noise))
    WebDriverWait(driver, 10).until(lambda d: "240x128" in text_of(d, "picture-status"))

    # Threshold speed on a 240 x 128 picture: conversion alone, and the whole
    # slider step (conversion, show and drawing).
    timing = driver.execute_script("""
        const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
        const slider = document.getElementById('picture-threshold');
        const convert = [], step = [];
        for (let t = 0; t < 200; ++t) {
          let s = performance.now();
          window.korvex.convertPicture(bytes, 'noise.bmp', {kind: 'screen', threshold: t % 256});
          convert.push(performance.now() - s);
          s = performance.now();
          slider.value = String(t % 256);
          slider.dispatchEvent(new Event('input', {bubbles: true}));
          step.push(performance.now() - s);
        }
        return {convert: convert, step: step};""", base64.b64encode(noise.read_bytes()).decode("ascii"))
    figures["convert_ms"] = statistics.median(timing["convert"])
    figures["step_ms"] = statistics.median(timing["step"])
    figures["step_max_ms"] = max(timing["step"])

    # A large photo fitted to 128 x 64: read, decoded and fitted once; each
    # slider step reduces the kept luminance again.
    if large:
        driver.find_element(By.ID, "picture-fit").click()
        type_into(driver, {"picture-fit-width": "128", "picture-fit-height": "64"})
        driver.find_element(By.ID, "picture-file").send_keys(str(large))
        WebDriverWait(driver, 30).until(lambda d: "128x64" in text_of(d, "picture-status"))
        timing = driver.execute_script("""
            const slider = document.getElementById('picture-threshold');
            const step = [];
            for (let t = 0; t < 100; ++t) {
              const s = performance.now();
              slider.value = String((t * 37) % 256);
              slider.dispatchEvent(new Event('input', {bubbles: true}));
              step.push(performance.now() - s);
            }
            return step;""")
        figures["large_step_ms"] = statistics.median(timing)
        figures["large_step_max_ms"] = max(timing)
        out, _ = run_convert(program, "bitmap", "--screen", "--fit", "128x64", "--threshold",
                             value_of(driver, "picture-threshold"), str(large))
        check(value_of(driver, "picture-output") == page_text(out), f"{label}: {large.name} fitted, after the steps")
        driver.find_element(By.ID, "picture-fit").click()

    # A refused choice clears what it refuses: a fit of 500 leaves no array,
    # preview or Download of the picture before it.
    Select(driver.find_element(By.ID, "picture-grey")).select_by_value("white")
    driver.find_element(By.ID, "picture-file").send_keys(str(bmp))
    WebDriverWait(driver, 10).until(lambda d: "128x64" in text_of(d, "picture-status"))
    check(value_of(driver, "picture-output") != "", f"{label}: {bmp.name} converted before the refused fit")
    driver.find_element(By.ID, "picture-fit").click()
    type_into(driver, {"picture-fit-width": "500"})
    check(value_of(driver, "picture-output") == ""
          and driver.execute_script("return document.getElementById('picture-canvas').width") == 0
          and not driver.find_element(By.ID, "picture-download").is_enabled()
          and not driver.find_element(By.ID, "picture-copy").is_enabled()
          and text_of(driver, "picture-status").startswith("Fit to"),
          f"{label}: a fit width of 500 leaves no array, preview or Download")
    type_into(driver, {"picture-fit-width": "128"})
    driver.find_element(By.ID, "picture-fit").click()

    # A file chosen again is read again: it may have changed on the disk.
    with tempfile.TemporaryDirectory() as scratch:
        again = Path(scratch, "again.bmp")
        shutil.copyfile(bmp, again)
        driver.find_element(By.ID, "picture-file").send_keys(str(again))
        WebDriverWait(driver, 10).until(lambda d: text_of(d, "picture-status").startswith("again.bmp  128x64"))
        shutil.copyfile(dropped, again)
        driver.find_element(By.ID, "picture-file").send_keys(str(again))
        try:
            WebDriverWait(driver, 10).until(lambda d: text_of(d, "picture-status").startswith("again.bmp  102x64"))
        except Exception:
            pass
        check(text_of(driver, "picture-status").startswith("again.bmp  102x64"),
              f"{label}: the same file chosen again after it changed is read again")

    exercise_several(driver, program, data, downloads, label)

    # Font: the status after opening, the conversion at an offset, the sheet.
    driver.find_element(By.ID, "tab-font").click()
    font = sorted(Path(data).rglob("03_mC_*.c"))[0]
    driver.find_element(By.ID, "font-file").send_keys(str(font))
    WebDriverWait(driver, 10).until(lambda d: "font file read" in text_of(d, "font-status"))
    offset = driver.find_element(By.ID, "font-offset")
    offset.clear()
    offset.send_keys("65")
    driver.find_element(By.ID, "font-convert").click()
    out, messages = run_convert(program, "font", "--offset", "65", str(font))
    WebDriverWait(driver, 10).until(lambda d: value_of(d, "font-output") != "")
    check(value_of(driver, "font-output") == page_text(out), f"{label}: {font.name} at offset 65")
    check(text_of(driver, "font-status") == "\n".join(messages), f"{label}: the font status is its messages")
    check_canvas(driver, "font-sheet", 2, program, out, f"{label}: the font sheet")
    # The sample text, as show --text draws it.
    type_into(driver, {"font-sample": "Korvex 42", "font-screen-width": "96", "font-screen-height": "16"})
    with tempfile.TemporaryDirectory() as scratch:
        table = Path(scratch, "table.c")
        table.write_bytes(out)
        target = Path(scratch, "sample.pbm")
        _, sample_messages = run_convert(program, "show", "--output", str(target), "--text", "Korvex 42",
                                         "--screen", "96x16", str(table))
        expected = pbm_bits(target.read_bytes())
    shown = driver.execute_script(CANVAS_BITS, "font-sample-canvas", 2)
    check((shown["width"], shown["height"], shown["bits"]) == expected, f"{label}: the sample text is show --text's")
    check(text_of(driver, "font-sample-status") == "\n".join(sample_messages), f"{label}: the sample's messages")
    driver.find_element(By.ID, "font-download").click()
    saved = wait_download(downloads, font.name)
    check(saved is not None and saved.read_bytes() == out, f"{label}: Download saves {font.name}")
    # Refused choices clear what they refuse: a screen too wide for the
    # sample, an offset out of range for the table.
    type_into(driver, {"font-screen-width": "999"})
    check(driver.execute_script("return document.getElementById('font-sample-canvas').width") == 0
          and "240" in text_of(driver, "font-sample-status"), f"{label}: a screen of 999 leaves no sample")
    type_into(driver, {"font-screen-width": "96"})
    offset = driver.find_element(By.ID, "font-offset")
    offset.clear()
    offset.send_keys("300")
    driver.find_element(By.ID, "font-convert").click()
    check(value_of(driver, "font-output") == ""
          and driver.execute_script("return document.getElementById('font-sheet').width") == 0
          and not driver.find_element(By.ID, "font-download").is_enabled(),
          f"{label}: an offset of 300 leaves no table, sheet or Download")
    offset.clear()
    offset.send_keys("65")
    driver.find_element(By.ID, "font-convert").click()
    WebDriverWait(driver, 10).until(lambda d: value_of(d, "font-output") != "")
    # A file that is no font source: its refusal, and Convert stays off.
    driver.find_element(By.ID, "font-file").send_keys(str(bmp))
    _, refusal = run_convert(program, "font", bmp.name, cwd=bmp.parent)
    WebDriverWait(driver, 10).until(lambda d: text_of(d, "font-status") == "\n".join(refusal))
    check(not driver.find_element(By.ID, "font-convert").is_enabled() and value_of(driver, "font-output") == "",
          f"{label}: a refused font leaves Convert disabled and no table")
    # A font source dropped on the pane opens as the chooser opens it.
    drop_file(driver, "font-pane", font)
    WebDriverWait(driver, 10).until(lambda d: "font file read" in text_of(d, "font-status"))
    check(driver.find_element(By.ID, "font-convert").is_enabled() and driver.current_url.endswith("index.html"),
          f"{label}: {font.name} dropped on the font pane")
    if screenshots:
        # The default offset and a plain sample for the picture in the README.
        driver.find_element(By.ID, "font-offset").clear()
        driver.find_element(By.ID, "font-convert").click()
        type_into(driver, {"font-sample": "Hello, World!", "font-screen-width": "128", "font-screen-height": "64"})
        pane_screenshot(driver, "font-pane", Path(screenshots, "web-font.png"))
    # A refused source: its status gives the refusal and the reason, as
    # korvex-convert prints them.
    refused = sorted(Path(data).rglob("refused_commentline.mpas"))[0]
    driver.find_element(By.ID, "font-file").send_keys(str(refused))
    _, refused_messages = run_convert(program, "font", refused.name, cwd=refused.parent)
    WebDriverWait(driver, 10).until(lambda d: "Doesn't seem" in text_of(d, "font-status"))
    check(text_of(driver, "font-status") == "\n".join(refused_messages), f"{label}: a refused font's reason")

    figures.update(exercise_typeface(driver, program, downloads, label, screenshots))

    # Show: a pasted array text is drawn; PBM downloads.
    driver.find_element(By.ID, "tab-show").click()
    array_text, _ = run_convert(program, "bitmap", "--icon", str(bmp))
    driver.execute_script("const t = document.getElementById('show-text'); t.value = arguments[0];"
                          "t.dispatchEvent(new Event('input', {bubbles: true}));", array_text.decode("utf-8"))
    check_canvas(driver, "show-canvas", 2, program, array_text, f"{label}: show of a pasted icon array")
    # The frames of an animation, one array each, are drawn one under another
    # and listed in the status, as show draws and lists them.
    frames_text, _ = run_convert(program, "bitmap", "--icon",
                                   str(sorted(Path(data).rglob("disposal-none.gif"))[0]))
    driver.execute_script("const t = document.getElementById('show-text'); t.value = arguments[0];"
                          "t.dispatchEvent(new Event('input', {bubbles: true}));", frames_text.decode("utf-8"))
    check_canvas(driver, "show-canvas", 2, program, frames_text, f"{label}: show of an animation's frames")
    with tempfile.TemporaryDirectory() as scratch:
        source = Path(scratch, "frames.txt")
        source.write_bytes(frames_text)
        _, show_messages = run_convert(program, "show", "--output", str(Path(scratch, "frames.pbm")), str(source))
    check(text_of(driver, "show-status") == "\n".join(show_messages) and len(show_messages) == 4,
          f"{label}: the status lists each frame's array ({text_of(driver, 'show-status')!r})")
    # An array text dropped on the pane is shown as a chosen one is.
    with tempfile.TemporaryDirectory() as scratch:
        dropped_text = Path(scratch, "screen.txt")
        screen_text, _ = run_convert(program, "bitmap", "--screen", str(dropped))
        dropped_text.write_bytes(screen_text)
        drop_file(driver, "show-pane", dropped_text)
        WebDriverWait(driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('show-canvas').width") == 2 * 102)
        check_canvas(driver, "show-canvas", 2, program, screen_text, f"{label}: an array text dropped on the show pane")
    # A file dropped beside the panes does not take the browser away: the
    # page keeps the browser from opening it in the page's place.
    kept = driver.execute_script("""
        const transfer = new DataTransfer();
        transfer.items.add(new File(['x'], 'x.txt'));
        const drop = new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true});
        document.querySelector('header').dispatchEvent(drop);
        return drop.defaultPrevented;""")
    check(kept, f"{label}: a file dropped beside the panes leaves the page open")
    if screenshots:
        pane_screenshot(driver, "show-pane", Path(screenshots, "web-show.png"))

    # On a screen 360 pixels wide (and so at 200 % zoom on 720) every pane
    # fits its width: nothing needs scrolling sideways but the previews and
    # the texts inside their own boxes.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
    for pane in ("picture", "font", "typeface", "show"):
        driver.find_element(By.ID, f"tab-{pane}").click()
        wide = driver.execute_script("return document.documentElement.scrollWidth")
        check(wide <= 360, f"{label}: the {pane} pane fits 360 pixels ({wide} wide)")
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    # The choices are remembered: a new visit comes back to them.
    driver.get(base + "index.html")
    wait_ready(driver)
    check(not driver.find_element(By.ID, "show-pane").get_attribute("hidden"), f"{label}: the last pane is remembered")

    urls = first_urls + requested_urls(driver)
    own = [u for u in urls if u.startswith(base) or u.startswith("data:") or u.startswith("blob:")]
    strangers = sorted(set(urls) - set(own))
    check(not strangers, f"{label}: no request beyond the page's own files ({strangers})")
    check(any(u.endswith("korvex.js") for u in urls), f"{label}: the network log saw the page's requests")
    figures["round_s"] = time.perf_counter() - start
    return figures


def exercise_several(driver, program, data, downloads, label):
    """An animated GIF and several pictures opened together: one text, the
    same as korvex-convert's for the same files in the same order, a
    thumbnail for each array, the animation playing in the preview until
    paused, one Download for all, and a refused picture clearing it all."""
    Select(driver.find_element(By.ID, "picture-kind")).select_by_value("icon")
    Select(driver.find_element(By.ID, "picture-grey")).select_by_value("white")
    sources = [("gif/valid/disposal-background.gif", "spinner.gif"), ("bmp/size_8x8_frame_1bpp.bmp", "frame.bmp"),
               ("gif/valid/still-87a.gif", "still.gif"), ("bmp/bad_text_file.bmp", "bad.bmp")]
    with tempfile.TemporaryDirectory() as scratch:
        files = []
        for source, name in sources:
            shutil.copyfile(Path(data, source), Path(scratch, name))
            files.append(Path(scratch, name))

        def convert(*names):
            run = subprocess.run([program, "bitmap", "--icon", *names], capture_output=True, check=False, cwd=scratch)
            return run.stdout, run.stderr.decode("utf-8").rstrip("\n").split("\n")

        def thumbnails():
            return driver.execute_script(
                "const s = document.getElementById('picture-strip'); return s.hidden ? 0 : s.children.length")

        # The animated GIF alone: a thumbnail per frame, the preview plays.
        out, messages = convert("spinner.gif")
        driver.find_element(By.ID, "picture-file").send_keys(str(files[0]))
        WebDriverWait(driver, 10).until(lambda d: value_of(d, "picture-output") == page_text(out))
        check(text_of(driver, "picture-status") == "\n".join(messages), f"{label}: spinner.gif's status is its messages")
        check(thumbnails() == out.count(b"frame "), f"{label}: a thumbnail for each of the GIF's frames")
        pause = driver.find_element(By.ID, "picture-pause")
        check(pause.is_displayed() and pause.text == "Pause", f"{label}: an animation has a Pause button")
        seen = set()
        for _ in range(30):
            seen.add(driver.find_element(By.ID, "picture-frame").text)
            time.sleep(0.05)
        check(len(seen) >= 2, f"{label}: the animation plays in the preview ({seen})")
        pause.send_keys(" ")  # the keyboard reaches it
        still = driver.find_element(By.ID, "picture-frame").text
        time.sleep(0.4)
        check(pause.text == "Play" and driver.find_element(By.ID, "picture-frame").text == still,
              f"{label}: Pause stops the animation on {still}")
        pause.click()

        # Several pictures, the GIF among them: one text and one Download.
        out, messages = convert("frame.bmp", "spinner.gif", "still.gif")
        driver.find_element(By.ID, "picture-file").send_keys("\n".join(str(f) for f in (files[1], files[0], files[2])))
        try:
            WebDriverWait(driver, 10).until(lambda d: value_of(d, "picture-output") == page_text(out))
        except Exception:
            pass
        what = f"{label}: frame.bmp spinner.gif still.gif"
        check(value_of(driver, "picture-output") == page_text(out), f"{what}: the text is korvex-convert's")
        check(text_of(driver, "picture-status") == "\n".join(messages), f"{what}: the status is its messages")
        check(thumbnails() == 1 + out.count(b"frame ") + 1, f"{what}: a thumbnail for each picture and frame")
        driver.find_element(By.ID, "picture-download").click()
        saved = wait_download(downloads, "pictures.txt")
        check(saved is not None and saved.read_bytes() == out, f"{what}: Download saves pictures.txt")

        # A refused picture among them: nothing, and its name in the status.
        _, messages = convert("frame.bmp", "bad.bmp")
        drop = [files[1], files[3]]
        driver.execute_script("""
            const transfer = new DataTransfer();
            arguments[0].forEach(([bytes, name]) =>
              transfer.items.add(new File([Uint8Array.from(atob(bytes), c => c.charCodeAt(0))], name)));
            const pane = document.getElementById('picture-pane');
            for (const type of ['dragover', 'drop'])
              pane.dispatchEvent(new DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
        """, [[base64.b64encode(f.read_bytes()).decode("ascii"), f.name] for f in drop])
        WebDriverWait(driver, 10).until(lambda d: text_of(d, "picture-status") == "\n".join(messages))
        check(value_of(driver, "picture-output") == "" and thumbnails() == 0
              and driver.execute_script("return document.getElementById('picture-canvas').width") == 0
              and not driver.find_element(By.ID, "picture-download").is_enabled()
              and "bad.bmp: nothing was written" in messages,
              f"{label}: a refused picture among those dropped leaves no text, thumbnail, preview or Download")
    Select(driver.find_element(By.ID, "picture-kind")).select_by_value("screen")


TYPEFACE = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")


def run_typeface(program, font, *args):
    """korvex-convert typeface in the font's folder, so that its messages name
    the font as the page does (by the file's name)."""
    run = subprocess.run([program, "typeface", font.name, *args], capture_output=True, check=False, cwd=font.parent)
    return run.stdout, run.stderr.decode("utf-8").rstrip("\n").split("\n")


def exercise_typeface(driver, program, downloads, label, screenshots):
    """The Typeface pane: FreeType loaded when the pane is first opened, a
    TrueType font opened, the table following each change of the size, its
    sheet, Download under the array's name, and a damaged font refused."""
    figures = {}
    start = time.perf_counter()
    driver.find_element(By.ID, "tab-typeface").click()
    WebDriverWait(driver, 20).until(lambda d: text_of(d, "typeface-status") == "No font opened.")
    figures["typeface_load_ms"] = (time.perf_counter() - start) * 1000
    driver.find_element(By.ID, "typeface-file").send_keys(str(TYPEFACE))
    # The sizes are listed once the font is read; a size is chosen after that.
    WebDriverWait(driver, 20).until(
        lambda d: d.find_elements(By.CSS_SELECTOR, "#typeface-size option[value='16']"))
    for size, dialect in (("16", "pascal"), ("12", "pascal"), ("10", "c")):
        Select(driver.find_element(By.ID, "typeface-size")).select_by_value(size)
        Select(driver.find_element(By.ID, "typeface-dialect")).select_by_value(dialect)
        out, messages = run_typeface(program, TYPEFACE, "--size", size, "--dialect", dialect)
        what = f"{label}: {TYPEFACE.name} --size {size} --dialect {dialect}"
        try:
            WebDriverWait(driver, 10).until(lambda d: value_of(d, "typeface-output") == page_text(out))
        except Exception:
            pass
        check(value_of(driver, "typeface-output") == page_text(out), f"{what}: the text is korvex-convert's")
        check(text_of(driver, "typeface-status") == "\n".join(messages), f"{what}: the status is its messages")
        check_canvas(driver, "typeface-sheet", 2, program, out, f"{what}: the sheet")
    driver.find_element(By.ID, "typeface-download").click()
    saved = wait_download(downloads, "DejaVu_Sans_Mono5x10.c")
    check(saved is not None and saved.read_bytes() == out, f"{label}: Download saves DejaVu_Sans_Mono5x10.c")
    Select(driver.find_element(By.ID, "typeface-dialect")).select_by_value("pascal")
    Select(driver.find_element(By.ID, "typeface-size")).select_by_value("16")
    out, _ = run_typeface(program, TYPEFACE, "--size", "16")
    WebDriverWait(driver, 10).until(lambda d: value_of(d, "typeface-output") == page_text(out))
    if screenshots:
        pane_screenshot(driver, "typeface-pane", Path(screenshots, "web-typeface.png"))

    # A 96-character table of a 16-pixel TrueType font made and drawn (the
    # sheet and the sample text), from the change of the size on.
    timing = driver.execute_async_script("""
        const done = arguments[0], size = document.getElementById('typeface-size');
        const times = [];
        function step(i) {
          if (i === 20) { done(times); return; }
          const marks = performance.getEntriesByName('korvex-typeface-drawn').length;
          const start = performance.now();
          size.value = i % 2 ? '16' : '15';
          size.dispatchEvent(new Event('change', {bubbles: true}));
          (function wait() {
            if (performance.getEntriesByName('korvex-typeface-drawn').length > marks) {
              times.push(performance.now() - start);
              step(i + 1);
            } else {
              setTimeout(wait, 0);
            }
          })();
        }
        step(0);""")
    figures["typeface_table_ms"] = statistics.median(timing)
    figures["typeface_table_max_ms"] = max(timing)

    # Damaged: garbage named as a font is refused with korvex-convert's message.
    with tempfile.TemporaryDirectory() as scratch:
        garbage = Path(scratch, "garbage.ttf")
        garbage.write_bytes(bytes((i * 7919) % 251 for i in range(4096)))
        _, messages = run_typeface(program, garbage, "--list-sizes")
        driver.find_element(By.ID, "typeface-file").send_keys(str(garbage))
        try:
            WebDriverWait(driver, 10).until(lambda d: text_of(d, "typeface-status") == "\n".join(messages))
        except Exception:
            pass
        check(text_of(driver, "typeface-status") == "\n".join(messages) and value_of(driver, "typeface-output") == "",
              f"{label}: garbage.ttf is refused with {messages}")
    return figures


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("program")
    parser.add_argument("data")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    if args.screenshots:
        Path(args.screenshots).mkdir(parents=True, exist_ok=True)
    site = Path(args.site).resolve()
    program = str(Path(args.program).resolve())
    args.data = str(Path(args.data).resolve())

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(QuietHandler, directory=str(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    served = f"http://127.0.0.1:{server.server_address[1]}/"

    work = Path(tempfile.mkdtemp(prefix="korvex-browser-"))
    try:
        driver = start_browser(work / "profile", work / "downloads")
        try:
            driver.execute_cdp_cmd("Browser.grantPermissions", {
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            large = work / "large.png"
            large_png(large)
            figures = exercise(driver, served, site, program, args.data, work / "downloads", "127.0.0.1",
                               large, args.screenshots)
            # The first visit of a fresh profile, for the time to be usable.
            loads = []
            for _ in range(5):
                driver.get(served + "index.html?fresh")
                wait_ready(driver)
                loads.append(driver.execute_script(
                    "return performance.getEntriesByName('korvex-page-ready')[0].startTime"))
            figures["ready_ms"] = statistics.median(loads)
            for old in (work / "downloads").iterdir():
                old.unlink()
            exercise(driver, site.as_uri() + "/", site, program, args.data, work / "downloads", "file://")
        finally:
            driver.quit()
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)

    sizes = {f.name: len(gzip.compress(f.read_bytes(), 9)) for f in site.iterdir() if f.is_file()}
    part = sizes.get("korvex-typeface.js", 0)
    total = sum(sizes.values()) - part
    # Within 10 % of the 111,573 bytes that the page was before the typeface
    # part (docs/performance.md): korvex.js holds its WebAssembly
    # gzip-compressed and page.js is minified.
    check(total <= 122730, f"the first download is {total} bytes gzip-compressed, over 122,730")
    check(0 < part <= 300 * 1024, f"the typeface part is {part} bytes gzip-compressed, not within 300 KB")
    print(f"page usable after {figures['ready_ms']:.0f} ms (median of 5 loads from 127.0.0.1)")
    print(f"threshold on 240x128: conversion {figures['convert_ms']:.2f} ms, whole step (convert and draw) "
          f"{figures['step_ms']:.2f} ms median, {figures['step_max_ms']:.2f} ms at most (200 steps)")
    if "large_step_ms" in figures:
        print(f"threshold on a 3013x1561 PNG fitted to 128x64: whole step {figures['large_step_ms']:.2f} ms median, "
              f"{figures['large_step_max_ms']:.2f} ms at most (100 steps)")
    print(f"typeface part loaded in {figures['typeface_load_ms']:.0f} ms; a 96-character table of a 16-pixel "
          f"TrueType font made and drawn in {figures['typeface_table_ms']:.1f} ms median, "
          f"{figures['typeface_table_max_ms']:.1f} ms at most (20 changes of the size)")
    print(f"site gzip -9: first download {total} bytes, typeface part {part} bytes; {sum(sizes.values())} bytes ({', '.join(f'{n} {s}' for n, s in sorted(sizes.items()))})")
    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
