/*
 * Types raw console bytes on a ScriptedMachine, reads them back through readKey and checks the
 * resulting Key by its name, by comparison and as a typed character. A plain key arrives as one
 * byte, an extended key as a zero byte followed by its scan code. The tests that read keys set up
 * a machine with a WindowTable over it; the last two work on Key values alone.
 */
#include <gtest/gtest.h>

#include <utility>

#include "machines/scripted/ScriptedMachine.h"
#include "support/KeyNames.h"
#include "ui/KeyReader.h"

namespace {

// The code is what name() must return; it is empty for a key that is read but has no name.
struct KeyCase {
  std::string bytes;
  std::string code;
};

// The zero byte is built with a count because the literal "\0" would convert to an empty string.
std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Numbered keys count on from '1' in ASCII, so the tenth ends in ':' and not in "10": scan code
// 0x3B gives "F1", and 0x44, nine further, gives "F:".
TEST(KeyReader, EveryKindOfKeyGivesItsCode) {
  const KeyCase cases[] = {
      {"a", "a"},        {"A", "A"},        {"\x82", "\x82"},  {"\r", "CR"},      {"\x08", "BS"},    {"\t", "TR"},
      {"\x1b", "ES"},    {"\n", "cr"},      {"\x01", "\x01"},  {ext(0x10), "$Q"}, {ext(0x19), "$P"}, {ext(0x1E), "$A"},
      {ext(0x26), "$L"}, {ext(0x2C), "$Z"}, {ext(0x32), "$M"}, {ext(0x3B), "F1"}, {ext(0x44), "F:"}, {ext(0x54), "S1"},
      {ext(0x5D), "S:"}, {ext(0x5E), "C1"}, {ext(0x67), "C:"}, {ext(0x68), "A1"}, {ext(0x71), "A:"}, {ext(0x78), "#1"},
      {ext(0x81), "#:"}, {ext(0x0F), "TL"}, {ext(0x47), "HO"}, {ext(0x48), "XU"}, {ext(0x49), "PU"}, {ext(0x4B), "XL"},
      {ext(0x4D), "XR"}, {ext(0x4F), "EN"}, {ext(0x50), "XD"}, {ext(0x51), "PD"}, {ext(0x52), "IN"}, {ext(0x53), "DE"},
      {ext(0x72), "pr"}, {ext(0x73), "xl"}, {ext(0x74), "xr"}, {ext(0x75), "en"}, {ext(0x76), "pd"}, {ext(0x77), "ho"},
      {ext(0x84), "pu"}, {ext(0x82), ""},   {ext(0x85), ""},   {ext(0x86), ""},   {ext(0x8B), ""},   {ext(0x1A), ""},
      {ext(0x33), ""},
  };
  for (const auto& c : cases) {
    ScriptedMachine machine;
    WindowTable windowTable{machine};
    machine.type(c.bytes);
    EXPECT_EQ(readKey(windowTable).name(), c.code) << "bytes " << int(static_cast<uint8_t>(c.bytes.back()));
    // An extended key must use up both its bytes even when it has no name, or its scan code would
    // be read as the next key.
    EXPECT_EQ(machine.bytesRead(), c.bytes.size());
  }
}

TEST(KeyReader, KeysCompareAsValuesNotByTheirBytes) {
  ScriptedMachine machine;
  WindowTable windowTable{machine};
  // Ctrl+Left, Left, Enter, Ctrl+M (the same byte as Enter), Alt+minus and F11 (no name).
  machine.type(ext(0x73) + ext(0x4B) + "\r\x0D" + ext(0x82) + ext(0x85));
  EXPECT_EQ(readKey(windowTable), Key::CtrlLeft);
  const Key left = readKey(windowTable);
  EXPECT_EQ(left, Key::Left);
  EXPECT_NE(left, Key::CtrlLeft);
  EXPECT_EQ(readKey(windowTable), Key::Enter);
  EXPECT_EQ(readKey(windowTable), Key::Enter);
  EXPECT_EQ(readKey(windowTable), Key());
  EXPECT_EQ(readKey(windowTable), Key());
}

TEST(KeyReader, TheNamedKeysCarryTheirNames) {
  const std::pair<Key, const char*> cases[] = {
      {Key::Enter, "CR"},  {Key::CtrlEnter, "cr"}, {Key::Backspace, "BS"},     {Key::Tab, "TR"},
      {Key::Escape, "ES"}, {Key::Up, "XU"},        {Key::Down, "XD"},          {Key::Left, "XL"},
      {Key::Right, "XR"},  {Key::CtrlLeft, "xl"},  {Key::CtrlRight, "xr"},     {Key::Insert, "IN"},
      {Key::Delete, "DE"}, {Key::F1, "F1"},        {Key::character('a'), "a"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(key.name(), name);
}

TEST(KeyReader, TypedCharacterTest) {
  EXPECT_TRUE(Key::character(' ').isTypedCharacter());
  EXPECT_TRUE(Key::character(0x82).isTypedCharacter());
  // The character must come back as 130; a signed char would give -126 and fail here.
  EXPECT_EQ(Key::character(0x82).typedCharacter(), 0x82);
  EXPECT_FALSE(Key::character(0x01).isTypedCharacter());
  EXPECT_FALSE(Key::Enter.isTypedCharacter());
  EXPECT_FALSE(Key::Up.isTypedCharacter());
  EXPECT_EQ(Key::Up.typedCharacter(), 0);
  EXPECT_FALSE(Key().isTypedCharacter());
}

}  // namespace
