// The typeface part's engine: runs the module's C functions
// (web/typefacebindings.cpp) for one request at a time. It follows the
// module's glue in the worker's source (web/pack.js puts them
// together): in the page it runs in a Worker made from that source, where it
// answers the page's messages; under Node the API calls it directly.
/* global createKorvexTypefaceModule, WorkerGlobalScope */
function korvexTypefaceEngine(wasmBinary) {
  "use strict";
  return createKorvexTypefaceModule({ wasmBinary: wasmBinary }).then(function (module) {
    var decoder = new TextDecoder();

    function text(address) {
      var heap = module.HEAPU8;
      var end = address;
      while (heap[end] !== 0) ++end;
      return decoder.decode(heap.subarray(address, end));
    }

    function lines(address) {
      var all = text(address);
      return all === "" ? [] : all.replace(/\n$/, "").split("\n");
    }

    // Copies the parts into the module's memory (each ending in a zero byte),
    // calls fn with their addresses and frees them.
    function withMemory(parts, fn) {
      var addresses = [];
      try {
        parts.forEach(function (part) {
          var address = module._malloc(part.length + 1);
          if (!address) throw new RangeError("not enough memory");
          addresses.push(address);
          module.HEAPU8.set(part, address);
          module.HEAPU8[address + part.length] = 0;
        });
        return fn.apply(null, addresses);
      } finally {
        addresses.forEach(function (a) { module._free(a); });
      }
    }

    function result(ok) {
      var at = module._korvex_typeface_output();
      return {
        ok: ok !== 0,
        output: module.HEAPU8.slice(at, at + module._korvex_typeface_output_size()),
        messages: lines(module._korvex_typeface_messages())
      };
    }

    // request: {op: "convert", bytes, pixels, first, last, codePage, width,
    // threshold, dialect, name (UTF-8 bytes)} or {op: "sizes", bytes}.
    function run(request) {
      if (request.op === "sizes") {
        return withMemory([request.bytes], function (at) {
          var r = result(module._korvex_typeface_sizes(at, request.bytes.length));
          r.scalable = module._korvex_typeface_scalable() !== 0;
          r.sizes = lines(module._korvex_typeface_size_list()).map(Number);
          return r;
        });
      }
      return withMemory([request.bytes, request.name], function (at, nameAt) {
        var r = result(module._korvex_typeface_convert(at, request.bytes.length, request.pixels, request.first,
                                                       request.last, request.codePage, request.width,
                                                       request.threshold, request.dialect, nameAt));
        if (r.ok) r.fileName = text(module._korvex_typeface_file_name());
        return r;
      });
    }

    return { run: run };
  });
}

// In a Worker: the first message holds the WebAssembly; every other one is a
// request, answered with {id, result} or {id, error}.
if (typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope) {
  (function () {
    var engine = null;
    self.onmessage = function (event) {
      var data = event.data;
      if (data.wasm) {
        engine = korvexTypefaceEngine(data.wasm);
        engine.then(function () { self.postMessage({ ready: true }); },
                    function (error) { self.postMessage({ failed: String(error && error.message || error) }); });
        return;
      }
      engine.then(function (e) {
        var r = e.run(data.request);
        self.postMessage({ id: data.id, result: r }, [r.output.buffer]);
      }).catch(function (error) {
        self.postMessage({ id: data.id, error: String(error && error.message || error) });
      });
    };
  })();
}
