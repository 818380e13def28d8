// @ts-check
// The PC's text screen as the program uses it: 80 columns by 25 rows, each cell a code
// page 437 character and its attribute byte.

export const Columns = 80;
export const Rows = 25;
export const Cells = Columns * Rows;
// The English text window of production and the editor: columns 2 to 41 of rows 3 to 22.
export const TextWindow = { left: 2, top: 3, right: 41, bottom: 22 };
