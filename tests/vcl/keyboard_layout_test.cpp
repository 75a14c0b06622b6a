/*
 * Checks, without a window or events, that letters map to X key codes and back, and that Russian
 * letters share the keys of their US letters.
 */
#include "vcl/keyboard_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl::keyboard;

TEST(KeyboardLayout, EveryUsLetterHasItsOwnKeyAndComesBackFromIt) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::uint32_t code = XKeyCodeOfLetter(char16_t(letter));
    EXPECT_NE(code, 0u) << letter;
    // The round trip also proves the codes distinct: two letters sharing one code could not both
    // come back.
    EXPECT_EQ(UsLetterOfXKeyCode(code), letter);
    // Adding 0x20 makes an ASCII capital small: 'A' (0x41) becomes 'a' (0x61).
    EXPECT_EQ(XKeyCodeOfLetter(char16_t(letter + 0x20)), code) << letter;
  }
}

TEST(KeyboardLayout, ARussianLetterIsOnTheKeyOfItsUsLetter) {
  struct Case {
    char16_t russian;
    char us;
  };
  // Both cases of the letters on F, X, C, A, Q and the last key, M.
  const Case cases[] = {{u'\u0430', 'F'}, {u'\u0410', 'F'}, {u'\u0447', 'X'}, {u'\u0427', 'X'},
                        {u'\u0441', 'C'}, {u'\u0444', 'A'}, {u'\u0439', 'Q'}, {u'\u044c', 'M'}};
  for (const Case& c : cases) {
    EXPECT_EQ(UsLetterOfRussianLetter(c.russian), c.us) << int(c.russian);
    EXPECT_EQ(XKeyCodeOfLetter(c.russian), XKeyCodeOfLetter(char16_t(c.us))) << int(c.russian);
  }
}

TEST(KeyboardLayout, OtherCharactersAndKeysAreNoLetters) {
  // A US letter gives 0 here too, not itself.
  EXPECT_EQ(UsLetterOfRussianLetter(u'F'), 0);
  EXPECT_EQ(UsLetterOfRussianLetter(u'1'), 0);
  EXPECT_EQ(XKeyCodeOfLetter(u'1'), 0u);
  EXPECT_EQ(XKeyCodeOfLetter(u'\u00e9'), 0u);
  // 0 is what a failed XKeyCodeOfLetter returns, so passing it on must yield no letter.
  for (const std::uint32_t code : {0u, 23u, 34u, 37u, 47u, 51u, 59u}) {
    EXPECT_EQ(UsLetterOfXKeyCode(code), 0) << code;
  }
}

}  // namespace
