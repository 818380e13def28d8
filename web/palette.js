// @ts-check
// The 16 colours of the PC's text mode, by colour number: the low four bits of an
// attribute give the foreground, the next three the background (the blink bit shows
// as steady, as on the terminal).

export const PcColours = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
                          '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

/** @param {number} attribute */
export function foregroundOf(attribute) { return attribute & 15; }

/** @param {number} attribute */
export function backgroundOf(attribute) { return (attribute >> 4) & 7; }
