  var ready = unpackWasm(wasmGzip).then(function (wasm) {
    wasmGzip = null;
    return createKorvexModule({ wasmBinary: wasm }).then(function (module) {
      return module.korvexApi;
    });
  });
  if (typeof module === "object" && module.exports) {
    module.exports = ready;
  } else {
    ready.then(function (api) {
      window.korvex = api;
      window.dispatchEvent(new Event("korvexready"));
    });
  }
})();
