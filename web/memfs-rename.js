// Linked into every browser build (the app and the tests).
//
// Emscripten 3.1.6's in-memory file system keeps the replaced file in its name table when a file
// is renamed over it: once the new file is deleted, the old one is found again. Saves write a
// temporary file and rename it over the document, so deleting a saved document would bring its
// first version back. After a rename over a file, the replaced file's entry goes too.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    var replaced = null;
    try {
      replaced = FS.lookupPath(newPath).node;
    } catch (e) {
      // nothing there yet
    }
    rename(oldPath, newPath);
    if (replaced && replaced !== FS.lookupPath(newPath).node) FS.hashRemoveNode(replaced);
  };
});
