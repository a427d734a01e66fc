// Linked into the app's browser build: what the app asks of its page (src/engine/Browser.h).
//
// - The data folder (SDL's private folder, under /libsdl) lives on IndexedDB: loaded before main
//   runs, and every file or folder written or deleted there is written to IndexedDB as the task
//   that changed it ends (one transaction for all a frame changed), and at once when the app
//   asks for it after a save, which then hears whether it was stored: a save the browser could
//   not store (its storage full) is shown as failed, and written again with the next change. When
//   the page is hidden or left, the app first saves what it has open. The first save asks the
//   browser to keep the data for good.
// - One tab at a time owns the data (a Web Lock): another tab of the same browser shows a picture
//   and a button that asks the owner, over a BroadcastChannel, to store what it has and stop;
//   then it takes the data over and starts. A tab that gets it back later reloads.
// - The canvas covers what is in sight of the page (the visual viewport inside the safe area).
// - A hidden text field brings up a tablet's on-screen keyboard while a text field is edited;
//   what it receives goes to the app as typed text, and a word still being composed as
//   composition text.
// - Sound starts on the first touch, click or key press (browsers start audio muted).
// - Story files and films: a file the app shares goes to the share sheet where the browser has one for
//   files, else to a download; a file picked (the app asks for the picker) or dropped on the
//   page is written into the data folder's transfer folder and handed to the app, which reads
//   it and removes it.

