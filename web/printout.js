// @ts-check
// The printer of the browser edition. The program's printout reaches the page as the
// terminal's spooler receives it (UTF-8, one LF per line); the page lays it out in its
// print view, opens the browser's print dialog on it (whose "save as PDF" is the PDF
// export), and offers it as a text file to download. Before the first printout, the
// browser's own Print prints the screen as it is. The program cannot tell a print
// from a cancelled dialog: both count as printed.

/** @param {() => void} focusScreen gives the keys back to the program */
export function createPrintout(focusScreen) {
  const textElement = /** @type {HTMLElement} */ (document.getElementById('printout-text'));
  const downloadButton = /** @type {HTMLElement} */ (document.getElementById('download-printout'));
  /** @type {{ name: string, url: string } | null} */
  let download = null;  // of the last printout

  // The base's name and the date stand on the printout's first line in the frame:
  // "║ 21-12-1989 ... LECON ... ║".
  /** @param {string} text */
  function fileName(text) {
    const match = /║ (\d{1,2})-(\d{1,2})-(\d{4}) +([^ ║]*)/.exec(text);
    if (match === null) return 'VARILEXE.txt';
    const [, day, month, year, base] = match;
    const name = base.replace(/[^A-Za-z0-9_-]/g, '_') || 'VARILEXE';
    return name + '-' + year + '-' + month.padStart(2, '0') + '-' + day.padStart(2, '0') + '.txt';
  }

  /** @param {string} text */
  function offerDownload(text) {
    if (download !== null) URL.revokeObjectURL(download.url);
    download = { name: fileName(text), url: URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' })) };
    downloadButton.hidden = false;
  }

  downloadButton.addEventListener('click', function () {
    if (download === null) return;
    const link = document.createElement('a');
    link.href = download.url;
    link.download = download.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    focusScreen();
  });

  /** @param {string} text */
  function print(text) {
    textElement.textContent = text;
    // The browser's own Print prints this printout from now on, no longer the screen.
    document.documentElement.classList.add('printed');
    offerDownload(text);
    // Once the program is back at its next screen: the dialog holds the page while open.
    setTimeout(function () { window.print(); }, 0);
  }

  return {
    ready: function () { return typeof window.print === 'function'; },
    print: print,
  };
}
