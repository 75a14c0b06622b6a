#include "document/file_io.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct TextCase {
  std::string_view raw;
  std::string_view expected;
};

TEST(TrimSystemDescription, RemovesTrailingBlanksLineBreaksAndPeriods) {
  const TextCase cases[] = {
      {"No such file or directory", "No such file or directory"},
      {"Access is denied.\r\n", "Access is denied"},
      {"Disk full. \r\n. ", "Disk full"},
      {"Trailing blanks   ", "Trailing blanks"},
      {"Bare LF\n", "Bare LF"},
      {"Version 1.2 of the driver failed.", "Version 1.2 of the driver failed"},
      {"  Leading blanks stay", "  Leading blanks stay"},
      {"Inner.\r\nbreak stays.", "Inner.\r\nbreak stays"},
      {"", ""},
      {". \r\n", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(document::TrimSystemDescription(c.raw), c.expected) << "raw: \"" << c.raw << '"';
  }
}

// File names on Linux are bytes that are UTF-8 as a rule but need not be;
// whatever they hold, the message shows one character or one '?' for each.
TEST(Utf8ToCp1252, DecodesUtf8AndMarksWhatItCannotShow) {
  const TextCase cases[] = {
      {"/home/maps/plain.arena", "/home/maps/plain.arena"},
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE2\x82\xAC 5", "\x80 5"},  // the euro sign sits at 0x80 in the code page
      {"\xC5\x93\xC5\xB8", "\x9C\x9F"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},  // one '?' per character, not per byte
      {"\xF0\x9F\x98\x80", "?"},
      {"a\xFF"
       "b",
       "a?b"},
      {"a\x80"
       "b",
       "a?b"},  // a continuation byte with no lead
      {"a\xE2\x82"
       "b",
       "a?b"},                       // a sequence cut short is one '?'
      {"a\xE2\x82", "a?"},           // and so at the end
      {"\xC0\x80", "??"},            // overlong forms are not characters
      {"\xED\xA0\x80", "???"},       // nor are encoded surrogates
      {"\xF4\x90\x80\x80", "????"},  // nor anything past U+10FFFF
      {"\xC3\xA9\xC3", "\xE9?"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(document::Utf8ToCp1252(c.raw), c.expected) << "raw: \"" << c.raw << '"';
  }
}

}  // namespace
