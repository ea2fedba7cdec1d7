// Makes the page's scripts from what emcc and the sources give: each one a
// classic script that a page loads from any host and from the disk
// (file://), with its WebAssembly gzip-compressed in base64 inside (the page
// unpacks it with DecompressionStream). Once a server's gzip has had it, that
// is a quarter fewer bytes than the base64 of the plain module.
//
//   node pack.js korvex PROLOGUE.js GLUE.js MODULE.wasm EPILOGUE.js OUTPUT.js
//     korvex.js: the prologue, the module's glue, the WebAssembly as the
//     string wasmGzip, and the epilogue, which unpacks and starts it.
//   node pack.js typeface GLUE.js MODULE.wasm ENGINE.js OUTPUT.js
//     korvex-typeface.js: the Worker's source (the glue and the engine) and
//     the WebAssembly as two strings; under Node, require() gives them.
//   node pack.js minify EMSCRIPTEN_ROOT INPUT.js OUTPUT.js
//     a script without its comments and spaces, printed again from its
//     syntax tree by Emscripten's own optimizer (tools/acorn-optimizer.js,
//     the one that minifies the glue).
"use strict";
const fs = require("fs");
const path = require("path");
const childProcess = require("child_process");

const usage = `usage: pack.js korvex PROLOGUE.js GLUE.js MODULE.wasm EPILOGUE.js OUTPUT.js
       pack.js typeface GLUE.js MODULE.wasm ENGINE.js OUTPUT.js
       pack.js minify EMSCRIPTEN_ROOT INPUT.js OUTPUT.js`;

function read(file) {
  return fs.readFileSync(file, "utf8");
}

// The module compressed by zopfli, whose gzip streams are a twentieth smaller
// than zlib's best and unpack with any gzip reader; its header holds no time
// nor name, so the same module gives the same file. A build without zopfli
// stops here rather than ship a larger page unseen.
function wasmGzipBase64(file) {
  const run = childProcess.spawnSync("zopfli", ["-c", file], { maxBuffer: 64 << 20 });
  if (run.error || run.status !== 0) {
    console.error(`pack.js: zopfli could not compress ${file} (Debian's package zopfli): ${run.error || run.stderr}`);
    process.exit(1);
  }
  return run.stdout.toString("base64");
}

// Whole or not at all: a failed build leaves no half script in the site.
function writeWhole(output, text) {
  try {
    fs.writeFileSync(output + ".tmp", text);
    fs.renameSync(output + ".tmp", output);
  } catch (error) {
    fs.rmSync(output + ".tmp", { force: true });
    throw error;
  }
}

function packKorvex(prologue, glue, wasm, epilogue, output) {
  writeWhole(output, [read(prologue), read(glue), `var wasmGzip = "${wasmGzipBase64(wasm)}";`, read(epilogue)].join("\n"));
}

function packTypeface(glue, wasm, engine, output) {
  const worker = read(glue) + "\n" + read(engine);
  writeWhole(output, `// korvex-typeface.js: the typeface part of korvex.js (FreeType, under the FreeType
// Licence, and korvex-convert typeface's core), loaded by korvex.js when first needed.
(function () {
  var part = {
    worker: ${JSON.stringify(worker)},
    wasmGzip: "${wasmGzipBase64(wasm)}"
  };
  if (typeof module === "object" && module.exports) module.exports = part;
  else window.dispatchEvent(new CustomEvent("korvextypefacepart", { detail: part }));
})();
`);
}

// The optimizer's printer (Emscripten's copy of terser) lacks optional
// chaining (a?.b) and class fields: a script that uses them stops the build
// here, as it would in a --post-js.
function minify(root, input, output) {
  const run = childProcess.spawnSync(process.execPath, [path.join(root, "tools", "acorn-optimizer.js"), input, "minifyWhitespace"],
                                     { encoding: "utf8", maxBuffer: 64 << 20 });
  if (run.status !== 0 || run.stdout.trim() === "") {
    console.error(`${input}: Emscripten's optimizer could not minify it (optional chaining and class fields are ` +
                  `beyond it):\n${run.error || run.stderr}`);
    process.exit(1);
  }
  writeWhole(output, run.stdout);
}

const commands = { korvex: [5, packKorvex], typeface: [4, packTypeface], minify: [3, minify] };
const [command, ...files] = process.argv.slice(2);
if (!commands[command] || files.length !== commands[command][0]) {
  console.error(usage);
  process.exit(2);
}
commands[command][1](...files);
