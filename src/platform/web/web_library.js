// The calls the web backend (web_platform.cpp) makes into the page. The page's own glue, which
// these use, is web_page.js (Module.web*).
mergeInto(LibraryManager.library, {
  web_now: function() { return performance.now(); },

  web_take_event: function(out) {
    var e = Module.webQueue.shift();
    if (!e) return 0;
    for (var i = 0; i < 6; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
  },

  // Sleeps until an event of the page arrives or `ms` pass.
  web_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) { Module.webSleep(ms, wakeUp); });
  },

  web_area_size: function(out) {
    var s = Module.webAreaSize();
    HEAP32[out >> 2] = s[0];
    HEAP32[(out >> 2) + 1] = s[1];
    HEAP32[(out >> 2) + 2] = s[2];
  },

  web_layout: function(x, y, w, h, factor) { Module.webLayout(x, y, w, h, factor); },

  web_present: function(rgba, factor, x, y, w, h) { Module.webPresent(rgba, factor, x, y, w, h); },

  web_chrome: function(rgba, w, h) { Module.webChrome(rgba, w, h); },

  web_set_title: function(text) { document.title = UTF8ToString(text); },

  web_screen_size: function(which) {
    var r = window.devicePixelRatio || 1;
    return Math.round((which ? screen.height : screen.width) * r);
  },

  web_fullscreen_available: function() {
    return document.fullscreenEnabled ? 1 : 0;
  },

  web_fullscreen: function(on) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.webFullScreen(!!on).then(function(ok) { wakeUp(ok ? 1 : 0); });
    });
  },

  web_message_box: function(text, caption, icon) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.webBox({caption: UTF8ToString(caption), text: UTF8ToString(text), icon: icon})
          .then(function() { wakeUp(0); });
    });
  },

  web_about_box: function(lines, button, icon, size) {
    var picture = HEAPU32.slice(icon >> 2, (icon >> 2) + size * size);
    return Asyncify.handleSleep(function(wakeUp) {
      Module.webBox({lines: UTF8ToString(lines).replace(/\n$/, '').split('\n'),
                     button: UTF8ToString(button), icon: -1, picture: picture, size: size})
          .then(function() { wakeUp(0); });
    });
  },

  web_open_help: function(path) { return Module.webOpenHelp(UTF8ToString(path)) ? 1 : 0; },

  web_pointer_image: function(argb, hotX, hotY) {
    Module.webPointer(argb ? HEAPU32.slice(argb >> 2, (argb >> 2) + 32 * 32) : null, hotX, hotY);
  },

  // 1: the lock is this page's until it closes; 0: another tab holds it; 2: the browser has no
  // locks (the page runs without the marker).
  web_lock: function(name) {
    var lockName = UTF8ToString(name);
    return Asyncify.handleSleep(function(wakeUp) {
      if (!navigator.locks) { wakeUp(2); return; }
      navigator.locks.request(lockName, {ifAvailable: true}, function(lock) {
        if (!lock) { wakeUp(0); return; }
        wakeUp(1);
        return new Promise(function(release) { Module.webUnlock = release; });
      }).catch(function() { wakeUp(2); });
    });
  },

  web_unlock: function() {
    if (Module.webUnlock) Module.webUnlock();
    Module.webUnlock = null;
  },

  // -1: no such file; 0: too large (nothing copied); 1: its bytes in a block the caller frees.
  web_take_file: function(id, name, nameSize, bytes, size) {
    var f = Module.webFiles[id];
    delete Module.webFiles[id];
    if (!f) return -1;
    stringToUTF8(f.name, name, nameSize);
    if (f.tooLarge) return 0;
    var p = _malloc(Math.max(f.bytes.length, 1));
    HEAPU8.set(f.bytes, p);
    HEAP32[bytes >> 2] = p;
    HEAP32[size >> 2] = f.bytes.length;
    return 1;
  },

  web_ended: function(code) { Module.webEnded(code); },

  // A durable write flushes its file: here that is the copy of the stored folders in IndexedDB,
  // finished before the write counts as done.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return 8;  // EBADF
    }
    return Asyncify.handleSleep(function(wakeUp) {
      if (!stream.node.mount.type.syncfs) { wakeUp(0); return; }
      Module.webSync().then(function() { wakeUp(0); });
    });
  },
});
