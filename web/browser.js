// Linked into the app's browser build: what the app asks of its page (src/engine/Browser.h).
//
// - The data folder (SDL's private folder, under /libsdl) lives on IndexedDB: loaded before main
//   runs, and every file or folder written or deleted there is written to IndexedDB shortly
//   after, and at once when the page is hidden or left, so that a story survives closing the tab.
// - A hidden text field brings up a tablet's on-screen keyboard while a text field is edited;
//   what it receives goes to the app as typed text.
// - Sound starts on the first touch, click or key press (browsers start audio muted).

(function () {
  var DATA_FOLDER = '/libsdl';
  var SAVE_DELAY_MS = 300;
  var KEY_BACKSPACE = 8;  // SDL key codes
  var KEY_RETURN = 13;

  // --- the data folder ---------------------------------------------------------------------

  // Paths changed since the last save. Emscripten's own sync finds changes by modification time,
  // which misses a document saved again: a save carries the replaced file's time over.
  var changed = {};
  var saveTimer = null;

  function saveData() {
    if (saveTimer) {
      clearTimeout(saveTimer);
      saveTimer = null;
    }
    var db = IDBFS.dbs[DATA_FOLDER];
    var paths = Object.keys(changed);
    if (!db || !paths.length) return;
    changed = {};
    // One transaction, made now: it is written even when the page is going away.
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    transaction.onerror = function (event) {
      console.error('Story Stage could not save to the browser storage:', transaction.error);
      paths.forEach(function (path) { changed[path] = true; });  // tried again with the next change
      event.preventDefault();
    };
    paths.forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (error, entry) {
        if (error) store.delete(path);  // gone
        else store.put(entry, path);
      });
    });
    if (transaction.commit) transaction.commit();
  }

  function noteChange(path) {
    path = PATH_FS.resolve(path);
    if (path.indexOf(DATA_FOLDER + '/') !== 0) return;
    changed[path] = true;
    // Debounced, not postponed: a steady run of saves is written at most SAVE_DELAY_MS behind.
    if (!saveTimer) saveTimer = setTimeout(saveData, SAVE_DELAY_MS);
  }

  // Every change of a file or folder goes through one of these.
  function watchChanges() {
    ['mkdir', 'rmdir', 'unlink'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (path) {
        var result = original.apply(this, arguments);
        noteChange(path);
        return result;
      };
    });
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      rename.apply(this, arguments);
      noteChange(oldPath);
      noteChange(newPath);
    };
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream.path && (stream.flags & 3) !== 0;  // opened for writing
      var path = stream.path;
      close.apply(this, arguments);
      if (written) noteChange(path);
    };
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(DATA_FOLDER);
    FS.mount(IDBFS, {}, DATA_FOLDER);
    addRunDependency('storystage-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('Story Stage could not read the browser storage:', error);
      watchChanges();
      removeRunDependency('storystage-data');
    });
  });

  // A hidden page runs no more frames: the app is told it goes away and saves what it has open
  // (src/engine/Browser.cpp), then whatever is waiting is written.
  function leaving() {
    if (!runtimeInitialized) return;
    try {
      Module['ccall']('storystage_page_hidden', null, [], []);
    } catch (e) {
      console.error(e);
    }
    saveData();
  }
  // Shown again (back from another tab, or from the browser's page cache): the app left the
  // background and draws again.
  function back() {
    if (runtimeInitialized) Module['ccall']('storystage_page_shown', null, [], []);
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leaving();
    else back();
  });
  window.addEventListener('pagehide', leaving);
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) back();
  });

  // --- the on-screen keyboard --------------------------------------------------------------

  var field = null;
  var keyboardWanted = false;

  function typeText(text) {
    if (text) Module['ccall']('storystage_type_text', null, ['string'], [text]);
  }
  function pressKey(key) {
    Module['ccall']('storystage_press_key', null, ['number'], [key]);
  }
  function takeFieldText() {
    var text = field.value;
    field.value = '';
    typeText(text);
  }

  function keyboardField() {
    if (field) return field;
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'keyboard-field';
    field.setAttribute('aria-hidden', 'true');
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('spellcheck', 'false');
    field.tabIndex = -1;
    // Out of sight but focusable; 16px text keeps phones from zooming in on focus.
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
      'margin:0;font-size:16px;pointer-events:none;';
    // A physical keyboard reaches the app through SDL's own key handlers, which keep its keys out
    // of this field. On-screen keyboards type into the field instead.
    field.addEventListener('beforeinput', function (event) {
      if (event.inputType === 'deleteContentBackward') {
        event.preventDefault();
        pressKey(KEY_BACKSPACE);
      } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        pressKey(KEY_RETURN);
      }
    });
    field.addEventListener('input', function (event) {
      if (!event.isComposing) takeFieldText();
    });
    field.addEventListener('compositionend', takeFieldText);
    // Some on-screen keyboards send a bare Backspace or Enter key (no physical key code) when
    // the field is empty; SDL does not know them.
    field.addEventListener('keydown', function (event) {
      if (event.code) return;
      if (event.key === 'Backspace') pressKey(KEY_BACKSPACE);
      else if (event.key === 'Enter') pressKey(KEY_RETURN);
      else return;
      event.preventDefault();
    });
    document.body.appendChild(field);
    return field;
  }

  Module['storyStageShowKeyboard'] = function () {
    keyboardWanted = true;
    var f = keyboardField();
    f.value = '';
    f.focus({ preventScroll: true });
  };
  Module['storyStageHideKeyboard'] = function () {
    keyboardWanted = false;
    if (field) {
      if (field.value) takeFieldText();
      field.blur();
    }
  };
  // Some browsers show the keyboard only for a focus given inside a touch: a tap while the edit
  // is open and the field lost the focus gives it again.
  document.addEventListener('touchend', function () {
    if (keyboardWanted && field && document.activeElement !== field) field.focus({ preventScroll: true });
  }, true);

  // --- sound ---------------------------------------------------------------------------------

  function resumeAudio() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running' && context.state !== 'closed') context.resume();
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

})();
