// The page's typeface API under Node against korvex-convert typeface, byte
// for byte: the fonts that the Linux typeface tests draw (TrueType with and
// without bitmap strikes, X11 PCF, a Windows .fon of fonts-wine)
// at 8, 10, 12 and 16 pixels in code pages 1250, 1251 and 1252, fixed and
// variable; grey drawing, the dialects, a name; --list-sizes of each; a
// TrueType collection; and damaged fonts, which give the command line's
// message. Run with
// node --no-experimental-fetch (as api_table.js):
//   node --no-experimental-fetch tests/web/typeface_table.js SITE_DIR KORVEX_CONVERT
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { differences } = require("./comparison.js");

const [siteDir, convertArgument] = process.argv.slice(2);
if (!convertArgument) {
  console.error("usage: typeface_table.js SITE_DIR KORVEX_CONVERT");
  process.exit(2);
}
// Run in each font's folder, so its path must not be relative.
const convertProgram = path.resolve(convertArgument);

// The fonts of the Linux typeface tests (Debian's font packages).
const fonts = [
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
  "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
  "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
  "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
  "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf",
  "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf",
  "/usr/share/fonts/X11/misc/6x13.pcf.gz",
  "/usr/share/fonts/X11/misc/5x7.pcf.gz",
  "/usr/share/fonts/X11/misc/10x20-ISO8859-1.pcf.gz",
];
const missing = fonts.filter((f) => !fs.existsSync(f));
if (missing.length) {
  console.error(`missing fonts (scripts/need-packages.sh --for test): ${missing.join(", ")}`);
  process.exit(1);
}
// A Windows .fon of Debian's fonts-wine: MS Sans Serif, with several strikes.
const fon = "/usr/share/wine/fonts/sserife.fon";
if (!fs.existsSync(fon)) {
  console.error(`missing ${fon} (fonts-wine: scripts/need-packages.sh --for web)`);
  process.exit(1);
}
fonts.push(fon);

// korvex-convert typeface run in the font's folder with its bare name, so that
// its messages name the font as the API's do.
function commandLine(file, args) {
  const run = spawnSync(convertProgram, ["typeface", path.basename(file), ...args],
                        { cwd: path.dirname(file), maxBuffer: 64 << 20, timeout: 60000 });
  if (run.error) throw run.error;
  const messages = run.stderr.toString("utf8").replace(/\n$/, "");
  return { ok: run.status === 0, output: run.stdout, messages: messages === "" ? [] : messages.split("\n"), status: run.status };
}

let rows = 0;
let failures = 0;
function compare(row, web, cli) {
  ++rows;
  const faults = differences(web, cli);
  if (faults.length) {
    ++failures;
    console.log(`FAIL ${row}: ${faults.join("; ")}`);
  }
}

// The command line's arguments for the API's options.
function argumentsOf(options) {
  const args = ["--size", String(options.size)];
  if (options.range) args.push("--range", options.range);
  if (options.codePage) args.push("--code-page", options.codePage);
  if (options.width) args.push(`--${options.width}`);
  if (options.threshold !== undefined) args.push("--threshold", String(options.threshold));
  if (options.dialect) args.push("--dialect", options.dialect);
  if (options.name !== undefined) args.push("--name", options.name);
  return args;
}

async function compareTable(korvex, file, bytes, options) {
  const args = argumentsOf(options);
  const web = await korvex.convertTypeface(bytes, path.basename(file), options);
  compare(`${path.basename(file)} ${args.join(" ")}`, web, commandLine(file, args));
  // Downloaded under the array's name, with the dialect's extension.
  if (web.ok) {
    const extension = { pascal: ".mpas", basic: ".mbas", c: ".c" }[options.dialect || "pascal"];
    const name = (Buffer.from(web.output).toString("utf8").match(/^const (?:unsigned short )?(\w+)/m) || [])[1];
    if (web.fileName !== name + extension) {
      ++failures;
      console.log(`FAIL ${path.basename(file)} ${args.join(" ")}: file name ${web.fileName}, array ${name}`);
    }
  }
}

