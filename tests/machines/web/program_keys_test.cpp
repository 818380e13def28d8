// The program's key table against what uses it: the keys each screen acts on, found by
// pressing every key there; the browser's key filter; the page's key bar; the README.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "machines/web/BrowserKeys.h"
#include "platform/CodePage437.h"
#include "support/KeyNames.h"
#include "support/ScriptedProgram.h"
#include "ui/ProgramKeys.h"

namespace {

std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(VARILEXE_TEST_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program at one of its screens: started afresh and walked there by the keys.
class ProgramAt {
 public:
  explicit ProgramAt(const std::string& walk) {
    p_.driveC.write("LECON.VLX", completeWordBase());
    p_.start();
    p_.type(walk);
  }
  ScriptedProgram& program() { return p_; }
  // What the key presses can change: the screen, the cursor, whether the program ended.
  std::string state() const {
    const auto& m = p_.machine;
    std::string shown(reinterpret_cast<const char*>(m.displayMemory()), DisplayBytes);
    const auto cursor = m.cursorPosition();
    for (const int value : {int(cursor.column), int(cursor.row), int(m.cursorFirstLine()), int(m.cursorLastLine())})
      shown += std::to_string(value) + ",";
    return shown + (p_.ended() ? "ended" : "");
  }

 private:
  ScriptedProgram p_;
};

// Every key but the typed characters (which the filter test below takes as a whole):
// the control characters and every extended key.
std::vector<std::string> keysToTry() {
  std::vector<std::string> keys;
  for (int c = 1; c < 0x20; ++c) keys.emplace_back(1, static_cast<char>(c));
  for (int scan = 0; scan < 0x100; ++scan) keys.push_back(KeyBytes::extended(static_cast<unsigned char>(scan)));
  return keys;
}

// The keys that change something at the screen the walk leads to. After a key that
// does, the program is walked there again.
std::set<std::string> keysActedOn(const std::string& walk) {
  std::set<std::string> acted;
  auto program = std::make_unique<ProgramAt>(walk);
  std::string before = program->state();
  for (const std::string& key : keysToTry()) {
    program->program().type(key);
    if (program->state() == before) continue;
    acted.insert(key);
    program = std::make_unique<ProgramAt>(walk);
    before = program->state();
  }
  return acted;
}

Key keyOf(const std::string& bytes) {
  const auto first = static_cast<uint8_t>(bytes[0]);
  return first == 0 ? Key::extended(static_cast<uint8_t>(bytes[1])) : Key::character(first);
}

// The key event that gives the key, as the table names it.
BrowserKey browserKeyOf(const ProgramKey& key, std::string& code) {
  code = key.keyName.size() == 1 ? "Key" + std::string(1, static_cast<char>(std::toupper(key.keyName[0])))
                                 : std::string(key.keyName);
  return {key.keyName, code, key.ctrl ? BrowserModifier::Ctrl : 0u};
}

const std::string ToDriveMenu = "x";
const std::string ToFileList = ToDriveMenu + KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter;
const std::string ToModeMenu = ToFileList + KeyBytes::Right + KeyBytes::Enter;
const std::string ToSentenceMode = ToModeMenu + KeyBytes::Down + KeyBytes::Enter;
const std::string ToEndMenu = ToSentenceMode + "AAAS";
const std::string ToEditor = ToEndMenu + KeyBytes::Enter + KeyBytes::CtrlRight + KeyBytes::Right + KeyBytes::Down;

// Every key that a screen acts on is in the table, and the browser passes it on when
// it is pressed as the table names it.
TEST(ProgramKeys, EveryKeyAScreenActsOnIsInTheTableAndPassesTheBrowsersFilter) {
  const std::pair<const char*, std::string> screens[] = {
      {"the drive menu", ToDriveMenu},
      {"the file list", ToFileList},
      {"the quit question", ToDriveMenu + KeyBytes::Escape},
      {"a new base's name", ToFileList + KeyBytes::Enter + "ABC" + KeyBytes::Left},
      {"the mode menu", ToModeMenu},
      {"group mode", ToModeMenu + KeyBytes::Enter},
      {"group mode's end menu", ToModeMenu + KeyBytes::Enter + KeyBytes::Up},
      {"sentence mode", ToSentenceMode},
      {"the end-of-text menu", ToEndMenu},
      {"the printing prompt", ToEndMenu + KeyBytes::Down + KeyBytes::Enter},
      {"the editor", ToEditor},
      {"the editor in overwrite mode", ToEditor + KeyBytes::Insert},
      {"the editor's sentence move", ToEditor + KeyBytes::ctrl('P')},
      {"the editor's word move", ToEditor + KeyBytes::ctrl('D')},
      {"the editor's leave question", ToEditor + KeyBytes::Escape},
  };
  std::set<std::string> seen;
  for (const auto& [name, walk] : screens) {
    for (const std::string& bytes : keysActedOn(walk)) {
      seen.insert(bytes);
      const auto entry = programKey(keyOf(bytes));
      if (!entry) {
        ADD_FAILURE() << name << " acts on " << keyNames(bytes) << ", which is not in the program's key table";
        continue;
      }
      std::string code;
      const BrowserKey event = browserKeyOf(*entry, code);
      EXPECT_EQ(programBytesOfBrowserKey(event), bytes)
          << name << " acts on " << programKeyName(*entry) << ", which the browser's filter does not pass on";
    }
  }
  // The walks reach every key of the table: none is there that no screen acts on, but
  // F1, which menus and questions read for their help, and every one of them ignores.
  for (const ProgramKey& key : programKeys()) {
    if (key.key == Key::F1) continue;
    EXPECT_TRUE(seen.count(key.key.consoleBytes())) << programKeyName(key) << " is acted on by none of the screens";
  }
}

TEST(ProgramKeys, TheBrowserPassesOnEveryTypedCharacter) {
  for (int c = 0x20; c < 0x100; ++c) {
    const std::string character = cp437ToUtf8(std::string(1, static_cast<char>(c)));
    EXPECT_EQ(programBytesOfBrowserKey({character, ""}), std::string(1, static_cast<char>(c))) << character;
  }
}

// The key bar's buttons, as index.html writes them: data-key, data-code, data-ctrl.
struct Button {
  std::string key, code;
  bool ctrl;
};

std::vector<Button> keyBarButtons() {
  const std::string page = sourceFile("web/index.html");
  const auto start = page.find("id=\"keybar\""), end = page.find("</div>", start);
  EXPECT_NE(start, std::string::npos) << "no key bar in web/index.html";
  const std::string bar = page.substr(start, end - start);
  static const std::regex button("<button[^>]*>");
  static const std::regex key("data-key=\"([^\"]*)\""), code("data-code=\"([^\"]*)\""), ctrl("\\sdata-ctrl[\\s>=]");
  std::vector<Button> buttons;
  for (auto it = std::sregex_iterator(bar.begin(), bar.end(), button); it != std::sregex_iterator(); ++it) {
    const std::string tag = it->str();
    std::smatch match;
    if (!std::regex_search(tag, match, key)) continue;
    Button b{match[1], match[1], std::regex_search(tag, ctrl)};
    if (std::regex_search(tag, match, code)) b.code = match[1];
    buttons.push_back(b);
  }
  return buttons;
}

// Each button of the bar gives the program a key it reads, and each key of the table
// has its button.
TEST(ProgramKeys, TheKeyBarsButtonsAreTheTablesKeys) {
  std::set<std::string> given;
  for (const Button& b : keyBarButtons()) {
    const std::string bytes = programBytesOfBrowserKey({b.key, b.code, b.ctrl ? BrowserModifier::Ctrl : 0u});
    EXPECT_FALSE(bytes.empty()) << "the key bar's button data-key=\"" << b.key << "\"" << (b.ctrl ? " data-ctrl" : "")
                                << " gives the program no key";
    given.insert(bytes);
  }
  for (const ProgramKey& key : programKeys())
    EXPECT_TRUE(given.count(key.key.consoleBytes())) << "the key bar has no button for " << programKeyName(key);
}

// The README lists the keys the browser takes by the table's names, in its order.
TEST(ProgramKeys, TheReadmeListsTheTablesKeys) {
  const std::string readme = std::regex_replace(sourceFile("README.md"), std::regex("\\s+"), " ");
  const std::string marker = "key table (`src/ui/ProgramKeys.cpp`): the typed characters, ";
  const auto start = readme.find(marker);
  ASSERT_NE(start, std::string::npos) << "the README does not list the keys of the program's table";
  const auto from = start + marker.size();
  std::string listed = readme.substr(from, readme.find(';', from) - from);
  std::string expected;
  for (const ProgramKey& key : programKeys()) expected += (expected.empty() ? "" : ", ") + programKeyName(key);
  EXPECT_EQ(listed, expected);
}

}  // namespace
