// @ts-check
// The PC's text screen as the program uses it: 80 columns by 25 rows, each cell a code
// page 437 character and its attribute byte.

export const Columns = 80;
export const Rows = 25;
export const Cells = Columns * Rows;
