#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/ProductionDriver.h"
#include "production/ShownSentences.h"
#include "support/ScriptedProgram.h"

namespace {

using Sentences = std::vector<std::string>;

// A text of stored sentences, back to back, in the table in this order.
Text textOf(const Sentences& stored) {
  Text text;
  int offset = 0;
  for (const std::string& sentence : stored) {
    text.store(offset, sentence.data(), static_cast<int>(sentence.size()));
    text.table[text.sentenceCount++] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(sentence.size() + 1)};
    offset += static_cast<int>(sentence.size()) + 1;
  }
  return text;
}

TEST(ShownSentences, EachSentenceAsTheScreenShowsItWithoutItsLayout) {
  struct Case {
    std::string stored, shown;
  };
  const Case cases[] = {
      {"the little girl with the red hat is     eating an apple ",
       "The little girl with the red hat is eating an apple"},
      {"  two  spaces  ", "Two spaces"},
      {"\x82t\x82 is over ", "\x82t\x82 is over"},  // an accented letter keeps its case, as on the screen
      {"3 cats sleep ", "3 cats sleep"},
      {"What a life ", "What a life"},
      {"i am here. you are there ", "I am here. you are there"},  // only the first letter
  };
  for (const Case& c : cases) {
    TextShown shown;
    shown.showProduction(1);
    EXPECT_EQ(shownSentences(textOf({c.stored}), shown), Sentences{c.shown}) << c.stored;
  }
}

TEST(ShownSentences, WhatEachPlaceShows) {
  const Text text = textOf({"the boy eats ", "the girls sleep ", "what a life "});
  TextShown shown;
  EXPECT_EQ(shownSentences(text, shown), Sentences{}) << "nothing shown outside production";

  shown.showProduction(2);
  EXPECT_EQ(shownSentences(text, shown), (Sentences{"The boy eats", "The girls sleep"}));
  // A proposal after them; an empty sentence that group mode has just opened is left out.
  shown.showProduction(1, text.table[2].start);
  EXPECT_EQ(shownSentences(text, shown), (Sentences{"The boy eats", "What a life"}));
  Text opened = text;
  *opened.at(40) = '\0';
  shown.showProduction(3, 40);
  EXPECT_EQ(shownSentences(opened, shown).size(), 3u);

  shown.showEditorSentence(1);
  EXPECT_EQ(shownSentences(text, shown), Sentences{"The girls sleep"});
  // Below the text, where only the sentence move takes the cursor, there is no sentence.
  shown.showEditorSentence(3);
  EXPECT_EQ(shownSentences(text, shown), Sentences{});
}

TEST(ShownSentences, ASentenceAtTheBufferEndIsNotReadBeyondIt) {
  Text text;
  text.buffer.fill('a');
  TextShown shown;
  shown.showProduction(0, TextBufferSize - 3);
  EXPECT_EQ(shownSentences(text, shown), Sentences{"Aaa"});
  shown.showProduction(0, TextBufferSize);
  EXPECT_EQ(shownSentences(text, shown), Sentences{});
}

std::string completeBase() {
  return wordBaseRecord("the boy", 0x00) + wordBaseRecord("the girls", 0x02) + wordBaseRecord("is", 0x10) +
         wordBaseRecord("are", 0x12) + wordBaseRecord("eats", 0x20) + wordBaseRecord("eat", 0x22) +
         wordBaseRecord("sleeps", 0x30) + wordBaseRecord("sleep", 0x32) + wordBaseRecord("happy", 0x40) +
         wordBaseRecord("an apple", 0x50) + wordBaseRecord("at home", 0x60) + wordBaseRecord("what a life", 0x70);
}

