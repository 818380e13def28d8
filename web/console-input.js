// @ts-check
// The DOS console's input: the bytes typed and not yet read, in order, and the program
// woken when it waits for one.

export function createConsoleInput() {
  /** @type {number[]} */
  const bytes = [];
  /** @type {(() => void) | null} */
  let wakeReader = null;  // set while the program waits for a byte

  return {
    /** @param {number[]} typed */
    type: function (typed) {
      for (const byte of typed) bytes.push(byte);
      if (wakeReader !== null) {
        const wake = wakeReader;
        wakeReader = null;
        wake();
      }
    },
    /** The next byte, or -1 when none is waiting. */
    take: function () { const byte = bytes.shift(); return byte === undefined ? -1 : byte; },
    /** @param {() => void} wakeUp called once a byte is there */
    whenByte: function (wakeUp) {
      if (bytes.length > 0) wakeUp();
      else wakeReader = wakeUp;
    },
    /** Whether the program waits for a byte and none is left to read. */
    waiting: function () { return wakeReader !== null && bytes.length === 0; },
    clear: function () { bytes.length = 0; },
  };
}
