#include "ui/KeyReader.h"

#include <gtest/gtest.h>

#include "platform/scripted/ScriptedMachine.h"

namespace {

struct KeyCase {
  std::string bytes;
  std::string code;
};

std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyReader, EveryKindOfKeyGivesItsCode) {
  const KeyCase cases[] = {
      {"a", "a"},           {"A", "A"},           {"\x82", "\x82"},     {"\r", "CR"},       {"\x08", "BS"},
      {"\t", "TR"},         {"\x1b", "ES"},       {"\n", "cr"},         {"\x01", "\x01"},   {ext(0x10), "$Q"},
      {ext(0x19), "$P"},    {ext(0x1E), "$A"},    {ext(0x26), "$L"},    {ext(0x2C), "$Z"},  {ext(0x32), "$M"},
      {ext(0x3B), "F1"},    {ext(0x44), "F:"},    {ext(0x54), "S1"},    {ext(0x5D), "S:"},  {ext(0x5E), "C1"},
      {ext(0x67), "C:"},    {ext(0x68), "A1"},    {ext(0x71), "A:"},    {ext(0x78), "#1"},  {ext(0x81), "#:"},
      {ext(0x0F), "TL"},    {ext(0x47), "HO"},    {ext(0x48), "XU"},    {ext(0x49), "PU"},  {ext(0x4B), "XL"},
      {ext(0x4D), "XR"},    {ext(0x4F), "EN"},    {ext(0x50), "XD"},    {ext(0x51), "PD"},  {ext(0x52), "IN"},
      {ext(0x53), "DE"},    {ext(0x72), "pr"},    {ext(0x73), "xl"},    {ext(0x74), "xr"},  {ext(0x75), "en"},
      {ext(0x76), "pd"},    {ext(0x77), "ho"},    {ext(0x84), "pu"},    {ext(0x82), ""},    {ext(0x85), ""},
      {ext(0x86), ""},      {ext(0x8B), ""},      {ext(0x1A), ""},      {ext(0x33), ""},
  };
  for (const auto& c : cases) {
    ScriptedMachine machine;
    Console console{machine};
    machine.type(c.bytes);
    EXPECT_EQ(std::string(readKey(console)), c.code) << "bytes " << int(static_cast<uint8_t>(c.bytes.back()));
    EXPECT_EQ(machine.bytesRead(), c.bytes.size());
  }
}

TEST(KeyReader, TheBufferIsSharedAndOverwritten) {
  ScriptedMachine machine;
  Console console{machine};
  machine.type(ext(0x3B) + "x");
  const char* first = readKey(console);
  EXPECT_STREQ(first, "F1");
  const char* second = readKey(console);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "x");
}

TEST(KeyReader, TypedCharacterTest) {
  EXPECT_TRUE(isTypedCharacter(" "));
  EXPECT_TRUE(isTypedCharacter("\x82"));
  EXPECT_FALSE(isTypedCharacter("\x01"));
  EXPECT_FALSE(isTypedCharacter("CR"));
  EXPECT_FALSE(isTypedCharacter(""));
}

}  // namespace
