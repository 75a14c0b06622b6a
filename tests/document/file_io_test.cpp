#include "document/file_io.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct TrimCase {
  std::string_view raw;
  std::string_view expected;
};

TEST(TrimSystemDescription, RemovesTrailingBlanksLineBreaksAndPeriods) {
  const TrimCase cases[] = {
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
  for (const TrimCase& c : cases) {
    EXPECT_EQ(document::TrimSystemDescription(c.raw), c.expected) << "raw: \"" << c.raw << '"';
  }
}

}  // namespace
