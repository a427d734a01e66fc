// Linked into the app's browser build: what the app asks of its page (src/engine/Browser.h).
//
// - The data folder (SDL's private folder, under /libsdl) lives on IndexedDB: loaded before main
//   runs, and every file or folder written or deleted there is written to IndexedDB shortly
//   after, and at once when the page is hidden or left, so that a story survives closing the tab.
// - The canvas covers what is in sight of the page (the visual viewport inside the safe area).
// - A hidden text field brings up a tablet's on-screen keyboard while a text field is edited;
//   what it receives goes to the app as typed text, and a word still being composed as
//   composition text.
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

  // --- the visible area --------------------------------------------------------------------

  // A phone's browser bars leave less in sight than the layout viewport: the canvas covers the
  // visual viewport (index.html places it inside the safe-area insets), and SDL, which follows the
  // canvas's CSS size on the window's resize event, gives the app that size to lay out for. While
  // the keyboard is up the canvas keeps its size: the keyboard covers the app rather than
  // squeezing it into the strip above.
  var shown = null;
  function fitCanvas() {
    var view = window.visualViewport;
    if (!view) return;
    var edges = { left: view.offsetLeft, top: view.offsetTop, width: view.width, height: view.height };
    if (shown && JSON.stringify(edges) === JSON.stringify(shown)) return;
    // The keyboard coming up shortens the viewport and may pan it: ignored while a field is edited.
    if (shown && keyboardWanted && edges.width === shown.width && edges.height < shown.height) return;
    shown = edges;
    var style = document.documentElement.style;
    Object.keys(edges).forEach(function (name) { style.setProperty('--view-' + name, edges[name] + 'px'); });
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fitCanvas);
    window.visualViewport.addEventListener('scroll', fitCanvas);
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();
  // Whatever changed the canvas's size (the viewport, the safe area turning with the phone), the
  // window follows it.
  if (window.ResizeObserver && Module['canvas']) {
    new ResizeObserver(function () { window.dispatchEvent(new Event('resize')); }).observe(Module['canvas']);
  }

  // --- the on-screen keyboard --------------------------------------------------------------

  var field = null;
  var keyboardWanted = false;
  // Where the app's text fields are: left, top, right and bottom of each in the canvas's pixels
  // (src/engine/Browser.cpp), kept up to date by the app.
  var textFields = [];

  function typeText(text) {
    if (text) Module['ccall']('storystage_type_text', null, ['string'], [text]);
  }
  function composeText(text) {
    Module['ccall']('storystage_compose_text', null, ['string'], [text]);
  }
  function pressKey(key) {
    Module['ccall']('storystage_press_key', null, ['number'], [key]);
  }
  // The field holds only what the app has not had yet: typed text, or a word being composed.
  function takeFieldText() {
    var text = field.value;
    field.value = '';
    if (keyboardWanted) typeText(text);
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
      if (event.isComposing) return;  // the keyboard edits its own word
      if (event.inputType === 'deleteContentBackward') {
        event.preventDefault();
        pressKey(KEY_BACKSPACE);
      } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        pressKey(KEY_RETURN);
      }
    });
    // A keyboard that composes words (Android's) keeps the word in the field until it commits
    // it: the app shows it as it grows, then takes it as typed text, once.
    field.addEventListener('input', function (event) {
      if (!event.isComposing) takeFieldText();
      else if (keyboardWanted) composeText(field.value);
    });
    field.addEventListener('compositionend', function () {
      if (!keyboardWanted) return;
      if (!field.value) composeText('');  // cancelled
      takeFieldText();
    });
    // Some on-screen keyboards send a bare Backspace or Enter key (no physical key code) when
    // the field is empty; SDL does not know them.
    field.addEventListener('keydown', function (event) {
      if (event.code || event.isComposing) return;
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
  // The app keeps a word still being composed as typed: the field lets it go.
  Module['storyStageHideKeyboard'] = function () {
    keyboardWanted = false;
    if (field) {
      field.value = '';
      field.blur();
    }
  };
  Module['storyStageTextFields'] = function (edges) {
    textFields = edges;
  };

  // Which text field (1 on) a touch is on, 0 for none.
  function textFieldAt(touch) {
    var canvas = Module['canvas'];
    var box = canvas.getBoundingClientRect();
    if (!touch || !box.width || !box.height) return 0;
    var x = (touch.clientX - box.left) * canvas.width / box.width;
    var y = (touch.clientY - box.top) * canvas.height / box.height;
    for (var i = 0; i + 3 < textFields.length; i += 4) {
      if (x >= textFields[i] && y >= textFields[i + 1] && x <= textFields[i + 2] && y <= textFields[i + 3]) return i / 4 + 1;
    }
    return 0;
  }
  // A tablet's browser shows the keyboard only for a focus given within the touch itself, and
  // Android's, dismissed with back, only for a new focus: a tap that begins and ends on one of
  // the app's text fields focuses the hidden field anew at once. The app decides in its next
  // frame whether the tap starts an edit; one that does not lets the field go.
  var touchedField = 0;
  document.addEventListener('touchstart', function (event) {
    touchedField = event.touches.length === 1 ? textFieldAt(event.changedTouches[0]) : 0;
  }, true);
  document.addEventListener('touchend', function (event) {
    var which = touchedField;
    touchedField = 0;
    if (!which || event.touches.length || textFieldAt(event.changedTouches[0]) !== which) return;
    var f = keyboardField();
    if (document.activeElement === f) f.blur();
    f.focus({ preventScroll: true });
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (!keyboardWanted && document.activeElement === f) f.blur();
      });
    });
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
