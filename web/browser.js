// Linked into the app's browser build: what the app asks of its page (src/engine/Browser.h).
//
// - The data folder (SDL's private folder, under /libsdl) lives on IndexedDB: loaded before main
//   runs, copied back shortly after every write or delete, and at once when the page is hidden
//   or left, so that a story survives closing the tab.
// - A hidden text field brings up a tablet's on-screen keyboard while a text field is edited;
//   what it receives goes to the app as typed text.
// - Sound starts on the first touch, click or key press (browsers start audio muted).

(function () {
  var DATA_FOLDER = '/libsdl';
  var SYNC_DELAY_MS = 300;
  var KEY_BACKSPACE = 8;  // SDL key codes
  var KEY_RETURN = 13;

  // --- the data folder ---------------------------------------------------------------------

  var syncTimer = null;
  var syncing = false;
  var syncAgain = false;

  function saveData() {
    if (syncTimer) {
      clearTimeout(syncTimer);
      syncTimer = null;
    }
    if (syncing) {
      syncAgain = true;  // one more round once this one is written
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('Story Stage could not save to the browser storage:', error);
      if (syncAgain) {
        syncAgain = false;
        saveData();
      }
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(DATA_FOLDER);
    FS.mount(IDBFS, {}, DATA_FOLDER);
    addRunDependency('storystage-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('Story Stage could not read the browser storage:', error);
      removeRunDependency('storystage-data');
    });
  });

  // Debounced, not postponed: a steady run of saves is written at most SYNC_DELAY_MS behind.
  Module['storyStageDataChanged'] = function () {
    if (!syncTimer) syncTimer = setTimeout(saveData, SYNC_DELAY_MS);
  };

  // A hidden page runs no more frames: one frame now lets the app act on going away (SDL has
  // queued the event), then whatever is waiting is written.
  function leaving() {
    if (!runtimeInitialized) return;
    try {
      Module['ccall']('storystage_run_frame', null, [], []);
    } catch (e) {
      console.error(e);
    }
    if (syncTimer || syncing) saveData();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leaving();
  });
  window.addEventListener('pagehide', leaving);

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