(function () {
  var DATA_FOLDER = '/libsdl';
  var LIBRARY = 'storystage-library';  // the lock and the channel of the tabs sharing the data
  // A page that reloads may ask for the lock a moment before the page it replaces let it go.
  var OWNER_WAIT_MS = 1000;
  var KEY_BACKSPACE = 8;  // SDL key codes
  var KEY_RETURN = 13;

  // --- the data folder ---------------------------------------------------------------------

  // Paths changed since the last write. Emscripten's own sync finds changes by modification
  // time, which misses a document saved again: a save carries the replaced file's time over.
  var changed = {};
  var writeQueued = false;
  // The end of the newest write (true when it was stored). Transactions on one store run in the
  // order they were made, so once it is over every write before it is too.
  var lastWrite = Promise.resolve(true);
  var stopped = false;  // the data went to another tab: nothing more is written from here
  var persistAsked = false;

  // Writes the changed paths in one transaction, made now (it is written even when the page is
  // going away). False when there was nothing to write.
  function writeChanges() {
    writeQueued = false;
    var db = IDBFS.dbs[DATA_FOLDER];
    var paths = Object.keys(changed);
    if (stopped || !db || !paths.length) return false;
    changed = {};
    function failed(error) {
      console.error('Story Stage could not save to the browser storage:', error);
      paths.forEach(function (path) { changed[path] = true; });  // written again with the next change
    }
    lastWrite = new Promise(function (resolve) {
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        failed(e);
        return resolve(false);
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = function () { resolve(true); };
      // A failed put, or a full quota at the commit, aborts the whole transaction.
      transaction.onabort = function () {
        failed(transaction.error);
        resolve(false);
      };
      try {
        paths.forEach(function (path) {
          IDBFS.loadLocalEntry(path, function (error, entry) {
            if (error) store.delete(path);  // gone
            else store.put(entry, path);
          });
        });
        if (transaction.commit) transaction.commit();
      } catch (e) {
        console.error(e);
        try {
          transaction.abort();  // told through onabort
        } catch (over) {
          // aborted already
        }
      }
    });
    return true;
  }

  // A browser may delete a site's storage when space runs short, unless it was asked to keep it:
  // asked at the first save of the child's work, not at every visit.
  function askToKeep() {
    if (persistAsked) return;
    persistAsked = true;
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function (e) { console.error(e); });
    }
  }

  function noteChange(path) {
    path = PATH_FS.resolve(path);
    if (path.indexOf(DATA_FOLDER + '/') !== 0) return;
    changed[path] = true;
    if (!writeQueued) {
      writeQueued = true;
      Promise.resolve().then(writeChanges);  // once the frame (or event) that changed it is over
    }
  }

  // After a save (src/engine/BackgroundWriter.cpp): what it changed is written now, and the app
  // hears whether the browser stored it.
  Module['storyStageStoreChanges'] = function (token) {
    askToKeep();
    if (!writeChanges()) return 0;
    lastWrite.then(function (stored) {
      Module['ccall']('storystage_batch_stored', null, ['number', 'number'], [token, stored ? 1 : 0]);
    });
    return 1;
  };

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

  function loadData() {
    FS.syncfs(true, function (error) {
      if (error) console.error('Story Stage could not read the browser storage:', error);
      watchChanges();
      removeRunDependency('storystage-data');
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(DATA_FOLDER);
    FS.mount(IDBFS, {}, DATA_FOLDER);
    addRunDependency('storystage-data');  // main waits until this tab owns the data and loaded it
    takeLibrary(OWNER_WAIT_MS);
  });

  // --- one tab owns the data -----------------------------------------------------------------

  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LIBRARY) : null;
  var letGo = null;  // while this tab owns the data: ends its hold on the lock
  var started = false;  // the app ran here on the data
  var asking = null;   // while this tab's button waits for the owner: gives up waiting

  // Takes the lock, waiting at most `wait` ms (for good without), and starts the app on the data;
  // the picture of the other tab when another one keeps it.
  function takeLibrary(wait) {
    if (!navigator.locks) {  // no locks (an address that is not secure): the tab trusts it is alone
      started = true;
      return loadData();
    }
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var options = controller ? { signal: controller.signal } : {};
    var timer = wait && controller ? setTimeout(function () { controller.abort(); }, wait) : null;
    asking = controller;
    navigator.locks.request(LIBRARY, options, function () {
      clearTimeout(timer);
      asking = null;
      if (started) {  // back after another tab had it: its data is older than what is stored
        location.reload();
        return new Promise(function () {});  // held until the page goes
      }
      started = true;
      showElsewhere(false);
      loadData();
      return new Promise(function (resolve) { letGo = resolve; });
    }).catch(function () {
      asking = null;
      showElsewhere(true);  // another tab keeps it
    });
  }

  function moveHere() {
    if (asking) return;
    if (channel) channel.postMessage('give');
    takeLibrary(0);  // the owner lets go once stored; a closed one let go already
    elsewhere.classList.add('asking');
  }

  // Another tab asks for the data: the app saves what it has open, everything goes to the
  // browser storage, and this tab stops. When the storage failed, it keeps the data instead (it
  // would be lost) and the app shows the failed save.
  function handOver() {
    if (!letGo) return;
    if (!runtimeInitialized) {  // still loading: asked again once it runs
      if (channel) channel.postMessage('kept');
      return;
    }
    try {
      Module['ccall']('storystage_page_hidden', null, [], []);
    } catch (e) {
      console.error(e);
    }
    writeChanges();
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    var release = letGo;
    letGo = null;
    lastWrite.then(function (stored) {
      if (!stored || Object.keys(changed).length) {
        letGo = release;
        if (Module['resumeMainLoop']) Module['resumeMainLoop']();
        Module['ccall']('storystage_page_shown', null, [], []);
        if (channel) channel.postMessage('kept');
        return;
      }
      stopped = true;
      if (Module['storyStageHideKeyboard']) Module['storyStageHideKeyboard']();
      var audio = Module['SDL2'] && Module['SDL2'].audioContext;
      if (audio && audio.state === 'running') audio.suspend();
      showElsewhere(true);
      release();
    });
  }

  if (channel) {
    channel.onmessage = function (event) {
      if (event.data === 'give') handOver();
      else if (event.data === 'kept' && asking) asking.abort();
    };
  }

  // The picture of the other tab, over everything (web/index.html), with Mia from the loading
  // picture standing in it.
  var elsewhere = null;
  function showElsewhere(shown) {
    elsewhere = elsewhere || document.getElementById('elsewhere');
    if (!elsewhere) return;
    if (shown && !elsewhere.dataset.ready) {
      elsewhere.dataset.ready = '1';
      var mia = document.querySelector('#walker .top');
      var legs = document.querySelector('#walker .step1');
      var place = elsewhere.querySelector('.mia-here');
      if (mia && legs && place) {
        place.appendChild(mia.cloneNode(true));
        var standing = legs.cloneNode(true);
        standing.removeAttribute('class');
        place.appendChild(standing);
      }
      elsewhere.querySelector('button').addEventListener('click', moveHere);
    }
    elsewhere.classList.remove('asking');
    elsewhere.hidden = !shown;
  }

  // A hidden page runs no more frames: the app is told it goes away and saves what it has open
  // (src/engine/Browser.cpp), then whatever is waiting is written.
  function leaving() {
    if (!runtimeInitialized || stopped) return;
    try {
      Module['ccall']('storystage_page_hidden', null, [], []);
    } catch (e) {
      console.error(e);
    }
    writeChanges();
  }
  // Shown again (back from another tab, or from the browser's page cache): the app left the
  // background and draws again.
  function back() {
    if (runtimeInitialized && !stopped) Module['ccall']('storystage_page_shown', null, [], []);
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

  // --- reading aloud ---------------------------------------------------------------------------

  // A bubble's line said by the browser's own voices. The app hears when it has ended, or could
  // not be said (an error, or no voice at all, where some browsers never end it), and keeps the
  // bubble up until then.
  Module['storyStageCanSpeak'] = function () {
    return window.speechSynthesis && typeof SpeechSynthesisUtterance === 'function' ? 1 : 0;
  };
  Module['storyStageSpeak'] = function (text, number) {
    if (!Module['storyStageCanSpeak']()) return 0;
    var synthesis = window.speechSynthesis;
    var ended = false;
    var started = false;
    function end() {
      if (ended) return;
      ended = true;
      if (runtimeInitialized && !stopped) Module['ccall']('storystage_speech_ended', null, ['number'], [number]);
    }
    var line = new SpeechSynthesisUtterance(text);
    line.lang = 'en';
    line.rate = 0.9;  // a little slower, for young listeners
    line.onstart = function () { started = true; };
    line.onend = end;
    line.onerror = end;
    try {
      synthesis.speak(line);
    } catch (e) {
      end();
      return 1;
    }
    if (!synthesis.getVoices().length) setTimeout(function () { if (!started) end(); }, 500);
    return 1;
  };

  // --- story files and films ------------------------------------------------------------------

  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  // Read at once, so the app may remove the file as soon as this returns.
  Module['storyStageOfferFile'] = function (path, name) {
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return 0;
    }
    // A film is a picture the share sheet can offer to any app; a story file is the app's own.
    var type = /\.gif$/i.test(name) ? 'image/gif' : 'application/octet-stream';
    var blob = new Blob([bytes], { type: type });
    var file = typeof File === 'function' ? new File([blob], name, { type: blob.type }) : null;
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      // The sheet needs the tap that asked for it still fresh; without it, a download.
      navigator.share({ files: [file], title: name }).catch(function (error) {
        if (!error || error.name !== 'AbortError') download(blob, name);
      });
    } else {
      download(blob, name);
    }
    return 1;
  };

  function bringIn(file) {
    if (!file || !runtimeInitialized || stopped) return;
    file.arrayBuffer().then(function (buffer) {
      var folder = Module['ccall']('storystage_data_path', 'string', [], []) + '/transfer';
      // Only the name's plain letters go into the path: a name from outside never makes one.
      var name = String(file.name || '').replace(/[^A-Za-z0-9 _-]+/g, '_').slice(-60) || 'story';
      var path = folder + '/' + Date.now() + '-' + name;
      try {
        FS.mkdirTree(folder);
        FS.writeFile(path, new Uint8Array(buffer));
      } catch (e) {
        console.error('Story Stage could not take the file in:', e);
        return;
      }
      Module['ccall']('storystage_file_dropped', null, ['string'], [path]);
    });
  }
  Module['storyStagePickFile'] = function () {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.storystage';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      bringIn(input.files && input.files[0]);
      input.remove();
    });
    document.body.appendChild(input);
    input.click();
    return 1;
  };
  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    var files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length) bringIn(files[0]);
  });

})();
