// The browser machine's calls into the page. The page's object (web/page.js)
// is handed to the module factory as `page`. The functions that suspend are listed in
// ASYNCIFY_IMPORTS by the build.
mergeInto(LibraryManager.library, {
  varilexe_show: function (memory, size, column, row, firstLine, lastLine) {
    Module['page'].show(HEAPU8.subarray(memory, memory + size), column, row, firstLine, lastLine);
  },
  varilexe_take_console_byte: function () {
    return Module['page'].takeConsoleByte();
  },
  varilexe_wait_for_console_byte: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].whenConsoleByte(wakeUp);
    });
  },
  varilexe_wait_for_site_files: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].whenSiteFilesReady(wakeUp);
    });
  },
  varilexe_pause: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      setTimeout(wakeUp, milliseconds);
    });
  },
  varilexe_printer_ready: function () {
    return Module['page'].printerReady() ? 1 : 0;
  },
  varilexe_print: function (text, length) {
    Module['page'].print(UTF8ToString(text, length));
  },
  varilexe_random_bits: function () {
    var bits = new Int32Array(1);
    crypto.getRandomValues(bits);
    return bits[0];
  },
  varilexe_wait_for_restart: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].programEnded(wakeUp);
    });
  },
});
