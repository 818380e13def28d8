#pragma once
// What production keeps for the whole run of the program, besides the text.

#include <array>
#include <cstdint>
#include <string>

#include "platform/CodePage437.h"
#include "state/Random.h"

// The kind of the last verb of the clause that group mode is building.
enum VerbKind : uint8_t {
  NoVerb = 0,
  AttributiveVerb = 1,
  IntransitiveVerb = 2,
  TransitiveVerb = 3,
  TwoObjectVerb = 4,  // a transitive verb whose text holds a '*'; set by addVerb, never asked for
};

// Everything after the '*' of a 38-character group text: the longest second
// preposition a record can hold, kept whole.
constexpr int MaxPrepositionLength = 37;

// Group mode's memory of the clause so far, so that later groups fit the earlier ones.
struct AgreementState {
  uint8_t number = 0;  // 0 no subject yet, 1 singular, 2 or more plural
  VerbKind verbKind = NoVerb;
  uint8_t objectCount = 0;  // objects after the verb, less one for each keyword after them
  bool andPending = false;  // an "and" came after a subject or a pronoun
  std::array<char, MaxPrepositionLength + 1> secondPreposition{};

  bool operator==(const AgreementState&) const = default;
};

// lastObject when group mode has drawn no object complement yet.
constexpr int NoObject = -1;

struct ProductionState {
  Random random;

  // Group mode.
  AgreementState agreement;
  int lastObject = NoObject;  // CategoryList index of the last object complement drawn
  // Kept from one text to the next: the entry on which the category field opens, and
  // the category of the last group added from that field that is still in the text.
  uint8_t shownCategory = 0;
  uint8_t chosenCategory = 0;

  // Labels that hold arrow glyphs once setProductionLabels has run.
  std::string moveKeyLabel = "FLECHES";
  std::string categoryLabel = cp437("« Catégorie »");
  std::string keywordLabel = cp437("« Mots-clés »");
};
