#!/usr/bin/python3
"""Makes GIF test files byte by byte, independently of the product's decoder.

    makegifs.py DIR

writes DIR/valid/NAME.gif with the frames that a browser shows, laid over
white, beside it as NAME.N.ppm (one binary PPM per frame), and
DIR/damaged/NAME.gif, one fault each, named for it. The LZW coder here is our
own, written from the GIF89a description.

The frames are decoded by Debian's chromium (headless, through chromedriver
and python3-selenium): its ImageDecoder gives each frame composed as the
browser shows it, drawn over white on a canvas of the logical screen's size.
ImageMagick's `convert NAME.gif -coalesce` decodes each file too, and the
files where it composes otherwise are named (ImageMagick 6 fills what no
frame has drawn with the background colour instead of leaving it clear).
The browser alone is not followed in one place: a first frame larger than
the logical screen makes chromium's screen larger, where our rule cuts every
frame off at the screen; no file here has one.
"""

import base64
import http.server
import tempfile
import threading

import os
import subprocess
import sys

BLACK, WHITE, RED, GREEN, BLUE, GREY = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 160, 0), (0, 0, 255), (128, 128, 128)
PALETTE = [BLACK, WHITE, RED, GREEN, BLUE, GREY, (255, 255, 0), (0, 255, 255)]


