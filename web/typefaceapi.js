// korvex.convertTypeface and korvex.typefaceSizes (docs/web.md): the
// typeface part (korvex-typeface.js: FreeType and the typeface core, with its
// WebAssembly gzip-compressed inside) is loaded the first time one of them is
// called, from beside korvex.js. In the page it runs in a Worker made from a
// Blob URL (a Worker from a file is refused on file://), one request at a
// time; a request that takes longer than the limit ends the Worker, and the
// next one starts a new one. Under Node it runs in the calling thread.
// unpackWasm comes from korvex.js's prologue (web/prologue.js).
/* global Module, _scriptDir, require, unpackWasm */
Module.korvexTypefaceApi = function (shared) {
  "use strict";
  var TIME_LIMIT_SECONDS = 5;
  var PART_FILE = "korvex-typeface.js";
  var isNode = typeof process === "object" && typeof process.versions === "object" &&
    typeof process.versions.node === "string" && typeof window === "undefined";
  // Where korvex.js came from, read as it was loaded.
  var scriptUrl = typeof _scriptDir === "string" ? _scriptDir : "";

  function fail(name, line) { return { ok: false, output: new Uint8Array(0), messages: [name + ": " + line] }; }

  // ---- Loading the part ----
  var part = null; // promise of {worker: source text, wasmGzip: base64}
  function loadPart() {
    if (part) return part;
    if (isNode) {
      part = Promise.resolve().then(function () {
        return require(require("path").join(require("path").dirname(scriptUrl), PART_FILE));
      });
    } else {
      part = new Promise(function (resolve, reject) {
        var script = document.createElement("script");
        var loaded = function (event) { resolve(event.detail); };
        window.addEventListener("korvextypefacepart", loaded, { once: true });
        script.onerror = function () {
          window.removeEventListener("korvextypefacepart", loaded);
          script.remove();
          reject(new Error(PART_FILE + " could not be loaded"));
        };
        script.src = new URL(PART_FILE, scriptUrl || document.baseURI).href;
        document.head.appendChild(script);
      });
    }
    part.catch(function () { part = null; }); // tried again at the next call
    return part;
  }

  // ---- Running a request ----
  // Under Node: the engine in this thread.
  var nodeEngine = null;
  function runInThread(request) {
    if (!nodeEngine) {
      nodeEngine = loadPart().then(function (p) {
        var folder = require("path").dirname(scriptUrl);
        var engine = new Function("require", "__dirname", "__filename", p.worker + "\nreturn korvexTypefaceEngine;")(
          require, folder, require("path").join(folder, PART_FILE));
        return unpackWasm(p.wasmGzip).then(engine);
      });
      nodeEngine.catch(function () { nodeEngine = null; });
    }
    return nodeEngine.then(function (engine) { return request && { result: engine.run(request) }; });
  }

  // In the page: a Worker, made when first needed and again after one was
  // stopped or failed.
  var worker = null;
  var nextId = 1;
  // The Worker, with .ready: a promise that it has made its module from the
  // WebAssembly unpacked here.
  function startWorker(p) {
    var url = URL.createObjectURL(new Blob([p.worker], { type: "text/javascript" }));
    var w = new Worker(url);
    var compiled = new Promise(function (resolve, reject) {
      w.addEventListener("message", function started(event) {
        if (!event.data.ready && !event.data.failed) return;
        URL.revokeObjectURL(url);
        w.removeEventListener("message", started);
        if (event.data.ready) resolve();
        else reject(new Error("FreeType could not be started: " + event.data.failed));
      });
    });
    // .sent: a promise that the WebAssembly is on its way to the Worker,
    // after which requests may follow it.
    w.sent = unpackWasm(p.wasmGzip).then(function (wasm) { w.postMessage({ wasm: wasm }, [wasm.buffer]); });
    w.ready = w.sent.then(function () { return compiled; });
    w.ready.catch(function () { if (worker === w) stopWorker(); });
    return w;
  }

  function stopWorker() {
    if (worker) worker.terminate();
    worker = null;
  }

  function runInWorker(request) {
    return loadPart().then(function (p) {
      if (!worker) worker = startWorker(p);
      var w = worker;
      var id = nextId++;
      return w.sent.then(function () { return new Promise(function (resolve) {
        var timer = null;
        var end = function (answer) {
          clearTimeout(timer);
          w.removeEventListener("message", message);
          w.removeEventListener("error", error);
          if (!answer.result) stopWorker();
          resolve(answer);
        };
        var message = function (event) {
          if (event.data.failed) end({ error: event.data.failed });
          else if (event.data.id === id) end(event.data);
        };
        var error = function (event) { event.preventDefault(); end({ error: event.message || "the Worker failed" }); };
        timer = setTimeout(function () { end({ stopped: true }); }, TIME_LIMIT_SECONDS * 1000);
        w.addEventListener("message", message);
        w.addEventListener("error", error);
        w.postMessage({ id: id, request: request });
      }); });
    });
  }

  // Loads the part and starts it, so that the first table is made at once.
  function loadTypeface() {
    if (isNode) return runInThread(null).then(function () {});
    return loadPart().then(function (p) {
      if (!worker) worker = startWorker(p);
      return worker.ready;
    });
  }

  // One request at a time, in the order of the calls.
  var queue = Promise.resolve();
  function run(request, name) {
    var answer = queue.then(function () { return isNode ? runInThread(request) : runInWorker(request); });
    queue = answer.catch(function () {});
    return answer.then(function (a) {
      if (a.result) {
        a.result.messages = a.result.messages.map(function (line) { return name + ": " + line; });
        return a.result;
      }
      if (a.stopped)
        return fail(name, "stopped: FreeType took longer than " + TIME_LIMIT_SECONDS + " seconds on the font");
      return fail(name, "FreeType failed on the font (" + a.error + ")");
    }, function (error) {
      return fail(name, "the typeface part could not be loaded: " + error.message);
    });
  }

  // ---- The options, checked as the command line checks them ----
  // A whole number of up to nine digits, digits only, as the command line
  // reads one.
  function wholeNumber(value, what) {
    var text = String(value);
    if (!/^[0-9]{1,9}$/.test(text)) throw new RangeError(what + " needs a whole number, not " + JSON.stringify(value));
    return Number(text);
  }

  function request(bytes, options) {
    if (options.size === undefined || options.size === null) throw new RangeError("size is needed: the cell's height in pixels");
    var r = {
      op: "convert",
      bytes: shared.copyBytes(bytes),
      pixels: wholeNumber(options.size, "size"),
      first: 32,
      last: 127,
      codePage: 0,
      width: 0,
      threshold: 0,
      dialect: shared.dialectRow(options.dialect),
      name: shared.encoder.encode(options.name === undefined || options.name === null ? "" : String(options.name))
    };
    if (options.range !== undefined && options.range !== null) {
      var range = String(options.range);
      var dash = range.indexOf("-");
      if (dash < 0) throw new RangeError("range needs FIRST-LAST, two character codes such as 32-127, not " + JSON.stringify(range));
      r.first = wholeNumber(range.slice(0, dash), "range");
      r.last = wholeNumber(range.slice(dash + 1), "range");
    }
    if (options.codePage !== undefined && options.codePage !== null) {
      r.codePage = shared.codePages().indexOf(String(options.codePage));
      if (r.codePage < 0) throw new RangeError("codePage takes " + shared.codePages().join(", ") + ", not " + JSON.stringify(options.codePage));
    }
    if (options.width !== undefined && options.width !== null) {
      r.width = ["fixed", "variable"].indexOf(options.width) + 1;
      if (r.width === 0) throw new RangeError("width takes fixed or variable, not " + JSON.stringify(options.width));
    }
    if (options.threshold !== undefined && options.threshold !== null) {
      r.threshold = wholeNumber(options.threshold, "threshold");
      if (r.threshold < 1 || r.threshold > 255) throw new RangeError("threshold needs a whole number from 1 to 255");
    }
    return r;
  }

  function convertTypeface(bytes, fileName, options) {
    try {
      return run(request(bytes, options || {}), String(fileName));
    } catch (error) {
      return Promise.reject(error);
    }
  }

  function typefaceSizes(bytes, fileName) {
    try {
      return run({ op: "sizes", bytes: shared.copyBytes(bytes) }, String(fileName)).then(function (r) {
        if (!r.sizes) { r.sizes = []; r.scalable = false; }
        return r;
      });
    } catch (error) {
      return Promise.reject(error);
    }
  }

  return { convertTypeface: convertTypeface, typefaceSizes: typefaceSizes, loadTypeface: loadTypeface };
};
