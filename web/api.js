// The documented API (docs/web.md) over the binding's C functions. Runs
// inside the module, so that it reaches the memory as it grows.
/* global Module, HEAPU8, HEAPU32, _malloc, _free */
Module.korvexApi = (function () {
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();

  var KINDS = { screen: 0, area: 1, icon: 2 };
  var DITHERS = { "floyd-steinberg": 2, atkinson: 3 };

  // The dialects of the core's table, [{value, name, isDefault}], and the
  // row of each value; read once, when first asked for.
  var dialectList = null;
  var dialectRows = {};
  var defaultDialectRow = 0;
  function dialects() {
    if (dialectList) return dialectList;
    dialectList = Object.freeze(lines(Module._korvex_dialects()).map(function (line, row) {
      var field = line.split("\t");
      dialectRows[field[0]] = row;
      if (field[2] === "1") defaultDialectRow = row;
      return Object.freeze({ value: field[0], name: field[1], isDefault: field[2] === "1" });
    }));
    return dialectList;
  }

  // The code pages of the core's list and the row of each name.
  var codePageRows = null;
  function codePageRowTable() {
    if (codePageRows) return codePageRows;
    codePageRows = {};
    codePages().forEach(function (name, row) { codePageRows[name] = row; });
    return codePageRows;
  }

  function choice(table, value, name, fallback) {
    if (value === undefined || value === null) return fallback;
    if (!Object.prototype.hasOwnProperty.call(table, value))
      throw new RangeError(name + " takes " + Object.keys(table).join(", ") + ", not " + JSON.stringify(value));
    return table[value];
  }

  function toBytes(bytes) {
    if (bytes instanceof Uint8Array) return bytes;
    if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes);
    if (ArrayBuffer.isView(bytes)) return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (typeof bytes === "string") return encoder.encode(bytes);
    throw new TypeError("bytes must be a Uint8Array, an ArrayBuffer or a string");
  }

  // Copies the arguments into the module's memory (each ending in a zero
  // byte), calls fn with their addresses and frees them.
  function withMemory(parts, fn) {
    var addresses = [];
    try {
      for (var i = 0; i < parts.length; ++i) {
        var address = _malloc(parts[i].length + 1);
        if (!address) throw new RangeError("not enough memory");
        addresses.push(address);
        HEAPU8.set(parts[i], address);
        HEAPU8[address + parts[i].length] = 0;
      }
      return fn.apply(null, addresses);
    } finally {
      addresses.forEach(function (a) { _free(a); });
    }
  }

  function text(address) {
    var end = address;
    while (HEAPU8[end] !== 0) ++end;
    return decoder.decode(HEAPU8.subarray(address, end));
  }

  function lines(address) {
    var all = text(address);
    return all === "" ? [] : all.replace(/\n$/, "").split("\n");
  }

  function result(ok) {
    var at = Module._korvex_output();
    var size = Module._korvex_output_size();
    return { ok: ok !== 0, output: HEAPU8.slice(at, at + size), messages: lines(Module._korvex_messages()) };
  }

  // The grey rule, inversion, form and dialect of a conversion, checked as
  // korvex-convert checks its options.
  function reductionChoice(options, kind) {
    dialects();
    var picked = {
      dialect: choice(dialectRows, options.dialect, "dialect", defaultDialectRow),
      rule: 0,
      threshold: 0
    };
    if (options.threshold !== undefined && options.threshold !== null) {
      var threshold = Number(options.threshold);
      if (!(threshold >= 0 && threshold <= 255 && Math.floor(threshold) === threshold))
        throw new RangeError("threshold takes a number from 0 to 255");
      picked.rule = 1;
      picked.threshold = threshold;
    }
    if (options.dither !== undefined && options.dither !== null) {
      if (picked.rule === 1) throw new RangeError("choose one of threshold and dither");
      picked.rule = choice(DITHERS, options.dither, "dither", 0);
    }
    if (kind === 2 && options.packed) throw new RangeError("packed is for screens and areas; icons are never packed");
    return picked;
  }

  // The load options of a picture (kind, turn, mirror, fit), checked as
  // korvex-convert checks its options; the binding refuses a rotation or a
  // box out of range.
  function loadChoice(options) {
    var kind = choice(KINDS, options.kind, "kind", -1);
    if (kind < 0) throw new RangeError("kind is needed: screen, area or icon");
    var flips = [].concat(options.flip === undefined || options.flip === null ? [] : options.flip);
    flips.forEach(function (flip) {
      if (flip !== "horizontal" && flip !== "vertical")
        throw new RangeError("flip takes horizontal or vertical, not " + JSON.stringify(flip));
    });
    var fit = "";
    if (options.fit !== undefined && options.fit !== null)
      fit = typeof options.fit === "object" ? options.fit.width + "x" + options.fit.height : String(options.fit);
    return {
      kind: kind,
      rotate: options.rotate === undefined || options.rotate === null ? "" : String(options.rotate),
      horizontal: flips.indexOf("horizontal") >= 0 ? 1 : 0,
      vertical: flips.indexOf("vertical") >= 0 ? 1 : 0,
      fit: fit
    };
  }

  function transformRefused(load) {
    return new RangeError("rotate takes 90, 180 or 270; fit takes WxH up to 240x128 (" + load.rotate + ", " +
                          load.fit + ")");
  }

  // The size of a picture in a PBM file's header ("P4\nW H\n").
  function pbmSize(bytes) {
    var field = String.fromCharCode.apply(null, bytes.subarray(0, 20)).split(/\s+/);
    return { width: Number(field[1]), height: Number(field[2]), header: field[0].length + field[1].length +
             field[2].length + 3 };
  }

  // The last result's pictures: for each file, its arrays' names, delays
  // and pictures (PBM files), in the order of the text.
  function arrayPictures(names) {
    var pictures = names.map(function (name) { return { fileName: name, arrays: [] }; });
    var at = Module._korvex_array_pictures();
    var table = Module._korvex_array_table() >> 2;
    lines(Module._korvex_arrays()).forEach(function (name, i) {
      var size = pbmSize(HEAPU8.subarray(at, at + 20));
      var end = at + size.header + ((size.width + 7) >> 3) * size.height;
      pictures[HEAPU32[table + 2 * i]].arrays.push({ name: name, delay: HEAPU32[table + 2 * i + 1],
                                                     picture: HEAPU8.slice(at, end) });
      at = end;
    });
    return pictures;
  }

  // Converts the pictures ([{bytes, fileName}]) as korvex-convert bitmap
  // converts its FILEs, one at a time.
  function convertSet(pictures, load, reduction, options) {
    var strings = [load.rotate, load.fit].map(function (s) { return encoder.encode(s); });
    var begun = withMemory(strings, function (rotateAt, fitAt) {
      return Module._korvex_pictures_begin(pictures.length > 1 ? 1 : 0, load.kind, rotateAt, load.horizontal,
                                           load.vertical, fitAt, options.packed ? 1 : 0, options.invert ? 1 : 0,
                                           reduction.dialect, reduction.rule, reduction.threshold);
    });
    if (begun < 0) throw transformRefused(load);
    var names = [];
    pictures.every(function (picture) {
      var data = toBytes(picture.bytes);
      var name = String(picture.fileName);
      names.push(name);
      return withMemory([data, encoder.encode(name)], function (at, nameAt) {
        return Module._korvex_pictures_add(at, data.length, nameAt);
      });
    });
    var r = result(Module._korvex_pictures_finish());
    r.status = lines(Module._korvex_status());
    if (r.ok) r.pictures = arrayPictures(names);
    return r;
  }

  // Reads, judges, turns, mirrors and fits a picture once; the object it
  // gives converts it as often as asked (each change of the threshold, the
  // dither, the inversion, the form or the dialect) without doing that again.
  // An animation is read again for each conversion, every frame of it.
  function loadPicture(bytes, fileName, options) {
    options = options || {};
    var load = loadChoice(options);
    var data = toBytes(bytes);
    var strings = [fileName, load.rotate, load.fit].map(function (s) { return encoder.encode(String(s)); });
    var handle = withMemory([data].concat(strings), function (at, nameAt, rotateAt, fitAt) {
      return Module._korvex_load_picture(at, data.length, nameAt, load.kind, rotateAt, load.horizontal,
                                         load.vertical, fitAt);
    });
    if (handle < 0) throw transformRefused(load);
    var animation = Module._korvex_loaded_frames(handle) > 1 ? [{ bytes: data.slice(), fileName: fileName }] : null;
    return Object.freeze({
      convert: function (more) {
        more = more || {};
        if (handle === 0) throw new Error("the picture was freed");
        var c = reductionChoice(more, load.kind);
        var r;
        if (animation) {
          r = convertSet(animation, load, c, more);
        } else {
          r = result(Module._korvex_convert_loaded(handle, more.packed ? 1 : 0, more.invert ? 1 : 0, c.dialect,
                                                   c.rule, c.threshold));
          r.status = lines(Module._korvex_status());
          if (r.ok) r.pictures = arrayPictures([String(fileName)]);
        }
        if (r.ok) {
          r.picture = r.pictures[0].arrays[0].picture;
          var size = pbmSize(r.picture);
          r.width = size.width;
          r.height = size.height;
        }
        return r;
      },
      free: function () {
        if (handle !== 0) Module._korvex_free_loaded(handle);
        handle = 0;
        animation = null;
      }
    });
  }

  function convertPicture(bytes, fileName, options) {
    options = options || {};
    var kind = choice(KINDS, options.kind, "kind", -1);
    if (kind >= 0) reductionChoice(options, kind); // a usage error before the file is read
    var loaded = loadPicture(bytes, fileName, options);
    try {
      return loaded.convert(options);
    } finally {
      loaded.free();
    }
  }

  // Several pictures into one text, as korvex-convert bitmap with several
  // FILEs: a promise of the result; a usage error rejects it.
  function convertPictures(pictures, options) {
    return new Promise(function (resolve) {
      options = options || {};
      var load = loadChoice(options);
      var reduction = reductionChoice(options, load.kind);
      if (!Array.isArray(pictures) || pictures.length === 0)
        throw new RangeError("pictures takes an array of one or more {bytes, fileName}");
      resolve(convertSet(pictures, load, reduction, options));
    });
  }

  function convertFont(bytes, fileName, options) {
    options = options || {};
    var offset = 0;
    if (options.offset !== undefined && options.offset !== null) {
      offset = Number(options.offset);
      if (!(offset >= 32 && offset <= 128 && Math.floor(offset) === offset))
        throw new RangeError("offset takes a whole number from 32 to 128");
    }
    var data = toBytes(bytes);
    var name = encoder.encode(String(fileName));
    return withMemory([data, name], function (at, nameAt) {
      var r = result(Module._korvex_convert_font(at, data.length, nameAt, offset));
      r.status = lines(Module._korvex_status());
      return r;
    });
  }

  function show(bytes, options) {
    options = options || {};
    var format = choice({ pbm: 0, png: 1 }, options.format, "format", 0);
    var hasText = options.text !== undefined && options.text !== null;
    var codePage = choice(codePageRowTable(), options.codePage, "codePage", -1);
    var screen = options.screen || { width: 128, height: 64 };
    if (hasText && !(screen.width >= 1 && screen.width <= 240 && screen.height >= 1 && screen.height <= 128))
      throw new RangeError("screen takes a width from 1 to 240 and a height from 1 to 128");
    var hasArray = options.array !== undefined && options.array !== null;
    if (hasArray && String(options.array) === "")
      throw new RangeError("array takes the name of an array");
    var data = toBytes(bytes);
    var text = encoder.encode(hasText ? String(options.text) : "");
    var arrayName = encoder.encode(hasArray ? String(options.array) : "");
    var name = encoder.encode(options.name === undefined || options.name === null ? "" : String(options.name));
    return withMemory([data, text, arrayName, name], function (at, textAt, arrayAt, nameAt) {
      var r = result(Module._korvex_show(at, data.length, format, hasText ? textAt : 0,
                                         screen.width | 0, screen.height | 0, codePage, hasArray ? arrayAt : 0, nameAt));
      if (r.ok) {
        r.width = Module._korvex_width();
        r.height = Module._korvex_height();
      }
      return r;
    });
  }

  var codePageList = null;
  function codePages() {
    if (!codePageList) codePageList = Object.freeze(lines(Module._korvex_code_pages()));
    return codePageList;
  }

  var formatList = null;
  function typefaceFormats() {
    if (!formatList)
      formatList = Object.freeze(lines(Module._korvex_typeface_formats()).map(function (line) {
        var field = line.split("\t");
        return Object.freeze({ name: field[0], extensions: Object.freeze(field[1].split(", ")) });
      }));
    return formatList;
  }

  var typeface = Module.korvexTypefaceApi({
    encoder: encoder,
    codePages: codePages,
    // A copy: the part may move the bytes to its Worker.
    copyBytes: function (bytes) { return toBytes(bytes).slice(); },
    dialectRow: function (value) { dialects(); return choice(dialectRows, value, "dialect", defaultDialectRow); }
  });

  return Object.freeze({
    convertPicture: convertPicture,
    convertPictures: convertPictures,
    loadPicture: loadPicture,
    convertFont: convertFont,
    show: show,
    convertTypeface: typeface.convertTypeface,
    typefaceSizes: typeface.typefaceSizes,
    loadTypeface: typeface.loadTypeface,
    get dialects() { return dialects(); },
    get codePages() { return codePages(); },
    get typefaceFormats() { return typefaceFormats(); }
  });
})();