// The whole production run, the text window's rows read back from the screen to compare.
struct ProductionRun {
  ProductionRun() {
    p.driveC.write("LECON.VLX", completeBase());
    p.program->baseFileName = "LECON.VLX";
    p.start([](Program& program) { runProduction(program); });
  }
  Sentences shown() const { return shownSentences(p.program->text, p.program->textShown); }
  Sentences held() const { return heldSentences(p.program->text, p.program->textShown); }
  const TextShown& textShown() const { return p.program->textShown; }
  // The text window's row (1 to 20) without its trailing spaces.
  std::string row(int r) const {
    std::string text = p.text(2, r + 2, 40);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  ScriptedProgram p;
};

TEST(ShownSentences, FollowTheSentencesOfAProductionRunAndTheEditor) {
  ProductionRun run;
  ScriptedProgram& p = run.p;
  EXPECT_EQ(run.shown(), Sentences{});       // the mode choice
  p.type(KeyBytes::Down + KeyBytes::Enter);  // sentence by sentence
  const uint32_t firstText = run.textShown().textNumber;
  EXPECT_EQ(run.shown(), Sentences{run.row(1)}) << "the proposal";
  p.type("a");
  EXPECT_EQ(run.shown(), (Sentences{run.row(1), run.row(2)})) << "the accepted sentence and the next proposal";
  p.type("a");
  const Sentences text{run.row(1), run.row(2)};
  EXPECT_EQ(run.shown(), (Sentences{text[0], text[1], run.row(3)}));
  p.type("s");
  EXPECT_EQ(run.shown(), text) << "at the end-of-text menu: the text without the last proposal";

  p.type(KeyBytes::Enter);  // "Modifier votre texte"
  EXPECT_EQ(run.textShown().place, TextPlace::Editor);
  EXPECT_EQ(run.shown(), Sentences{text[0]});
  p.type(KeyBytes::Down + KeyBytes::Right + "x");  // a letter inserted in the second sentence
  const std::string corrected = run.row(2);
  EXPECT_EQ(corrected, text[1].substr(0, 1) + "x" + text[1].substr(1));
  EXPECT_EQ(run.shown(), Sentences{corrected});

  p.type(KeyBytes::Escape + "O");  // leaving the editor
  EXPECT_EQ(run.textShown().place, TextPlace::Production);
  EXPECT_EQ(run.shown(), (Sentences{text[0], corrected}));
  EXPECT_EQ(run.textShown().textNumber, firstText);

  p.type(KeyBytes::Up + KeyBytes::Enter);  // "Ecrire un nouveau texte"
  EXPECT_EQ(run.textShown().textNumber, firstText + 1);
  EXPECT_EQ(run.shown().size(), 1u) << "only the new proposal";
  p.type(KeyBytes::Escape);  // no text kept: back to the mode choice
  EXPECT_EQ(run.shown(), Sentences{});
  p.type(KeyBytes::Escape);
  EXPECT_TRUE(p.ended());
  EXPECT_EQ(run.textShown().place, TextPlace::None);
}

TEST(ShownSentences, TheHeldTextIsTheWholeTextWrittenSoFarWithoutAProposal) {
  ProductionRun run;
  ScriptedProgram& p = run.p;
  p.type(KeyBytes::Down + KeyBytes::Enter);  // sentence by sentence
  EXPECT_EQ(run.held(), Sentences{}) << "a proposal alone is no text";
  p.type("aa");
  const Sentences text{run.row(1), run.row(2)};
  EXPECT_EQ(run.held(), text) << "the accepted sentences, not the third proposal";
  p.type("s");
  EXPECT_EQ(run.held(), text);

  p.type(KeyBytes::Enter);  // "Modifier votre texte": the cursor on the first sentence
  p.type(KeyBytes::Down + KeyBytes::Right + "x");
  EXPECT_EQ(run.held(), (Sentences{text[0], run.row(2)})) << "every sentence, the corrected one as corrected";
  EXPECT_NE(run.row(2), text[1]);

  p.type(KeyBytes::Escape + "O" + KeyBytes::Up + KeyBytes::Enter);  // out of the editor, a new text
  EXPECT_EQ(run.held(), Sentences{}) << "the new text has no sentence yet";
  p.type(KeyBytes::Escape + KeyBytes::Escape);
  EXPECT_EQ(run.held(), Sentences{}) << "the program has ended";
}

}  // namespace
