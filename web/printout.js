// @ts-check
// The printer of the browser edition. The program's printout reaches the page as the
// terminal's spooler receives it (UTF-8, one LF per line); the page lays it out in its
// print view, under the pupil's name when one is given, opens the browser's print
// dialog on it (whose "save as PDF" is the PDF export), and offers the same text as a
// file to download. Before the first printout, the browser's own Print prints the
// screen as it is. The program cannot tell a print from a cancelled dialog: both count
// as printed.
import { saveText, textFileName } from './save-file.js';

/**
 * @param {() => void} focusScreen gives the keys back to the program
 * @param {(text: string) => string} withName the text under the pupil's name
 */
export function createPrintout(focusScreen, withName) {
  const textElement = /** @type {HTMLElement} */ (document.getElementById('printout-text'));
  const downloadButton = /** @type {HTMLElement} */ (document.getElementById('download-printout'));
  /** @type {{ name: string, text: string } | null} */
  let download = null;  // of the last printout

  // The base's name and the date stand on the printout's first line in the frame:
  // "║ 21-12-1989 ... LECON ... ║".
  /** @param {string} text */
  function fileName(text) {
    const match = /║ (\d{1,2})-(\d{1,2})-(\d{4}) +([^ ║]*)/.exec(text);
    if (match === null) return 'VARILEXE.txt';
    const [, day, month, year, base] = match;
    return textFileName(base, Number(year), Number(month), Number(day));
  }

  downloadButton.addEventListener('click', function () {
    if (download === null) return;
    saveText(download.text, download.name);
    focusScreen();
  });

  /** @param {string} text */
  function print(text) {
    const named = withName(text);
    textElement.textContent = named;
    // The browser's own Print prints this printout from now on, no longer the screen.
    document.documentElement.classList.add('printed');
    download = { name: fileName(text), text: named };
    downloadButton.hidden = false;
    // Once the program is back at its next screen: the dialog holds the page while open.
    setTimeout(function () { window.print(); }, 0);
  }

  // Another text in the print view for one print dialog; the printout comes back after.
  /** @param {string} text */
  function printOnce(text) {
    const printed = document.documentElement.classList.contains('printed');
    const before = textElement.textContent;
    textElement.textContent = text;
    document.documentElement.classList.add('printed');
    window.addEventListener('afterprint', function () {
      textElement.textContent = before;
      document.documentElement.classList.toggle('printed', printed);
    }, { once: true });
    window.print();
  }

  return {
    ready: function () { return typeof window.print === 'function'; },
    print: print,
    printOnce: printOnce,
  };
}