def lzw_codes(indices, min_size, clear_at=4096):
    """The codes of indices with their widths: a clear code first, a clear
    code again whenever the table reaches clear_at entries (never with None:
    a full table of 4,096 codes is then kept), the end code last."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = []

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, width = reset()
    out.append((clear, width))
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        out.append((table[w], width))
        if next_code < min(clear_at or 4096, 4096):
            table[wk] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        elif clear_at is not None:
            out.append((clear, width))
            table, next_code, width = reset()
        w = (k,)
    if w:
        out.append((table[w], width))
    out.append((end, width))
    return out


def pack_codes(codes):
    data, acc, bits = bytearray(), 0, 0
    for code, width in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    return bytes(data)


def sub_blocks(data, size=255):
    out = bytearray()
    for i in range(0, len(data), size):
        part = data[i:i + size]
        out += bytes([len(part)]) + part
    return bytes(out) + b"\x00"


def table_bytes(colours):
    n = 2
    while n < len(colours):
        n *= 2
    colours = list(colours) + [BLACK] * (n - len(colours))
    return bytes(c for rgb in colours for c in rgb), n.bit_length() - 2


def header(width, height, colours=None, version=b"89a", background=0):
    flags, table = 0, b""
    if colours is not None:
        table, size = table_bytes(colours)
        flags = 0x80 | 0x70 | size
    return b"GIF" + version + width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes([flags, background, 0]) + table


def control(delay=0, disposal=0, transparent=None):
    flags = disposal << 2 | (1 if transparent is not None else 0)
    return b"\x21\xF9\x04" + bytes([flags]) + delay.to_bytes(2, "little") + bytes([transparent or 0]) + b"\x00"


def interlace_order(rows):
    order = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        order += range(start, len(rows), step)
    return [rows[y] for y in order]


def image(left, top, rows, local=None, interlaced=False, min_size=None, codes=None, data=None):
    height, width = len(rows), len(rows[0]) if rows else 0
    flags, table = 0, b""
    if local is not None:
        table, size = table_bytes(local)
        flags |= 0x80 | size
    if interlaced:
        flags |= 0x40
    out = b"\x2C" + b"".join(v.to_bytes(2, "little") for v in (left, top, width, height)) + bytes([flags]) + table
    if min_size is None:
        min_size = 2 if (local or PALETTE) and max([max(r) for r in rows] + [3]) < 4 else 8
        min_size = max(2, min_size)
    if data is None:
        pixels = [p for r in (interlace_order(rows) if interlaced else rows) for p in r]
        data = pack_codes(codes if codes is not None else lzw_codes(pixels, min_size))
    return out + bytes([min_size]) + sub_blocks(data)


def fill(width, height, value):
    return [[value] * width for _ in range(height)]


def pattern(width, height, colours, seed=1):
    return [[(x * 7 + y * 3 + (x * y) % 5 + seed) % colours for x in range(width)] for y in range(height)]


TRAILER = b"\x3B"


def valid_files():
    f = {}
    f["still-87a"] = header(13, 11, PALETTE, b"87a") + image(0, 0, pattern(13, 11, 8)) + TRAILER
    f["still-transparent"] = header(12, 9, PALETTE) + control(transparent=2) + image(0, 0, pattern(12, 9, 4)) + TRAILER
    f["still-frame-inside-screen"] = header(16, 12, PALETTE) + image(3, 2, pattern(9, 7, 8)) + TRAILER
    f["two-colours-1-bit-table"] = header(10, 8, [BLACK, WHITE]) + image(0, 0, pattern(10, 8, 2), min_size=2) + TRAILER
    f["disposal-none"] = (header(16, 8, PALETTE) + control(10, 1) + image(0, 0, fill(16, 8, 2)) +
                          control(20, 1) + image(4, 2, fill(6, 4, 4)) + control(30, 1) + image(8, 4, pattern(8, 4, 8)) + TRAILER)
    f["disposal-background"] = (header(16, 8, PALETTE, background=3) + control(10, 1) + image(0, 0, fill(16, 8, 2)) +
                                control(20, 2) + image(4, 2, fill(6, 4, 4)) + control(30, 1) + image(8, 0, fill(3, 3, 0)) +
                                control(40, 2) + image(0, 0, fill(5, 8, 5)) + control(50, 0) + image(12, 6, fill(2, 2, 6)) + TRAILER)
    f["disposal-previous"] = (header(16, 8, PALETTE) + control(10, 1) + image(0, 0, pattern(16, 8, 8)) +
                              control(20, 3) + image(2, 1, fill(8, 5, 4)) + control(30, 3) + image(6, 3, fill(8, 4, 0)) +
                              control(40, 1) + image(12, 0, fill(4, 8, 3)) + TRAILER)
    f["disposal-previous-first"] = (header(12, 6, PALETTE) + control(10, 3) + image(2, 1, fill(6, 4, 2)) +
                                    control(10, 1) + image(0, 0, fill(3, 3, 4)) + TRAILER)
    f["transparent-over-frames"] = (header(12, 8, PALETTE) + control(5, 1, transparent=1) + image(0, 0, pattern(12, 8, 3)) +
                                    control(5, 1, transparent=0) + image(0, 0, pattern(12, 8, 4, seed=2)) +
                                    control(5, 2, transparent=7) + image(3, 3, pattern(6, 4, 8)) +
                                    control(5, 1, transparent=5) + image(0, 0, fill(12, 8, 5)) + TRAILER)
    f["interlaced"] = header(11, 13, PALETTE) + image(0, 0, pattern(11, 13, 8), interlaced=True) + TRAILER
    f["interlaced-animation"] = (header(9, 20, PALETTE) + control(7, 1) + image(0, 0, pattern(9, 20, 8), interlaced=True) +
                                 control(7, 1) + image(1, 3, pattern(5, 9, 8, seed=3), local=[BLUE, RED, WHITE, BLACK, GREEN],
                                                       interlaced=True) + TRAILER)
    f["local-tables"] = (header(10, 6) + control(10, 1) + image(0, 0, pattern(10, 6, 4), local=[RED, GREEN, BLUE, WHITE]) +
                         control(10, 1, transparent=0) + image(2, 1, pattern(6, 4, 4, seed=2), local=[BLACK, GREY, WHITE, BLUE]) + TRAILER)
    # The first frame within the screen: a first frame larger than the screen
    # makes chromium's screen larger, where the rule here cuts it off.
    f["frame-larger-than-screen"] = (header(10, 6, PALETTE) + control(10, 1) + image(0, 0, fill(10, 6, 2)) +
                                     control(10, 1) + image(0, 0, pattern(17, 9, 8)) +
                                     control(10, 1) + image(4, 2, pattern(9, 7, 8, seed=4)) + TRAILER)
    f["frame-outside-screen"] = (header(10, 6, PALETTE) + control(10, 1) + image(0, 0, fill(10, 6, 3)) +
                                 control(10, 1) + image(7, 4, pattern(6, 5, 8)) +
                                 control(10, 1) + image(20, 30, fill(4, 4, 0)) + TRAILER)
    f["zero-delays"] = (header(8, 8, PALETTE) + control(0, 1) + image(0, 0, fill(8, 8, 0)) +
                        control(0, 1) + image(2, 2, fill(4, 4, 1)) + control(0, 1) + image(3, 3, fill(2, 2, 2)) + TRAILER)
    f["extensions-skipped"] = (header(8, 4, PALETTE) + b"\x21\xFE" + sub_blocks(b"a comment") +
                               b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00" + control(25, 1) + image(0, 0, pattern(8, 4, 8)) +
                               b"\x21\x99" + sub_blocks(b"an unknown extension") + control(25, 1) + image(1, 1, fill(3, 2, 4)) + TRAILER)
    # Browsers take a byte that begins no block after the images for the trailer.
    f["junk-after-images"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8)) + b"\x55junk" + image(0, 0, fill(8, 4, 0))
    # A 4-entry table, indices up to 7: those beyond the table are black.
    f["index-beyond-table"] = header(8, 4, [RED, GREEN, BLUE, WHITE]) + image(0, 0, pattern(8, 4, 8), min_size=3) + TRAILER
    f["no-trailer"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8))
    # Long data: the code table fills up (4,096 codes) and is kept without a
    # clear code to the end.
    rows = [[(x * x + y * 13 + (x ^ y)) % 256 for x in range(96)] for y in range(64)]
    grey = [(i, i, i) for i in range(256)]
    f["full-code-table"] = (header(96, 64, grey) + image(0, 0, rows, codes=lzw_codes([p for r in rows for p in r], 8, clear_at=None)) + TRAILER)
    f["clear-codes-often"] = header(40, 30, grey) + image(0, 0, [r[:40] for r in rows[:30]], codes=lzw_codes([p for r in rows[:30] for p in r[:40]], 8, clear_at=300)) + TRAILER
    return f


def damaged_files():
    good = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8))
    frame = image(0, 0, pattern(8, 4, 8))
    f = {}
    f["cut-in-header"] = good[:9]
    f["cut-in-colour-table"] = good[:20]
    f["cut-in-image-descriptor"] = header(8, 4, PALETTE) + frame[:6]
    f["cut-in-image-data"] = header(8, 4, PALETTE) + frame[:14]
    f["cut-after-image"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8))[:-1]
    f["cut-in-extension"] = header(8, 4, PALETTE) + control(10, 1)[:5]
    f["screen-width-0"] = header(0, 4, PALETTE) + frame + TRAILER
    f["no-frame"] = header(8, 4, PALETTE) + TRAILER
    f["unknown-block"] = header(8, 4, PALETTE) + b"\x55" + frame + TRAILER
    f["no-colour-table"] = header(8, 4) + frame + TRAILER
    f["lzw-code-size-0"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 2), min_size=0, data=b"\x00") + TRAILER
    f["lzw-code-size-12"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 2), min_size=12, data=b"\x00\x10") + TRAILER
    # 9-bit codes: clear (256), then 300, which no table entry has yet.
    f["lzw-bad-code"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8), min_size=8, codes=[(256, 9), (1, 9), (300, 9), (257, 9)]) + TRAILER
    f["lzw-first-code-not-a-colour"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8), min_size=8, codes=[(256, 9), (258, 9), (257, 9)]) + TRAILER
    f["lzw-end-before-last-pixel"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8), min_size=8, codes=[(256, 9), (1, 9), (2, 9), (257, 9)]) + TRAILER
    f["lzw-data-ends-before-last-pixel"] = header(8, 4, PALETTE) + image(0, 0, pattern(8, 4, 8), min_size=8, codes=[(256, 9), (1, 9), (2, 9)]) + TRAILER
    f["frames-1001"] = header(2, 2, PALETTE) + (control(1, 1) + image(0, 0, fill(1, 1, 2))) * 1001 + TRAILER
    f["frames-of-absurd-size"] = header(8, 4, PALETTE) + b"\x2C\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x08\x02\x00\x00" * 2 + TRAILER
    return f


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


DECODE = """
const [b64, done] = arguments;
(async () => {
  const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
  const decoder = new ImageDecoder({data: bytes, type: 'image/gif'});
  await decoder.tracks.ready;
  await decoder.completed;
  const count = decoder.tracks.selectedTrack.frameCount;
  const frames = [];
  for (let i = 0; i < count; ++i) {
    const {image} = await decoder.decode({frameIndex: i});
    const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let rgb = '';
    for (let p = 0; p < rgba.length; p += 4)
      rgb += String.fromCharCode(rgba[p], rgba[p + 1], rgba[p + 2]);
    frames.push([canvas.width, canvas.height, btoa(rgb)]);
    image.close();
  }
  done(frames);
})().catch(e => done(String(e)));
"""


def browser_frames(files):
    """Each file's frames as chromium shows them: [(width, height, rgb)]."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    server = http.server.HTTPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"):
        options.add_argument(flag)
    with tempfile.TemporaryDirectory() as profile:
        options.add_argument(f"--user-data-dir={profile}")
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            # ImageDecoder needs a secure context: a page from 127.0.0.1 is one.
            driver.get(f"http://127.0.0.1:{server.server_port}/")
            driver.set_script_timeout(30)
            result = {}
            for name, data in files.items():
                frames = driver.execute_async_script(DECODE, base64.b64encode(data).decode())
                if isinstance(frames, str):
                    raise RuntimeError(f"{name}: {frames}")
                result[name] = [(w, h, base64.b64decode(rgb)) for w, h, rgb in frames]
            return result
        finally:
            driver.quit()
            server.shutdown()


