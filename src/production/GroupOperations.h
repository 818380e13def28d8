#pragma once
// The group operations of group mode: each appends one group of the kind the user
// chose to the sentence under construction and keeps AgreementState up to date, so
// that a verb agrees with its subjects and a transitive verb gets its objects.

#include <cstdint>
#include <span>

#include "state/ProductionState.h"

struct Program;

// The sentence under construction: a zero-terminated string at the start of the span,
// which is the free part of TextBuffer. A group operation appends after the string's
// end and never writes past the span (a group that does not fit is cut short).
using SentenceSpace = std::span<char>;

// The keywords, in the order of the keyword field.
enum Keyword : uint8_t { He = 0, She = 1, They = 2, And = 3 };
constexpr int KeywordCount = 4;
extern const char* const KeywordTexts[KeywordCount];

void resetAgreement(ProductionState& production);
void addSubject(Program& program, SentenceSpace out);
// kind: AttributiveVerb, IntransitiveVerb or TransitiveVerb.
void addVerb(Program& program, SentenceSpace out, VerbKind kind);
void addAttribute(Program& program, SentenceSpace out);
void addComplement(Program& program, SentenceSpace out);
void addUncutSentence(Program& program, SentenceSpace out);
void addKeyword(Program& program, SentenceSpace out, uint8_t keyword);
