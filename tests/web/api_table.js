// The page's API under Node against korvex-convert, byte for byte: every
// picture of the data folder as every kind, normal and packed, in each
// dialect, inverted or not (and with a threshold and the dithers); every
// font source with the default offset and at 32 and 65; and show of every
// output. Run with node --no-experimental-fetch (Node 20 would fetch the
// module inside korvex.js):
//   node --no-experimental-fetch tests/web/api_table.js SITE_DIR KORVEX_CONVERT DATA_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { differences } = require("./comparison.js");

const [siteDir, convertProgram, dataDir] = process.argv.slice(2);
if (!dataDir) {
  console.error("usage: api_table.js SITE_DIR KORVEX_CONVERT DATA_DIR");
  process.exit(2);
}

// What korvex-convert writes for the arguments, with input on standard input
// when given.
function commandLine(args, input, cwd) {
  const run = spawnSync(path.resolve(convertProgram), args, { input, cwd, maxBuffer: 256 << 20 });
  if (run.error) throw run.error;
  const messages = run.stderr.toString("utf8").replace(/\n$/, "");
  return { ok: run.status === 0, output: run.stdout, messages: messages === "" ? [] : messages.split("\n"), status: run.status };
}

// korvex-convert run on a file in its folder with its bare name, so that a
// refusal names it as the API names it (by the name it is given).
function fileCommandLine(args, file) {
  return commandLine([...args, path.basename(file)], undefined, path.dirname(file));
}

function filesIn(folder, pattern) {
  const found = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (pattern.test(entry.name)) found.push(full);
    }
  };
  walk(folder);
  return found.sort();
}

let failures = 0;
let rows = 0;
function compare(name, web, cli) {
  ++rows;
  const faults = differences(web, cli);
  if (faults.length) {
    ++failures;
    console.log(`FAIL ${name}: ${faults.join("; ")}`);
  }
}

// show of an output: korvex-convert show --output NAME.pbm - reads it from
// standard input and writes the PBM file.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvex-web-"));
const shownPbm = path.join(scratch, "shown.pbm");
function compareShow(name, korvex, text, options) {
  fs.rmSync(shownPbm, { force: true });
  const args = ["show", "--output", shownPbm];
  if (options && options.text !== undefined) args.push("--text", options.text);
  if (options && options.screen) args.push("--screen", `${options.screen.width}x${options.screen.height}`);
  if (options && options.array !== undefined) args.push("--array", options.array);
  const cli = commandLine([...args, "-"], text);
  cli.output = fs.existsSync(shownPbm) ? fs.readFileSync(shownPbm) : Buffer.alloc(0);
  // A refusal names the file as the command line names standard input.
  const web = korvex.show(text, Object.assign({ name: "-" }, options));
  compare(`show of ${name}`, web, cli);
  if (web.ok) {
    const header = Buffer.from(web.output.subarray(0, 20)).toString("latin1").split(/\s+/);
    if (Number(header[1]) !== web.width || Number(header[2]) !== web.height) {
      ++failures;
      console.log(`FAIL show of ${name}: width and height ${web.width} x ${web.height}, PBM ${header[1]} x ${header[2]}`);
    }
  }
  return cli.output;
}

