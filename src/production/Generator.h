#pragma once
// Whole sentences made at random from the word base: one of nine constructions,
// filled with groups whose verb agrees with the subject, then laid out for the
// 40-column text window.

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/TextLayout.h"
#include "wordbase/WordBase.h"

struct Program;

enum ElementKind : uint8_t {
  SubjectElement = 0,
  AttributiveVerbElement = 1,  // brings its attribute
  TransitiveVerbElement = 2,   // brings its object complement or complements
  IntransitiveVerbElement = 3,
  AttributeElement = 4,
  ObjectElement = 5,
  CircumstantialElement = 6,
  UncutSentenceElement = 7,
};

constexpr uint8_t EndOfConstruction = 255;
constexpr int ConstructionCount = 9;
constexpr uint8_t UncutConstruction = 8;
constexpr uint8_t NoConstruction = 255;

// Each construction lists its elements in sentence order, ended by EndOfConstruction.
constexpr std::array<std::array<uint8_t, 5>, ConstructionCount> ConstructionTable = {{
    {SubjectElement, AttributiveVerbElement, EndOfConstruction},
    {SubjectElement, AttributiveVerbElement, CircumstantialElement, EndOfConstruction},
    {SubjectElement, TransitiveVerbElement, EndOfConstruction},
    {SubjectElement, TransitiveVerbElement, CircumstantialElement, EndOfConstruction},
    {CircumstantialElement, SubjectElement, TransitiveVerbElement, EndOfConstruction},
    {SubjectElement, IntransitiveVerbElement, EndOfConstruction},
    {SubjectElement, IntransitiveVerbElement, CircumstantialElement, EndOfConstruction},
    {CircumstantialElement, SubjectElement, IntransitiveVerbElement, EndOfConstruction},
    {UncutSentenceElement, EndOfConstruction},
}};

// The longest sentence before layout: five group texts and the preposition that a
// two-object verb's text holds, each followed by a space.
constexpr int MaxComposedText = 5 * (MaxGroupText + 1);
// Layout puts at least one character of the sentence on every row, so no laid-out
// sentence is longer than this.
constexpr int SentenceDraftSize = TextColumns * MaxComposedText + 1;

// A sentence holds at most five groups: construction 4 with a two-object verb.
constexpr int MaxSentenceGroups = 5;

// Where a sentence is composed before a mode knows whether it fits in its text: a
// candidate too long for the rows left never touches TextBuffer.
struct SentenceDraft {
  std::array<char, SentenceDraftSize> text{};
  uint16_t length = 0;
  // The groups composeSentence drew, in sentence order (a two-object verb once, before
  // its objects), for the teacher who wants to know where each word came from.
  std::array<const WordGroup*, MaxSentenceGroups> groups{};
  uint8_t groupCount = 0;

  const char* c_str() const { return text.data(); }
  void clear() {
    length = 0;
    text[0] = '\0';
    groupCount = 0;
  }
  void noteGroup(const WordGroup* group) {
    if (groupCount < MaxSentenceGroups) groups[groupCount++] = group;
  }
  void append(std::string_view part);
  // A group, keyword or preposition, followed by one space.
  void appendWord(std::string_view word) {
    append(word);
    append(" ");
  }
};

// The category an element of a construction is drawn from; subject and verbs take the
// plural one of their pair when number is 1.
CategoryIndex elementCategory(uint8_t element, uint8_t number);

// Whether construction c may follow previous: never the same twice in a row, and
// uncut sentences only from a base that has some.
bool constructionAllowed(const Program& program, uint8_t c, uint8_t previous);
// Draws until a construction may follow previous (NoConstruction at the start of a mode).
uint8_t chooseConstruction(Program& program, uint8_t previous);
// Fills the construction with groups drawn at random and lays the sentence out for
// the text window.
void composeSentence(Program& program, uint8_t construction, SentenceDraft& out);
// A verb of the transitive category just selected, with its object or, for a verb
// whose text holds a '*', both its objects around the preposition after the '*'.
// Returns true for such a two-object verb.
bool appendTransitive(Program& program, uint16_t verbIndex, SentenceDraft& out);
