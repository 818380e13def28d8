// @ts-check
// A file handed to the browser's downloads, as a link to it clicked.

/** @param {Blob} blob @param {string} name */
export function saveFile(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Once the browser has started the download.
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
}

/** @param {string} text @param {string} name */
export function saveText(text, name) {
  saveFile(new Blob([text], { type: 'text/plain;charset=utf-8' }), name);
}

// A text's file name from its base and its date: LECON-2026-03-02.txt.
/** @param {string} base @param {number} year @param {number} month @param {number} day */
export function textFileName(base, year, month, day) {
  const name = base.replace(/[^A-Za-z0-9_-]/g, '_') || 'VARILEXE';
  return name + '-' + year + '-' + String(month).padStart(2, '0') + '-' + String(day).padStart(2, '0') + '.txt';
}