require(path.resolve(siteDir, "korvex.js")).then(async (korvex) => {
  const pictures = filesIn(dataDir, /\.(bmp|png)$/i);
  const fonts = filesIn(dataDir, /\.(c|h|cpp|pas|mpas|bas|mbas)$/i).filter((f) => path.basename(path.dirname(f)) === "fonts");
  if (pictures.length === 0 || fonts.length === 0) {
    console.error(`no pictures or font sources under ${dataDir}`);
    process.exit(1);
  }
  const kinds = ["screen", "area", "icon"];
  const dialects = korvex.dialects.map((d) => d.value);
  for (const file of pictures) {
    const bytes = fs.readFileSync(file);
    const name = path.basename(file);
    const variants = [];
    for (const kind of kinds)
      for (const dialect of dialects)
        for (const packed of kind === "icon" ? [false] : [false, true])
          for (const invert of [false, true]) variants.push({ kind, dialect, packed, invert });
    for (const grey of [{ threshold: 128 }, { threshold: 0 }, { dither: "floyd-steinberg" }, { dither: "atkinson" }])
      variants.push(Object.assign({ kind: "area", dialect: "c", packed: false, invert: false }, grey));
    // Turned, mirrored and fitted before the load rules.
    for (const t of [{ rotate: 90 }, { rotate: 180 }, { rotate: 270 }, { flip: "horizontal" }, { flip: "vertical" },
                     { rotate: 90, flip: ["horizontal", "vertical"] }, { fit: "128x64", kind: "screen" },
                     { fit: "40x40", kind: "icon", rotate: 270 }])
      variants.push(Object.assign({ kind: "area", dialect: "pascal", packed: false, invert: false }, t));
    for (const v of variants) {
      const args = ["bitmap", `--${v.kind}`, "--dialect", v.dialect];
      if (v.rotate) args.push("--rotate", String(v.rotate));
      for (const flip of [].concat(v.flip || [])) args.push("--flip", flip);
      if (v.fit) args.push("--fit", v.fit);
      if (v.packed) args.push("--packed");
      if (v.invert) args.push("--invert");
      if (v.threshold !== undefined) args.push("--threshold", String(v.threshold));
      if (v.dither) args.push("--dither", v.dither);
      const row = `${name} ${args.slice(1).join(" ")}`;
      const web = korvex.convertPicture(bytes, name, v);
      compare(row, web, fileCommandLine(args, file));
      // The picture for the preview is the one its array text shows.
      if (web.ok && !Buffer.from(web.picture).equals(compareShow(row, korvex, Buffer.from(web.output)))) {
        ++failures;
        console.log(`FAIL ${row}: the picture is not the one show draws from the text`);
      }
    }
  }
  // One picture loaded (read and fitted) once and converted again for each
  // reduction, as the page's slider does: each conversion is korvex-convert's
  // for the same options; the status is the messages, the note in the
  // page's words.
  for (const file of pictures) {
    const bytes = fs.readFileSync(file);
    const name = path.basename(file);
    for (const load of [{ kind: "area" }, { kind: "screen", fit: "128x64", rotate: 90 }]) {
      const loaded = korvex.loadPicture(bytes, name, load);
      for (const more of [{}, { threshold: 128 }, { threshold: 0, invert: true }, { dither: "atkinson", dialect: "c" },
                          { packed: true }, {}]) {
        const v = Object.assign({}, load, more);
        const args = ["bitmap", `--${v.kind}`];
        if (v.rotate) args.push("--rotate", String(v.rotate));
        if (v.fit) args.push("--fit", v.fit);
        if (v.dialect) args.push("--dialect", v.dialect);
        if (v.packed) args.push("--packed");
        if (v.invert) args.push("--invert");
        if (v.threshold !== undefined) args.push("--threshold", String(v.threshold));
        if (v.dither) args.push("--dither", v.dither);
        const row = `${name} loaded once, ${args.slice(1).join(" ")}`;
        const web = loaded.convert(more);
        compare(row, web, fileCommandLine(args, file));
        const status = web.messages.map((line) => (line.startsWith("note: ") ? null : line));
        if (web.status.length !== status.length || status.some((line, i) => line === null
              ? !/^Note: .* Move the Threshold slider/.test(web.status[i]) : line !== web.status[i])) {
          ++failures;
          console.log(`FAIL ${row}: status ${JSON.stringify(web.status)}, messages ${JSON.stringify(web.messages)}`);
        }
      }
      loaded.free();
      let refused = "nothing";
      try { loaded.convert({}); } catch (e) { refused = e.constructor.name; }
      if (refused !== "Error") {
        ++failures;
        console.log(`FAIL ${name}: a freed picture converts (${refused})`);
      }
    }
  }
  // Options that korvex-convert refuses as usage errors, before a file is read.
  const anyPicture = fs.readFileSync(pictures[0]);
  for (const [what, call] of [
    ["packed icon", () => korvex.loadPicture(anyPicture, "x.bmp", { kind: "icon" }).convert({ packed: true })],
    ["threshold 256", () => korvex.loadPicture(anyPicture, "x.bmp", { kind: "area" }).convert({ threshold: 256 })],
    ["fit 500x64", () => korvex.loadPicture(anyPicture, "x.bmp", { kind: "area", fit: "500x64" })],
    ["no kind", () => korvex.loadPicture(anyPicture, "x.bmp", {})]]) {
    let thrown = "nothing";
    try { call(); } catch (e) { thrown = e.constructor.name; }
    ++rows;
    if (thrown !== "RangeError") {
      ++failures;
      console.log(`FAIL ${what}: ${thrown} thrown, not a RangeError`);
    }
  }
  // Several pictures into one text, and an animated GIF, as korvex-convert
  // bitmap converts the same files given by name in their folder; the
  // result's pictures are the ones show draws from each array of the text.
  const frame = "bmp/size_8x8_frame_1bpp.bmp";
  const sets = [ // what, options, the same as arguments, the files as [source, name]
    ["two pictures", { kind: "icon", dialect: "c" }, ["--icon", "--dialect", "c"],
     [[frame, "frame.bmp"], ["bmp/size_102x64_text_1bpp.bmp", "text.bmp"]]],
    ["an animated GIF", { kind: "icon", invert: true }, ["--icon", "--invert"],
     [["gif/valid/disposal-background.gif", "spinner.gif"]]],
    ["a GIF, a bitmap and a PNG", { kind: "area", dialect: "basic", threshold: 128, fit: "32x16" },
     ["--area", "--dialect", "basic", "--threshold", "128", "--fit", "32x16"],
     [["gif/valid/transparent-over-frames.gif", "walk.gif"], [frame, "frame.bmp"],
      ["png/valid/size_128x64_shapes_1bpp.png", "shapes.png"]]],
    ["names that differ in case", { kind: "icon", dialect: "basic" }, ["--icon", "--dialect", "basic"],
     [[frame, "frame.bmp"], [frame, "FRAME.bmp"]]],
    ["a refused one", { kind: "icon" }, ["--icon"],
     [["gif/valid/zero-delays.gif", "zero.gif"], ["bmp/bad_text_file.bmp", "text.bmp"],
      ["gif/damaged/cut-in-image-data.gif", "cut.gif"]]]];
  const setFolder = fs.mkdtempSync(path.join(os.tmpdir(), "korvex-web-set-"));
  const setRows = sets.map(([what, options, args, files]) => {
    const names = files.map(([, name]) => name);
    const pictures = files.map(([source, name]) => {
      fs.copyFileSync(path.join(dataDir, source), path.join(setFolder, name));
      return { bytes: fs.readFileSync(path.join(dataDir, source)), fileName: name };
    });
    const run = spawnSync(path.resolve(convertProgram), ["bitmap", ...args, ...names], { cwd: setFolder });
    const text = run.stderr.toString("utf8").replace(/\n$/, "");
    const cli = { ok: run.status === 0, output: run.stdout, messages: text === "" ? [] : text.split("\n"),
                  status: run.status };
    return korvex.convertPictures(pictures, options).then((web) => {
      const row = `convertPictures, ${what}: ${args.join(" ")} ${names.join(" ")}`;
      compare(row, web, cli);
      if (!web.ok) return;
      // Each array's picture is what show draws from that array's text.
      const arrays = Buffer.from(web.output).toString("latin1").split(/\r\n\r\n(?=\/\/|')/);
      const shown = [].concat(...web.pictures.map((p) => p.arrays));
      if (shown.length !== arrays.length || web.pictures.map((p) => p.fileName).join() !== names.join())
        console.log(`FAIL ${row}: ${shown.length} pictures for ${arrays.length} arrays`), ++failures;
      shown.forEach((array, i) => {
        const pbm = compareShow(`${row}, array ${array.name}`, korvex, Buffer.from(arrays[i], "latin1"));
        if (!Buffer.from(array.picture).equals(pbm) || !new RegExp(`const (char )?${array.name}\\b`).test(arrays[i]))
          console.log(`FAIL ${row}: the picture of ${array.name} is not the one show draws`), ++failures;
      });
    });
  });
  // One animated GIF through convertPicture and loadPicture: every frame,
  // as korvex-convert converts it, and again with other options.
  const animated = path.join(dataDir, "gif/valid/disposal-previous.gif");
  const loadedGif = korvex.loadPicture(fs.readFileSync(animated), "disposal-previous.gif", { kind: "icon" });
  for (const [more, args] of [[{}, []], [{ dialect: "c", invert: true }, ["--dialect", "c", "--invert"]]])
    compare(`loadPicture of an animated GIF, ${args.join(" ")}`, loadedGif.convert(more),
            fileCommandLine(["bitmap", "--icon", ...args], animated));
  loadedGif.free();
  compare("convertPicture of an animated GIF", korvex.convertPicture(fs.readFileSync(animated), "disposal-previous.gif",
                                                                    { kind: "screen" }),
          fileCommandLine(["bitmap", "--screen"], animated));
  // Usage errors reject the promise with a RangeError.
  for (const [what, pictures, options] of [["no pictures", [], { kind: "icon" }],
                                           ["a packed icon", [{ bytes: anyPicture, fileName: "x.bmp" }], { kind: "icon", packed: true }],
                                           ["a fit of 500x64", [{ bytes: anyPicture, fileName: "x.bmp" }], { kind: "area", fit: "500x64" }]])
    setRows.push(korvex.convertPictures(pictures, options).then(() => "nothing", (e) => e.constructor.name).then((thrown) => {
      ++rows;
      if (thrown !== "RangeError") {
        ++failures;
        console.log(`FAIL convertPictures with ${what}: ${thrown} thrown, not a RangeError`);
      }
    }));
  await Promise.all(setRows);
  fs.rmSync(setFolder, { recursive: true, force: true });

  for (const file of fonts) {
    const bytes = fs.readFileSync(file);
    const name = path.basename(file);
    for (const offset of [undefined, 32, 65]) {
      const args = offset === undefined ? ["font"] : ["font", "--offset", String(offset)];
      const row = `${name} ${args.slice(1).join(" ") || "(default offset)"}`;
      const web = korvex.convertFont(bytes, name, offset === undefined ? {} : { offset });
      compare(row, web, fileCommandLine(args, file));
      if (web.ok) compareShow(row, korvex, Buffer.from(web.output));
      // A sample text with the converted table's glyphs, as show --text draws it.
      if (web.ok && offset === 32)
        for (const [text, screen] of [["Hello, World!\n0123 \u00c4\u20ac~", null], ["Cut off at the edge", [40, 10]]])
          compareShow(`${row} --text ${JSON.stringify(text)}${screen ? " --screen " + screen.join("x") : ""}`, korvex,
                      Buffer.from(web.output), { text, screen: screen ? { width: screen[0], height: screen[1] } : undefined });
    }
    // A source is itself no font table: show refuses it as korvex-convert does.
    compareShow(`${name} (the source)`, korvex, bytes);
  }
  // A text of several arrays (the frames of an animation, in each dialect):
  // drawn one under another, or the one array named.
  const animation = path.join(dataDir, "gif", "valid", "disposal-none.gif");
  if (fs.existsSync(animation)) {
    for (const dialect of dialects) {
      const frames = commandLine(["bitmap", "--icon", "--dialect", dialect, animation]).output;
      for (const options of [undefined, { array: "disposal_none_gif_1" }, { array: "DISPOSAL_NONE_GIF_2" }, { array: "x" }])
        compareShow(`disposal-none.gif --dialect ${dialect}${options ? " --array " + options.array : ""}`, korvex,
                    frames, options);
    }
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log(`${rows} rows, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
});