// Damaged fonts, written into a scratch folder: each is refused as on the
// command line, never a crash or a hang.
function damagedFonts(folder) {
  const dejavu = fs.readFileSync(fonts[1]);
  const pcf = fs.readFileSync("/usr/share/fonts/X11/misc/6x13.pcf.gz");
  const garbage = Buffer.alloc(4096);
  for (let i = 0, x = 12345; i < garbage.length; ++i) garbage[i] = (x = (x * 1103515245 + 12345) >>> 0) >>> 24;
  const damaged = {
    "cut-in-half.ttf": dejavu.subarray(0, dejavu.length >> 1),
    "cut-after-header.ttf": dejavu.subarray(0, 300),
    "cut-short.pcf.gz": pcf.subarray(0, pcf.length >> 1),
    "garbage.ttf": garbage,
    "empty.ttf": Buffer.alloc(0),
    // A BDF font without a glyph.
    "noglyphs.bdf": Buffer.from("STARTFONT 2.1\nFONT -misc-empty-medium-r-normal--8-80-75-75-c-50-iso10646-1\n" +
                                "SIZE 8 75 75\nFONTBOUNDINGBOX 5 8 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\n" +
                                "FONT_DESCENT 1\nENDPROPERTIES\nCHARS 0\nENDFONT\n"),
  };
  const type1 = "/usr/share/fonts/type1/urw-base35/NimbusMonoPS-Regular.t1";
  if (!fs.existsSync(type1)) throw new Error(`missing ${type1} (fonts-urw-base35: scripts/need-packages.sh --for web)`);
  damaged["NimbusMonoPS-Regular.t1"] = fs.readFileSync(type1);
  return Object.entries(damaged).map(([name, bytes]) => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
    return file;
  });
}

require(path.resolve(siteDir, "korvex.js")).then(async (korvex) => {
  for (const file of fonts) {
    const bytes = fs.readFileSync(file);
    const sizes = await korvex.typefaceSizes(bytes, path.basename(file));
    compare(`${path.basename(file)} --list-sizes`, sizes, commandLine(file, ["--list-sizes"]));
    if (sizes.ok) {
      const listed = commandLine(file, ["--list-sizes"]).output.toString().split("\n").filter((l) => /^[0-9]+/.test(l))
        .map((l) => Number(l.match(/^[0-9]+/)[0]));
      if (JSON.stringify(sizes.sizes) !== JSON.stringify(listed)) {
        ++failures;
        console.log(`FAIL ${path.basename(file)}: sizes ${JSON.stringify(sizes.sizes)}, --list-sizes ${JSON.stringify(listed)}`);
      }
    }
    const pixels = sizes.scalable ? [8, 10, 12, 16] : [8, 10, 12, 16].concat(sizes.sizes || []);
    for (const size of [...new Set(pixels)])
      for (const codePage of ["1250", "1251", "1252"])
        for (const width of ["fixed", "variable"])
          await compareTable(korvex, file, bytes, { size, range: "32-255", codePage, width });
    if (!sizes.ok) continue;
    // The font's own width, grey drawing, the other dialects, a name.
    const size = sizes.scalable ? 12 : sizes.sizes[0];
    await compareTable(korvex, file, bytes, { size });
    await compareTable(korvex, file, bytes, { size, threshold: 100, dialect: "c" });
    await compareTable(korvex, file, bytes, { size, dialect: "basic", name: "Mine \u00e9", range: "48-57" });
    await compareTable(korvex, file, bytes, { size, codePage: "unicode", range: "128-383" });
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvex-typeface-"));
  for (const file of damagedFonts(scratch)) {
    const bytes = fs.readFileSync(file);
    compare(`${path.basename(file)} --list-sizes`, await korvex.typefaceSizes(bytes, path.basename(file)),
            commandLine(file, ["--list-sizes"]));
    await compareTable(korvex, file, bytes, { size: 16 });
  }
  // A TrueType collection of DejaVu Sans Mono and DejaVu Sans (made by
  // tests/support/make_ttc.py): its first face.
  const collection = path.join(scratch, "faces.ttc");
  const joined = spawnSync("python3", [path.join(__dirname, "..", "support", "make_ttc.py"), collection, fonts[1], fonts[0]]);
  if (joined.status !== 0) throw new Error(`make_ttc.py failed: ${joined.error || joined.stderr}`);
  const faces = fs.readFileSync(collection);
  compare("faces.ttc --list-sizes", await korvex.typefaceSizes(faces, "faces.ttc"), commandLine(collection, ["--list-sizes"]));
  await compareTable(korvex, collection, faces, { size: 16, range: "32-255", codePage: "1250" });
  fs.rmSync(scratch, { recursive: true, force: true });
  // Options the command line refuses as usage errors are refused at once.
  for (const options of [{}, { size: "8px" }, { size: 8, range: "32" }, { size: 8, range: "A-Z" }, { size: 8, codePage: "437" },
                         { size: 8, threshold: 0 }, { size: 8, width: "wide" }, { size: 8, dialect: "ada" }]) {
    ++rows;
    const refused = await korvex.convertTypeface(fs.readFileSync(fonts[0]), "x.ttf", options).then(() => null, (e) => e);
    if (!(refused instanceof RangeError)) {
      ++failures;
      console.log(`FAIL ${JSON.stringify(options)}: not refused with a RangeError`);
    }
  }
  console.log(`${rows} rows, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
});
