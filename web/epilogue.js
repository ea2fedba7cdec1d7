  var ready = createKorvexModule().then(function (module) { return module.korvexApi; });
  if (typeof module === "object" && module.exports) {
    module.exports = ready;
  } else {
    ready.then(function (api) {
      window.korvex = api;
      window.dispatchEvent(new Event("korvexready"));
    });
  }
})();