def ppm(width, height, rgb):
    return b"P6\n%d %d\n255\n" % (width, height) + rgb


def magick_frames(path):
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run(["convert", path, "+set", "comment", "-coalesce", "-background", "white", "-alpha", "remove",
                               "-alpha", "off", "+adjoin", os.path.join(folder, "%d.ppm")], stderr=subprocess.DEVNULL)
        if done.returncode != 0:
            return None
        count = len(os.listdir(folder))
        return [open(os.path.join(folder, f"{i}.ppm"), "rb").read() for i in range(count)]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for kind in ("valid", "damaged"):
        os.makedirs(os.path.join(folder, kind), exist_ok=True)
    valid = valid_files()
    shown = browser_frames(valid)
    for name, data in valid.items():
        path = os.path.join(folder, "valid", name + ".gif")
        write(path, data)
        for old in os.listdir(os.path.join(folder, "valid")):
            if old.startswith(name + ".") and old.endswith(".ppm"):
                os.remove(os.path.join(folder, "valid", old))
        frames = [ppm(*frame) for frame in shown[name]]
        for i, frame in enumerate(frames):
            write(os.path.join(folder, "valid", f"{name}.{i}.ppm"), frame)
        magick = magick_frames(path)
        if magick is None:
            print(f"{name}: ImageMagick refuses it")
        elif magick != frames:
            print(f"{name}: ImageMagick composes otherwise than chromium")
    for name, data in damaged_files().items():
        write(os.path.join(folder, "damaged", name + ".gif"), data)


if __name__ == "__main__":
    main()
