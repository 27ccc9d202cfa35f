// The page around the editor: input into the backend's queue, the picture and the menu canvas,
// the modal boxes, the browser's stored folders (IndexedDB) and moving map files in and out.
// The backend's calls (web_library.js) come here through Module.web*.
(function() {
  'use strict';
  var $ = function(id) { return document.getElementById(id); };
  // The page's own texts in the editor's language: English when the browser names English (as the
  // editor's first start decides), then whatever the editor's language menu chooses.
  Module.webEnglish = /^en(-|_|$)/i.test(navigator.language || '');
  var say = function(russian, english) { return Module.webEnglish ? english : russian; };
  var pageTexts = function() {
    var d = $('download'), u = $('upload-label'), s = $('status');
    if (d) {
      d.textContent = say('Скачать карту', 'Download map');
      d.title = say('Текущая карта файлом .MAP', 'The current map as a .MAP file');
    }
    if (u) u.textContent = say('Добавить карты в MAPS: ', 'Add maps to MAPS: ');
    if (s && s.dataset.hint) s.textContent = say('Файлы .MAP можно также перетащить на страницу.',
                                                 '.MAP files can also be dropped on the page.');
  };
  Module.webSetLanguage = function(english) {
    Module.webEnglish = !!english;
    pageTexts();
  };
  window.addEventListener('DOMContentLoaded', pageTexts);
  var ratio = function() { return window.devicePixelRatio || 1; };

  Module.webQueue = [];
  Module.webFiles = {};
  var nextFile = 1;
  var wake = null, wakeTimer = 0;
  var boxOpen = false;

  function push(e) {
    if (boxOpen && (e[0] === 1 || e[0] === 2)) return;  // a box of the page has the input
    var q = Module.webQueue;
    var last = q[q.length - 1];
    if (e[0] === 3 && last && last[0] === 3) return;  // one resize is enough
    if (e[0] === 2 && e[3] === 0 && last && last[0] === 2 && last[3] === 0) {
      q[q.length - 1] = e;  // a move not yet taken gives way to the next one
      return;
    }
    q.push(e);
    if (wake) Module.webWakeUp();
  }
  Module.webWakeUp = function() {
    var w = wake;
    wake = null;
    clearTimeout(wakeTimer);
    if (w) w(0);
  };
  var channel = new MessageChannel();
  channel.port1.onmessage = function() { Module.webWakeUp(); };
  // Whether the editor waits for input with none queued (for tests).
  Module.webIdle = function() { return !!wake && !Module.webQueue.length && !boxOpen; };
  Module.webSleep = function(ms, wakeUp) {
    wake = wakeUp;
    if (Module.webQueue.length) { Module.webWakeUp(); return; }
    if (ms <= 0) channel.port2.postMessage(0);  // a turn of the browser, without a timer's delay
    else wakeTimer = setTimeout(Module.webWakeUp, ms);
  };

  // ?seed=N: the editor's clock, and with it its random sequence, starts at N.
  Module.webSeed = -1;
  var seed = /[?&]seed=([^&]*)/.exec(location.search);
  if (seed) {
    if (/^\d{1,10}$/.test(seed[1]) && Number(seed[1]) <= 1000000000) Module.webSeed = Number(seed[1]);
    else window.addEventListener('load', function() {
      Module.webStatus('seed=' + decodeURIComponent(seed[1]) +
                       say(': нужно число от 0 до 1000000000; не учтено', ': a number from 0 to 1000000000 is needed; ignored'));
    });
  }

  Module.webStatus = function(text) {
    var s = $('status');
    if (!s) return;
    delete s.dataset.hint;
    s.textContent = text;
  };

  // A page opened from the disk may not read its own files (browsers refuse it by default).
  function notLoaded(what) {
    if (Module.calledRun) return;
    Module.webStatus(location.protocol === 'file:'
        ? say('Браузер не даёт странице с диска прочитать index.wasm и index.data: откройте её через ' +
              'веб-сервер (python3 -m http.server -d build/web) или запустите Chromium с ' +
              '--allow-file-access-from-files.',
              'The browser does not let a page from the disk read index.wasm and index.data: open it ' +
              'through a web server (python3 -m http.server -d build/web) or start Chromium with ' +
              '--allow-file-access-from-files.')
        : say('Страница не загрузилась: ', 'The page did not load: ') + what);
  }
  Module.onAbort = notLoaded;
  window.addEventListener('error', function(e) { notLoaded(e.message); });
  window.addEventListener('unhandledrejection', function(e) { notLoaded(String(e.reason)); });

  // --- the stored folders ---
  var storageBroken = null, storageTold = false, syncing = Promise.resolve(true);
  function storageMessage() {
    if (storageTold) return Promise.resolve();
    storageTold = true;
    return Module.webBox({caption: say('Хранилище браузера', 'Browser storage'), icon: 1, text: say(
        'Браузер не даёт сохранять файлы на этой странице (приватное окно или хранилище ' +
        'заполнено). Карты, сохранённые сейчас, исчезнут при закрытии вкладки: ' +
        'сохраняйте их кнопкой «Скачать карту».',
        'The browser does not let this page keep files (a private window, or the storage is ' +
        'full). Maps saved now are gone when the tab closes: keep them with the "Download map" ' +
        'button.')});
  }
  function syncOnce() {
    return new Promise(function(resolve) {
      if (storageBroken) { resolve(false); return; }
      try {
        FS.syncfs(false, function(err) { resolve(!err); });
      } catch (e) {
        resolve(false);
      }
    });
  }
  // Resolves when MAPS/, the settings and the recovery copies are in IndexedDB (or cannot be).
  Module.webSync = function() {
    syncing = syncing.then(syncOnce).then(function(ok) {
      if (!ok && !storageTold) return storageMessage().then(function() { return false; });
      return ok;
    });
    return syncing;
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    // The interface language follows the browser's.
    ENV.LANGUAGE = (navigator.language || 'C').replace('-', '_');
    var mkdir = function(p) { try { FS.mkdir(p); } catch (e) {} };
    mkdir('/rededit');
    mkdir('/rededit/MAPS');
    mkdir('/home/web_user');
    FS.mount(IDBFS, {}, '/rededit/MAPS');
    FS.mount(IDBFS, {}, '/home/web_user');
    addRunDependency('stored-folders');
    var done = false;
    var finish = function(err) {
      if (done) return;
      done = true;
      if (err) storageBroken = err;
      removeRunDependency('stored-folders');
    };
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      finish('no IndexedDB');
      return;
    }
    // A browser that never answers counts as one without storage.
    setTimeout(function() { finish('no answer from IndexedDB'); }, 5000);
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
  });
  Module.onRuntimeInitialized = function() {
    if (storageBroken) storageMessage();
  };
  window.addEventListener('pagehide', function() { Module.webSync(); });
  window.addEventListener('beforeunload', function(e) {
    if (/\*/.test(document.title)) { e.preventDefault(); e.returnValue = ''; }
  });

  // --- the picture: the canvas holds it enlarged by a whole factor, the page shows that at the
  // largest size of its aspect that fits ---
  var image = null;
  Module.webAreaSize = function() {
    var a = $('area');
    return [Math.round(a.clientWidth * ratio()), Math.round(a.clientHeight * ratio()), Math.round(ratio())];
  };
  Module.webLayout = function(x, y, w, h, f) {
    var c = $('screen'), r = ratio();
    if (c.width !== 640 * f) c.width = 640 * f;
    if (c.height !== 480 * f) c.height = 480 * f;
    c.style.left = x / r + 'px';
    c.style.top = y / r + 'px';
    c.style.width = w / r + 'px';
    c.style.height = h / r + 'px';
  };
  Module.webPresents = 0;
  Module.webPresent = function(rgba, f, x, y, w, h) {
    if (!Module.webPresents++) Module.webFirstFrameAt = performance.now();
    if (!image || image.data.buffer !== HEAPU8.buffer || image.ptr !== rgba || image.width !== 640 * f) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4 * f * f), 640 * f, 480 * f);
      image.ptr = rgba;
    }
    $('screen').getContext('2d').putImageData(image, 0, 0, x * f, y * f, w * f, h * f);
  };
  Module.webChrome = function(rgba, w, h) {
    var c = $('chrome'), r = ratio();
    if (!rgba) { c.style.display = 'none'; return; }
    c.style.display = 'block';
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    c.style.width = w / r + 'px';
    c.style.height = h / r + 'px';
    var data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4).slice(), w, h);
    c.getContext('2d').putImageData(data, 0, 0);
  };
  // The frame as the page shows it, for tests: 640 x 480 RGBA, base64.
  Module.webFrame = function() {
    var c = $('screen'), f = c.width / 640;
    var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data, s = '';
    if (f > 1) {
      var one = new Uint8Array(640 * 480 * 4);
      for (var y = 0; y < 480; y++)
        for (var x = 0; x < 640; x++)
          for (var k = 0; k < 4; k++) one[(y * 640 + x) * 4 + k] = d[((y * f) * 640 * f + x * f) * 4 + k];
      d = one;
    }
    for (var i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s);
  };
  function argbToImage(argb, size) {
    var out = new ImageData(size, size);
    for (var i = 0; i < size * size; i++) {
      var p = argb[i];
      out.data[i * 4] = (p >>> 16) & 255;
      out.data[i * 4 + 1] = (p >>> 8) & 255;
      out.data[i * 4 + 2] = p & 255;
      out.data[i * 4 + 3] = p >>> 24;
    }
    return out;
  }
  function pictureCanvas(argb, size) {
    var c = document.createElement('canvas');
    c.width = c.height = size;
    c.getContext('2d').putImageData(argbToImage(argb, size), 0, 0);
    return c;
  }
  Module.webPointer = function(argb, hx, hy) {
    $('area').style.cursor = argb ? 'url(' + pictureCanvas(argb, 32).toDataURL() + ') ' + hx + ' ' + hy + ', default'
                                  : 'default';
  };
  Module.webFullScreen = function(on) {
    var a = $('area');
    if (on) return a.requestFullscreen().then(function() { return true; }, function() { return false; });
    if (!document.fullscreenElement) return Promise.resolve(true);
    return document.exitFullscreen().then(function() { return true; }, function() { return true; });
  };

  // --- boxes: a message with its caption and icon, or the About box with the program's icon ---
  Module.webBox = function(o) {
    return new Promise(function(resolve) {
      var d = document.createElement('dialog');
      d.className = 'box';
      if (o.caption) {
        var t = document.createElement('div');
        t.className = 'caption';
        t.textContent = o.caption;
        d.appendChild(t);
      }
      var body = document.createElement('div');
      body.className = o.picture ? 'about' : 'body';
      if (o.picture) {
        var pic = pictureCanvas(o.picture, o.size);
        pic.className = 'icon';
        body.appendChild(pic);
        o.lines.forEach(function(line) {
          var p = document.createElement('div');
          p.textContent = line;
          body.appendChild(p);
        });
      } else {
        if (o.icon > 0) {
          var i = document.createElement('span');
          i.className = o.icon === 1 ? 'mark error' : 'mark info';
          i.textContent = o.icon === 1 ? '\u00d7' : 'i';
          body.appendChild(i);
        }
        var text = document.createElement('div');
        text.className = 'text';
        text.textContent = o.text;
        body.appendChild(text);
      }
      d.appendChild(body);
      var b = document.createElement('button');
      b.textContent = o.button || 'OK';
      b.id = 'box-ok';
      d.appendChild(b);
      var close = function() {
        if (!d.parentNode) return;
        d.close();
        d.remove();
        boxOpen = !!document.querySelector('dialog.box');
        resolve();
      };
      b.addEventListener('click', close);
      d.addEventListener('cancel', function(e) { e.preventDefault(); close(); });
      document.body.appendChild(d);
      boxOpen = true;
      d.showModal();
      b.focus();
    });
  };

  // --- the guide in a new tab, its pictures taken from the page's files ---
  Module.webOpenHelp = function(path) {
    var html;
    try {
      html = FS.readFile('/rededit/' + path, {encoding: 'utf8'});
    } catch (e) {
      return false;
    }
    var folder = '/rededit/' + path.replace(/[^/]*$/, '');
    // The pictures of either language's guide (pictures/, pictures-en/) and the style sheet beside it.
    html = html.replace(/(src|href)="(pictures(?:-[a-z]+)?\/[^"]+|[^"/:]+\.css)"/g, function(all, attr, file) {
      try {
        var type = /\.css$/.test(file) ? 'text/css' : 'image/png';
        var url = URL.createObjectURL(new Blob([FS.readFile(folder + file)], {type: type}));
        return attr + '="' + url + '"';
      } catch (e) {
        return all;
      }
    });
    var page = URL.createObjectURL(new Blob([html], {type: 'text/html;charset=utf-8'}));
    return !!window.open(page, '_blank');
  };

  // --- map files out and in ---
  Module.webDownload = function(name, bytes) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
  };
  var largest = 1 << 20;
  function putFile(file) {
    var id = nextFile++;
    if (file.size > largest) {
      Module.webFiles[id] = {name: file.name, tooLarge: true};
      push([6, id]);
      return;
    }
    file.arrayBuffer().then(function(buffer) {
      Module.webFiles[id] = {name: file.name, bytes: new Uint8Array(buffer)};
      push([6, id]);
    }, function() {
      Module.webFiles[id] = {name: file.name, bytes: new Uint8Array(0)};
      push([6, id]);
    });
  }
  Module.webEnded = function(code) {
    Module.webSync();
    $('area').classList.add('ended');
    Module.webStatus(code ? say('Редактор завершился с ошибкой (', 'The editor ended with an error (') + code + ').'
                          : say('Редактор закрыт.', 'The editor is closed.'));
    Module.webExitCode = code;
  };

  // --- input ---
  var usages = {Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
    Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72,
    Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79,
    ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85,
    NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99,
    IntlBackslash: 100, ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, MetaLeft: 227,
    ControlRight: 228, ShiftRight: 229, AltRight: 230, MetaRight: 231};
  for (var k = 0; k < 26; k++) usages['Key' + String.fromCharCode(65 + k)] = 4 + k;
  for (k = 1; k <= 9; k++) usages['Digit' + k] = 29 + k;
  usages.Digit0 = 39;
  for (k = 1; k <= 12; k++) usages['F' + k] = 57 + k;
  for (k = 1; k <= 9; k++) usages['Numpad' + k] = 88 + k;

  function key(e, down) {
    // Keys for the page's own buttons and boxes stay theirs.
    if (boxOpen || (e.target && e.target.closest && e.target.closest('#files'))) return;
    var usage = usages[e.code];
    if (!usage) return;
    e.preventDefault();
    var letter = e.key && e.key.length === 1 ? e.key.charCodeAt(0) : 0;
    push([1, usage, down ? 1 : 0, e.repeat ? 1 : 0, e.altKey ? 1 : 0, letter]);
  }
  function pointer(e, kind) {
    var r = $('area').getBoundingClientRect(), s = ratio();
    var button = kind ? e.button : 0;
    push([2, Math.floor((e.clientX - r.left) * s), Math.floor((e.clientY - r.top) * s), kind, button, e.detail]);
  }
  var dragging = false;
  window.addEventListener('load', function() {
    var area = $('area');
    window.addEventListener('keydown', function(e) { key(e, true); });
    window.addEventListener('keyup', function(e) { key(e, false); });
    area.addEventListener('mousedown', function(e) {
      if (boxOpen) return;
      e.preventDefault();
      dragging = true;
      pointer(e, 1);
    });
    // While a button is held the page keeps the pointer, inside the window or not.
    area.addEventListener('pointerdown', function(e) { try { area.setPointerCapture(e.pointerId); } catch (x) {} });
    window.addEventListener('mousemove', function(e) { if (dragging || e.target === area || area.contains(e.target)) pointer(e, 0); });
    window.addEventListener('mouseup', function(e) {
      if (!dragging) return;
      if (e.buttons === 0) dragging = false;
      pointer(e, 2);
    });
    area.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('resize', function() { push([3]); });
    if (window.ResizeObserver) new ResizeObserver(function() { push([3]); }).observe(area);
    window.addEventListener('focus', function() { push([4, 1]); });
    window.addEventListener('blur', function() { push([4, 0]); });
    document.addEventListener('fullscreenchange', function() { push([7, document.fullscreenElement ? 1 : 0]); });
    $('download').addEventListener('click', function() { push([5]); });
    $('upload').addEventListener('change', function(e) {
      Array.prototype.forEach.call(e.target.files, putFile);
      e.target.value = '';
    });
    document.addEventListener('dragover', function(e) { e.preventDefault(); });
    document.addEventListener('drop', function(e) {
      e.preventDefault();
      if (e.dataTransfer) Array.prototype.forEach.call(e.dataTransfer.files, putFile);
    });
  });
})();
