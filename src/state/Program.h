#pragma once
// The whole program's state, owned by one object so that a test can start a fresh
// program in one process.

#include <string>

#include "platform/Machine.h"
#include "state/EditState.h"
#include "state/ProductionState.h"
#include "state/Text.h"
#include "ui/WindowTable.h"
#include "wordbase/WordBase.h"

struct Program {
  explicit Program(Machine& m) : machine(m), windowTable(m) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Machine& machine;
  WindowTable windowTable;
  WordBase wordBase;
  CategoryList categoryList;
  bool noUncutSentences = false;
  std::string baseFileName;  // bare 8.3 name with its extension
  Text text;
  TextShown textShown;
  ProductionState production;
  EditState edit;
  uint8_t defaultAttribute = 0x07;  // colours of the screen before the program started
};
