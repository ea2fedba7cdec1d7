// Makes korvex-typeface.js, the page's typeface part, from the module's glue,
// its WebAssembly and the engine (typefaceworker.js): one classic script that
// a page loads from any host and from the disk (file://), with the
// WebAssembly gzip-compressed inside (the page unpacks it with
// DecompressionStream) and the Worker's source as text (the page makes the
// Worker from a Blob URL). Under Node, require() gives the same two strings.
//   node packtypeface.js GLUE.js MODULE.wasm ENGINE.js OUTPUT.js
"use strict";
const fs = require("fs");
const zlib = require("zlib");

const [glue, wasm, engine, output] = process.argv.slice(2);
if (!output) {
  console.error("usage: packtypeface.js GLUE.js MODULE.wasm ENGINE.js OUTPUT.js");
  process.exit(2);
}
const worker = fs.readFileSync(glue, "utf8") + "\n" + fs.readFileSync(engine, "utf8");
// The gzip header holds no time nor name, so the same module gives the same file.
const wasmGzip = zlib.gzipSync(fs.readFileSync(wasm), { level: 9 }).toString("base64");
const text = `// korvex-typeface.js: the typeface part of korvex.js (FreeType, under the FreeType
// Licence, and korvex-convert typeface's core), loaded by korvex.js when first needed.
(function () {
  var part = {
    worker: ${JSON.stringify(worker)},
    wasmGzip: "${wasmGzip}"
  };
  if (typeof module === "object" && module.exports) module.exports = part;
  else window.dispatchEvent(new CustomEvent("korvextypefacepart", { detail: part }));
})();
`;
fs.writeFileSync(output + ".tmp", text);
fs.renameSync(output + ".tmp", output);
