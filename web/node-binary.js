// Linked into the builds that run under node (the content generator, the tests). Node 18 and
// later have fetch, which Emscripten 3.1.6's loader then tries on the binary's file path and
// fails; handing it the binary read from the disk skips the fetch.
if (typeof process == 'object' && !Module['wasmBinary']) {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
