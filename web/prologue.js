// korvex.js: the converters of korvex-convert compiled to WebAssembly (the
// module is inside this file), with the API of docs/web.md. A classic script:
// it sets window.korvex once the module is ready and then sends the event
// "korvexready"; under Node, require() gives a promise of the API.
(function () {
