// The page: reads files, calls window.korvex (docs/web.md) and draws what it
// returns. Every decision about a file is the core's.
(function () {
  "use strict";

  var STORAGE_KEY = "korvex-page";
  var PANES = ["picture", "font", "show", "typeface"];

  function $(id) { return document.getElementById(id); }

  // ---- Remembered choices ----
  var stored = {};
  try { stored = JSON.parse(localStorage.getItem(STORAGE_KEY) || "{}") || {}; } catch (e) { stored = {}; }
  function remember(key, value) {
    stored[key] = value;
    try { localStorage.setItem(STORAGE_KEY, JSON.stringify(stored)); } catch (e) { /* storage may be off */ }
  }
  // Whether w x h are whole numbers that fit the largest screen, 240 x 128.
  function withinScreen(w, h) {
    return w >= 1 && w <= 240 && h >= 1 && h <= 128 && w % 1 === 0 && h % 1 === 0;
  }

  function restoreSelect(select, key) {
    var value = stored[key];
    if (value === undefined) return;
    for (var i = 0; i < select.options.length; ++i)
      if (select.options[i].value === String(value)) select.value = String(value);
  }

  // ---- Text and files ----
  // The output is in the encoding of its source: UTF-16 with its mark, UTF-8,
  // or an 8-bit code page.
  function decodeText(bytes) {
    if (bytes.length >= 2 && bytes[0] === 0xFF && bytes[1] === 0xFE) return new TextDecoder("utf-16le").decode(bytes);
    if (bytes.length >= 2 && bytes[0] === 0xFE && bytes[1] === 0xFF) return new TextDecoder("utf-16be").decode(bytes);
    try { return new TextDecoder("utf-8", { fatal: true }).decode(bytes); } catch (e) {
      return new TextDecoder("windows-1252").decode(bytes);
    }
  }

  function readFile(file) {
    return new Promise(function (resolve, reject) {
      var reader = new FileReader();
      reader.onload = function () { resolve(new Uint8Array(reader.result)); };
      reader.onerror = function () { reject(reader.error); };
      reader.readAsArrayBuffer(file);
    });
  }

  // A file chooser that reads its file again when the same file is chosen
  // again (it may have changed on the disk), and a pane that takes a dropped
  // file as its chooser does. With several, open takes every file, in order.
  function takeFiles(input, pane, open, several) {
    function take(files) {
      if (files.length) open(several ? Array.prototype.slice.call(files) : files[0]);
    }
    input.addEventListener("change", function () {
      var chosen = Array.prototype.slice.call(input.files);
      input.value = ""; // the same file chosen again is a change again
      take(chosen);
    });
    pane.addEventListener("dragover", function (event) { event.preventDefault(); pane.classList.add("dropping"); });
    pane.addEventListener("dragleave", function () { pane.classList.remove("dropping"); });
    pane.addEventListener("drop", function (event) {
      event.preventDefault();
      pane.classList.remove("dropping");
      take(event.dataTransfer.files);
    });
  }

  function download(bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }

  // Copies the text as converted (a text area would turn its CR LF into LF).
  function copy(text, textarea, status) {
    var done = function () { status.textContent = "Copied to the clipboard."; };
    var fallback = function () {
      textarea.focus();
      textarea.select();
      if (document.execCommand("copy")) done();
      else status.textContent = "The browser did not let the page copy: select the text and copy it.";
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).then(done, fallback);
    else fallback();
  }

  function setStatus(element, lines) { element.textContent = lines.join("\n"); }

  // ---- Pictures ----
  // A raw PBM (P4): header, then the rows 8 pixels a byte, bit 7 leftmost, 1 = ink.
  function parsePbm(bytes) {
    var fields = [];
    var at = 0;
    while (fields.length < 3) {
      while (at < bytes.length && /\s/.test(String.fromCharCode(bytes[at]))) ++at;
      var start = at;
      while (at < bytes.length && !/\s/.test(String.fromCharCode(bytes[at]))) ++at;
      fields.push(String.fromCharCode.apply(null, bytes.subarray(start, at)));
    }
    return { width: Number(fields[1]), height: Number(fields[2]), bits: bytes.subarray(at + 1) };
  }

  // Draws the 1-bit picture at a whole-number zoom: each pixel a square,
  // ink black, background white.
  function drawPicture(canvas, pbm, zoom) {
    var picture = parsePbm(pbm);
    var width = picture.width * zoom;
    var height = picture.height * zoom;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    if (width === 0 || height === 0) return;
    // The picture at 1x, then enlarged without smoothing.
    var plain = document.createElement("canvas");
    plain.width = picture.width;
    plain.height = picture.height;
    var image = plain.getContext("2d").createImageData(picture.width, picture.height);
    var pixels = new Uint32Array(image.data.buffer);
    var stride = (picture.width + 7) >> 3;
    for (var y = 0, at = 0; y < picture.height; ++y) {
      var row = y * stride;
      for (var x = 0; x < picture.width; ++x, ++at)
        pixels[at] = (picture.bits[row + (x >> 3)] & (0x80 >> (x & 7))) ? 0xFF000000 : 0xFFFFFFFF;
    }
    plain.getContext("2d").putImageData(image, 0, 0);
    var context = canvas.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(plain, 0, 0, width, height);
  }

  function clearCanvas(canvas) {
    canvas.width = 0;
    canvas.height = 0;
    canvas.style.width = "0";
    canvas.style.height = "0";
  }

  // A thumbnail's zoom: small pictures larger, none above 64 pixels high
  // where a whole-number zoom allows.
  function thumbnailZoom(pbm) {
    return Math.max(1, Math.min(4, Math.floor(64 / Math.max(1, parsePbm(pbm).height))));
  }

  // How long a frame stays: its delay, and 100 ms for a delay of 10 ms or
  // less, as browsers show such a GIF.
  function frameTime(delay) { return delay > 10 ? delay : 100; }

  function setupPicture(korvex) {
    var file = $("picture-file");
    var kind = $("picture-kind");
    var form = $("picture-form");
    var dialect = $("picture-dialect");
    var invert = $("picture-invert");
    var grey = $("picture-grey");
    var threshold = $("picture-threshold");
    var thresholdValue = $("picture-threshold-value");
    var zoom = $("picture-zoom");
    var status = $("picture-status");
    var canvas = $("picture-canvas");
    var strip = $("picture-strip");
    var animation = $("picture-animation");
    var pauseButton = $("picture-pause");
    var frameOutput = $("picture-frame");
    var output = $("picture-output");
    var copyButton = $("picture-copy");
    var downloadButton = $("picture-download");
    var rotate = $("picture-rotate");
    var flipHorizontal = $("picture-flip-horizontal");
    var flipVertical = $("picture-flip-vertical");
    var fit = $("picture-fit");
    var fitWidth = $("picture-fit-width");
    var fitHeight = $("picture-fit-height");
    var opened = null; // [{bytes, name}], in the order chosen
    var loaded = null; // one picture opened, read and fitted once by korvex.loadPicture with loadedWith's choices
    var loadedWith = "";
    var asked = 0; // the newest conversion of several pictures; an older one's result is dropped
    var result = null;
    var arrays = []; // the result's arrays in the order of the text: {picture, name, delay, pbm}
    var shown = 0; // the array in the preview
    var playing = !(window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches);
    var timer = 0;

    korvex.dialects.forEach(function (d) {
      var option = document.createElement("option");
      option.value = d.value;
      option.textContent = d.name;
      option.selected = d.isDefault;
      dialect.appendChild(option);
    });
    restoreSelect(kind, "kind");
    restoreSelect(dialect, "dialect");
    restoreSelect(zoom, "zoom");
    if (!stored.zoom) zoom.value = "2";
    if (stored.threshold !== undefined) threshold.value = String(stored.threshold);
    restoreSelect(grey, "grey");
    thresholdValue.textContent = threshold.value;

    // What reading the picture depends on: the file is read, judged, turned,
    // mirrored and fitted again only when one of these changes.
    function loadOptions() {
      var choice = { kind: kind.value };
      if (rotate.value) choice.rotate = Number(rotate.value);
      var flips = [];
      if (flipHorizontal.checked) flips.push("horizontal");
      if (flipVertical.checked) flips.push("vertical");
      if (flips.length) choice.flip = flips;
      if (fit.checked) choice.fit = { width: Number(fitWidth.value), height: Number(fitHeight.value) };
      return choice;
    }

    // What each conversion of the loaded picture takes.
    function convertOptions() {
      var choice = {
        packed: form.value === "packed" && kind.value !== "icon",
        invert: invert.checked,
        dialect: dialect.value
      };
      if (grey.value === "threshold") choice.threshold = Number(threshold.value);
      else if (grey.value !== "white") choice.dither = grey.value;
      return choice;
    }

    function forgetLoaded() {
      if (loaded) loaded.free();
      loaded = null;
      loadedWith = "";
    }

    // The frames of the array in the preview: every array of its picture
    // when that is an animation.
    function framesOfShown() {
      var picture = arrays.length ? arrays[shown].picture : -1;
      return arrays.filter(function (a) { return a.picture === picture; });
    }

    function stopTimer() {
      clearTimeout(timer);
      timer = 0;
    }

    // Shows the array at index in the preview and marks its thumbnail; an
    // animation that plays shows its next frame after this one's delay.
    function showArray(index) {
      stopTimer();
      shown = index;
      strip.querySelectorAll("button").forEach(function (b, i) {
        b.setAttribute("aria-current", i === index ? "true" : "false");
      });
      if (!arrays.length) {
        clearCanvas(canvas);
        animation.hidden = true;
        return;
      }
      var array = arrays[index];
      drawPicture(canvas, array.pbm, Number(zoom.value));
      var frames = framesOfShown();
      animation.hidden = frames.length < 2;
      if (frames.length < 2) return;
      var at = frames.indexOf(array);
      pauseButton.textContent = playing ? "Pause" : "Play";
      frameOutput.value = array.name + ": frame " + (at + 1) + " of " + frames.length + ", " + array.delay + " ms";
      if (playing) {
        var next = arrays.indexOf(frames[(at + 1) % frames.length]);
        timer = setTimeout(function () { showArray(next); }, frameTime(array.delay));
      }
    }

    // The thumbnails, one for each array, when there is more than one.
    function fillStrip() {
      strip.textContent = "";
      strip.hidden = arrays.length < 2;
      if (strip.hidden) return;
      arrays.forEach(function (array, i) {
        var item = document.createElement("li");
        var button = document.createElement("button");
        button.type = "button";
        var thumbnail = document.createElement("canvas");
        drawPicture(thumbnail, array.pbm, thumbnailZoom(array.pbm));
        thumbnail.style.width = thumbnail.style.height = "";
        var name = document.createElement("span");
        name.textContent = array.name;
        button.append(thumbnail, name);
        button.addEventListener("click", function () {
          shown = i;
          // A frame chosen stays in the preview.
          if (framesOfShown().length > 1) playing = false;
          showArray(i);
        });
        item.appendChild(button);
        strip.appendChild(item);
      });
    }

    function showResult(made) {
      result = made;
      setStatus(status, made.status);
      output.value = made.ok ? decodeText(made.output) : "";
      copyButton.disabled = downloadButton.disabled = !made.ok;
      arrays = [];
      if (made.ok)
        made.pictures.forEach(function (picture, p) {
          picture.arrays.forEach(function (a) {
            arrays.push({ picture: p, name: a.name, delay: a.delay, pbm: a.picture });
          });
        });
      fillStrip();
      showArray(shown < arrays.length ? shown : 0);
    }

    // A refusal leaves no result of an earlier choice behind.
    function clearResult() {
      ++asked;
      result = null;
      arrays = [];
      output.value = "";
      copyButton.disabled = downloadButton.disabled = true;
      fillStrip();
      showArray(0);
    }

    function fitValid() {
      return withinScreen(Number(fitWidth.value), Number(fitHeight.value));
    }

    function showControls() {
      form.disabled = kind.value === "icon";
      fitWidth.disabled = fitHeight.disabled = !fit.checked;
    }

    function convert() {
      showControls();
      if (!opened) return;
      if (fit.checked && !fitValid()) {
        forgetLoaded();
        clearResult();
        setStatus(status, ["Fit to a width from 1 to 240 and a height from 1 to 128."]);
        return;
      }
      var choice = loadOptions();
      if (opened.length > 1) {
        // Several pictures: one text, all or nothing, as korvex-convert makes it.
        var mine = ++asked;
        korvex.convertPictures(opened.map(function (o) { return { bytes: o.bytes, fileName: o.name }; }),
                               Object.assign(choice, convertOptions())).then(function (made) {
          if (mine === asked) showResult(made);
        }, function (error) {
          if (mine !== asked) return;
          clearResult();
          setStatus(status, [error.message]);
        });
        return;
      }
      var key = JSON.stringify(choice);
      if (!loaded || key !== loadedWith) {
        forgetLoaded();
        loaded = korvex.loadPicture(opened[0].bytes, opened[0].name, choice);
        loadedWith = key;
      }
      ++asked;
      showResult(loaded.convert(convertOptions()));
    }

    // The array text's name: as korvex-convert --output-dir names one
    // picture's; several pictures make pictures.txt.
    function outputName() {
      return opened.length === 1 ? opened[0].name.replace(/\.[^.]*$/, "") + ".txt" : "pictures.txt";
    }

    function open(chosen) {
      Promise.all(chosen.map(function (one) {
        return readFile(one).then(function (bytes) { return { bytes: bytes, name: one.name }; }, function (error) {
          throw new Error("cannot read " + one.name + ": " + error.message);
        });
      })).then(function (files) {
        forgetLoaded();
        opened = files;
        shown = 0;
        convert();
      }, function (error) {
        forgetLoaded();
        opened = null;
        clearResult();
        setStatus(status, [error.message]);
      });
    }

    takeFiles(file, $("picture-pane"), open, true);
    kind.addEventListener("change", function () { remember("kind", kind.value); convert(); });
    dialect.addEventListener("change", function () { remember("dialect", dialect.value); convert(); });
    form.addEventListener("change", convert);
    invert.addEventListener("change", convert);
    [rotate, flipHorizontal, flipVertical, fit].forEach(function (c) { c.addEventListener("change", convert); });
    [fitWidth, fitHeight].forEach(function (c) { c.addEventListener("input", convert); });
    grey.addEventListener("change", function () { remember("grey", grey.value); convert(); });
    // The preview follows the slider as it moves; moving it chooses the
    // threshold rule.
    threshold.addEventListener("input", function () {
      thresholdValue.textContent = threshold.value;
      remember("threshold", Number(threshold.value));
      if (grey.value !== "threshold") {
        grey.value = "threshold";
        remember("grey", grey.value);
      }
      convert();
    });
    zoom.addEventListener("change", function () { remember("zoom", Number(zoom.value)); showArray(shown); });
    pauseButton.addEventListener("click", function () {
      playing = !playing;
      showArray(shown);
    });
    copyButton.addEventListener("click", function () { copy(decodeText(result.output), output, status); });
    downloadButton.addEventListener("click", function () { download(result.output, outputName(), "text/plain"); });
    showControls();
  }

  // ---- Sample text ----
  // The sample text of a pane's font table (table() gives the last result)
  // on the screen, drawn by the same core call as korvex-convert show TABLE
  // --text; redrawn as the text or the screen changes. Returns the drawing.
  function setupSample(korvex, pane, table) {
    var sample = $(pane + "-sample");
    var screenWidth = $(pane + "-screen-width");
    var screenHeight = $(pane + "-screen-height");
    var sampleStatus = $(pane + "-sample-status");
    var sampleCanvas = $(pane + "-sample-canvas");

    function drawSample() {
      var result = table();
      if (!result || !result.ok) {
        sampleStatus.textContent = "";
        clearCanvas(sampleCanvas);
        return;
      }
      var w = Number(screenWidth.value);
      var h = Number(screenHeight.value);
      if (!withinScreen(w, h)) {
        sampleStatus.textContent = "The screen is 1 to 240 wide and 1 to 128 high.";
        clearCanvas(sampleCanvas);
        return;
      }
      var drawn = korvex.show(result.output, { text: sample.value, screen: { width: w, height: h } });
      setStatus(sampleStatus, drawn.messages);
      if (drawn.ok) drawPicture(sampleCanvas, drawn.output, 2);
      else clearCanvas(sampleCanvas);
    }

    [sample, screenWidth, screenHeight].forEach(function (c) { c.addEventListener("input", drawSample); });
    return drawSample;
  }

  // ---- Fonts ----
  function setupFont(korvex) {
    var file = $("font-file");
    var offset = $("font-offset");
    var convertButton = $("font-convert");
    var status = $("font-status");
    var output = $("font-output");
    var sheet = $("font-sheet");
    var copyButton = $("font-copy");
    var downloadButton = $("font-download");
    var opened = null;
    var result = null;

    var drawSample = setupSample(korvex, "font", function () { return result; });

    function offsetChoice() {
      if (offset.value.trim() === "") return {};
      return { offset: Number(offset.value) };
    }

    // A refusal leaves no table of an earlier choice behind.
    function clearResult() {
      result = null;
      output.value = "";
      copyButton.disabled = downloadButton.disabled = true;
      clearCanvas(sheet);
      drawSample();
    }

    function convert() {
      if (!opened) return;
      var choice = offsetChoice();
      if (choice.offset !== undefined && !(choice.offset >= 32 && choice.offset <= 128 && choice.offset % 1 === 0)) {
        clearResult();
        setStatus(status, ["The offset is a whole number from 32 to 128."]);
        return;
      }
      result = korvex.convertFont(opened.bytes, opened.name, choice);
      setStatus(status, result.messages);
      output.value = result.ok ? decodeText(result.output) : "";
      copyButton.disabled = downloadButton.disabled = !result.ok;
      if (result.ok) drawPicture(sheet, korvex.show(result.output).output, 2);
      else clearCanvas(sheet);
      drawSample();
    }

    function open(chosen) {
      readFile(chosen).then(function (bytes) {
        opened = { bytes: bytes, name: chosen.name };
        // The status line as the window shows it once the source is read; a
        // source that cannot be converted shows why, and Convert stays off.
        var read = korvex.convertFont(bytes, chosen.name, {});
        clearResult();
        setStatus(status, read.ok && read.status.length ? read.status : read.messages);
        convertButton.disabled = !read.ok;
      }, function (error) {
        opened = null;
        clearResult();
        convertButton.disabled = true;
        setStatus(status, ["cannot read " + chosen.name + ": " + error.message]);
      });
    }

    takeFiles(file, $("font-pane"), open);
    convertButton.addEventListener("click", convert);
    offset.addEventListener("keydown", function (event) { if (event.key === "Enter") convert(); });
    copyButton.addEventListener("click", function () { copy(decodeText(result.output), output, status); });
    // The converted table keeps its source's file name.
    downloadButton.addEventListener("click", function () { download(result.output, opened.name, "text/plain"); });
  }

  // ---- Show ----
  function setupShow(korvex) {
    var file = $("show-file");
    var text = $("show-text");
    var status = $("show-status");
    var canvas = $("show-canvas");
    var pngButton = $("show-download-png");
    var pbmButton = $("show-download-pbm");
    var shown = null;
    var name = "picture";

    // fileName: the file's name, which a refusal names; none for typed text.
    function show(bytes, fileName) {
      shown = korvex.show(bytes, { name: fileName });
      setStatus(status, shown.messages);
      pngButton.disabled = pbmButton.disabled = !shown.ok;
      if (shown.ok) drawPicture(canvas, shown.output, 2);
      else clearCanvas(canvas);
    }

    function clear(lines) {
      shown = null;
      setStatus(status, lines);
      pngButton.disabled = pbmButton.disabled = true;
      clearCanvas(canvas);
    }

    takeFiles(file, $("show-pane"), function (chosen) {
      readFile(chosen).then(function (bytes) {
        name = chosen.name.replace(/\.[^.]*$/, "") || "picture";
        text.value = decodeText(bytes);
        show(bytes, chosen.name);
      }, function (error) {
        text.value = "";
        clear(["cannot read " + chosen.name + ": " + error.message]);
      });
    });
    text.addEventListener("input", function () {
      name = "picture";
      if (text.value.trim() === "") {
        clear(["Nothing shown yet."]);
      } else {
        show(text.value);
      }
    });
    pbmButton.addEventListener("click", function () { download(shown.output, name + ".pbm", "image/x-portable-bitmap"); });
    pngButton.addEventListener("click", function () {
      var png = korvex.show(text.value, { format: "png" });
      if (png.ok) download(png.output, name + ".png", "image/png");
      else setStatus(status, png.messages);
    });
  }

  // ---- Typeface ----
  // The part with FreeType is loaded when the pane is first opened; every
  // change of the font or a choice makes the table again (in the part's
  // Worker), and the newest choice wins: a change made while a table is
  // being made is made next, the ones between are skipped.
  var CODE_PAGE_NAMES = {
    "1252": "1252: Western European", "1250": "1250: Central European", "1251": "1251: Cyrillic",
    "latin-1": "Latin-1 (ISO 8859-1)", "unicode": "Unicode: the code is the code point"
  };

  function setupTypeface(korvex) {
    var file = $("typeface-file");
    var size = $("typeface-size");
    var first = $("typeface-first");
    var last = $("typeface-last");
    var codePage = $("typeface-code-page");
    var width = $("typeface-width");
    var grey = $("typeface-grey");
    var threshold = $("typeface-threshold");
    var thresholdValue = $("typeface-threshold-value");
    var dialect = $("typeface-dialect");
    var name = $("typeface-name");
    var status = $("typeface-status");
    var output = $("typeface-output");
    var copyButton = $("typeface-copy");
    var downloadButton = $("typeface-download");
    var sheet = $("typeface-sheet");
    var opened = null; // {bytes, name}
    var result = null;
    var loading = null;
    var busy = false;
    var wanted = false;

    korvex.dialects.forEach(function (d) {
      var option = document.createElement("option");
      option.value = d.value;
      option.textContent = d.name;
      option.selected = d.isDefault;
      dialect.appendChild(option);
    });
    korvex.codePages.forEach(function (page, i) {
      var option = document.createElement("option");
      option.value = page;
      option.textContent = CODE_PAGE_NAMES[page] || page;
      option.selected = i === 0;
      codePage.appendChild(option);
    });
    // The kinds of font, from the core's table: the chooser's filter and label.
    var extensions = [];
    korvex.typefaceFormats.forEach(function (format) {
      format.extensions.forEach(function (extension) {
        // A browser matches a file's last extension: ".pcf.gz" is ".gz".
        extensions.push(extension, extension.replace(/^.*(\.[^.]+)$/, "$1"));
      });
    });
    file.accept = extensions.filter(function (e, i) { return extensions.indexOf(e) === i; }).join(",");
    $("typeface-file-label").textContent = "Font: " + korvex.typefaceFormats.map(function (format) {
      return format.name + " (" + format.extensions.join(", ") + ")";
    }).join(", ") + "; or drop it on this pane";
    restoreSelect(dialect, "typefaceDialect");
    restoreSelect(codePage, "typefaceCodePage");
    restoreSelect(width, "typefaceWidth");
    if (stored.typefaceThreshold !== undefined) threshold.value = String(stored.typefaceThreshold);
    grey.checked = stored.typefaceGrey === true;
    thresholdValue.textContent = threshold.value;
    size.disabled = true;

    function options() {
      var choice = { size: Number(size.value), range: first.value + "-" + last.value, codePage: codePage.value,
                     dialect: dialect.value };
      if (width.value) choice.width = width.value;
      if (grey.checked) choice.threshold = Number(threshold.value);
      if (name.value !== "") choice.name = name.value;
      return choice;
    }

    function showControls() { threshold.disabled = !grey.checked; }

    var drawSample = setupSample(korvex, "typeface", function () { return result; });

    function showResult(made) {
      result = made;
      setStatus(status, made.messages);
      output.value = made.ok ? decodeText(made.output) : "";
      copyButton.disabled = downloadButton.disabled = !made.ok;
      if (made.ok) drawPicture(sheet, korvex.show(made.output).output, 2);
      else clearCanvas(sheet);
      drawSample();
      performance.mark("korvex-typeface-drawn");
    }

    // Makes the table for the current choices, one at a time.
    function convert() {
      showControls();
      if (!opened || size.options.length === 0) return;
      wanted = true;
      if (busy) return;
      wanted = false;
      busy = true;
      var font = opened;
      var request;
      try {
        request = korvex.convertTypeface(font.bytes, font.name, options());
      } catch (error) {
        request = Promise.reject(error);
      }
      performance.mark("korvex-typeface-asked");
      request.then(function (made) {
        if (font === opened) showResult(made);
      }, function (error) {
        if (font === opened) setStatus(status, [error.message]);
      }).catch(function (error) {
        setStatus(status, [String(error)]);
      }).then(function () {
        busy = false;
        if (wanted) convert();
      });
    }

    function fillSizes(sizes) {
      var previous = Number(size.value) || stored.typefaceSize || 16;
      size.textContent = "";
      var heights = [];
      var strikes = {};
      if (sizes.scalable) {
        sizes.sizes.forEach(function (s) { strikes[s] = true; });
        for (var h = 1; h <= 255; ++h) heights.push(h);
      } else {
        heights = sizes.sizes;
      }
      var chosen = heights.indexOf(previous) >= 0 ? previous : heights[0];
      // A bitmap font: the size nearest to the previous one.
      heights.forEach(function (h) { if (Math.abs(h - previous) < Math.abs(chosen - previous)) chosen = h; });
      heights.forEach(function (h) {
        var option = document.createElement("option");
        option.value = String(h);
        option.textContent = strikes[h] ? h + " (a bitmap strike of the font)" : String(h);
        option.selected = h === chosen;
        size.appendChild(option);
      });
      size.disabled = heights.length === 0;
    }

    function open(chosen) {
      if (!chosen) return;
      var fontName = chosen.name;
      readFile(chosen).then(function (bytes) {
        var font = { bytes: bytes, name: fontName };
        opened = font;
        result = null;
        setStatus(status, ["Reading " + fontName + "…"]);
        return korvex.typefaceSizes(bytes, fontName).then(function (sizes) {
          if (font !== opened) return;
          if (!sizes.ok) {
            fillSizes({ scalable: false, sizes: [] });
            showResult(sizes);
            return;
          }
          fillSizes(sizes);
          convert();
        });
      }, function (error) {
        opened = null;
        setStatus(status, ["cannot read " + fontName + ": " + error.message]);
      });
    }

    file.addEventListener("change", function () { open(file.files[0]); });
    var pane = $("typeface-pane");
    pane.addEventListener("dragover", function (event) { event.preventDefault(); pane.classList.add("dropping"); });
    pane.addEventListener("dragleave", function () { pane.classList.remove("dropping"); });
    pane.addEventListener("drop", function (event) {
      event.preventDefault();
      pane.classList.remove("dropping");
      if (event.dataTransfer.files.length) open(event.dataTransfer.files[0]);
    });
    size.addEventListener("change", function () { remember("typefaceSize", Number(size.value)); convert(); });
    dialect.addEventListener("change", function () { remember("typefaceDialect", dialect.value); convert(); });
    codePage.addEventListener("change", function () { remember("typefaceCodePage", codePage.value); convert(); });
    width.addEventListener("change", function () { remember("typefaceWidth", width.value); convert(); });
    grey.addEventListener("change", function () { remember("typefaceGrey", grey.checked); convert(); });
    threshold.addEventListener("input", function () {
      thresholdValue.textContent = threshold.value;
      remember("typefaceThreshold", Number(threshold.value));
      convert();
    });
    [first, last, name].forEach(function (c) { c.addEventListener("input", convert); });
    copyButton.addEventListener("click", function () { copy(decodeText(result.output), output, status); });
    // Named as a user names the table with --output: its array's name.
    downloadButton.addEventListener("click", function () { download(result.output, result.fileName, "text/plain"); });
    showControls();

    // Loads the part the first time the pane is shown.
    return function shown() {
      if (loading) return;
      setStatus(status, ["Loading FreeType…"]);
      loading = korvex.loadTypeface().then(function () {
        if (!opened) setStatus(status, ["No font opened."]);
        pane.classList.add("loaded");
      }, function (error) {
        loading = null;
        setStatus(status, [error.message]);
      });
    };
  }

  // ---- Panes ----
  // onShown: pane name -> what to do when it is shown.
  function setupPanes(onShown) {
    var tabs = PANES.map(function (pane) { return $("tab-" + pane); });
    function choose(pane, focus) {
      PANES.forEach(function (other, i) {
        var chosen = other === pane;
        $(other + "-pane").hidden = !chosen;
        tabs[i].setAttribute("aria-selected", chosen ? "true" : "false");
        tabs[i].tabIndex = chosen ? 0 : -1;
        if (chosen && focus) tabs[i].focus();
      });
      remember("pane", pane);
      if (onShown[pane]) onShown[pane]();
    }
    tabs.forEach(function (tab, i) {
      tab.addEventListener("click", function () { choose(PANES[i], false); });
      // Arrow keys move between the tabs.
      tab.addEventListener("keydown", function (event) {
        var step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
        if (step === 0) return;
        event.preventDefault();
        choose(PANES[(i + step + PANES.length) % PANES.length], true);
      });
    });
    choose(PANES.indexOf(stored.pane) >= 0 ? stored.pane : "picture", false);
  }

  function start() {
    var korvex = window.korvex;
    // A file dropped anywhere but on a pane must not take the browser away
    // from the page (it would open the file in its place).
    ["dragover", "drop"].forEach(function (type) {
      document.addEventListener(type, function (event) { event.preventDefault(); });
    });
    $("page-loading").hidden = true;
    setupPicture(korvex);
    setupFont(korvex);
    setupShow(korvex);
    setupPanes({ typeface: setupTypeface(korvex) });
    document.body.classList.add("ready");
    performance.mark("korvex-page-ready");
  }

  if (window.korvex) start();
  else window.addEventListener("korvexready", start, { once: true });
})();
