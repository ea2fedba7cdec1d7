// korvex.js: the converters of korvex-convert compiled to WebAssembly (the
// module is inside this file), with the API of docs/web.md. A classic script:
// it sets window.korvex once the module is ready and then sends the event
// "korvexready"; under Node, require() gives a promise of the API.
(function () {
  // The WebAssembly of korvex.js and of its typeface part is kept
  // gzip-compressed in base64 inside the script (web/pack.js); this gives
  // the promise of the module's bytes.
  function unpackWasm(base64) {
    if (typeof window === "undefined" && typeof process === "object" && typeof require === "function") {
      return Promise.resolve().then(function () {
        return new Uint8Array(require("zlib").gunzipSync(Buffer.from(base64, "base64")));
      });
    }
    return Promise.resolve().then(function () {
      var text = atob(base64);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
      return new Response(stream).arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }
