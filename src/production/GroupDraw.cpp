/*
 * Loads one category into the program's shared list, then draws an index into it.
 */
#include "production/GroupDraw.h"

#include "state/Program.h"

int drawGroupIndex(Program& program, CategoryIndex category) {
  selectCategory(program.wordBase, program.categoryList, category);
  if (program.categoryList.count == 0) return NoGroup;
  return program.production.random.below(program.categoryList.count);
}
