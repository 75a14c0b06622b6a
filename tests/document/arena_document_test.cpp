/*
 * Checks how new lines join a text that is empty, ends in a line break or stops in the middle of a
 * line. One table of cases feeds four parameterised tests: lines added one by one, all at once,
 * into a holder that records its appends, and for the modified flag. The first three measure
 * against the same expected text, so the ways of appending cannot drift apart.
 */
#include "document/arena_document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/text_document.h"

namespace {

using testing_support::TextDocument;

struct AppendCase {
  std::string name;
  std::string start;
  std::vector<std::string> lines;
  std::string expected;
};

void PrintTo(const AppendCase& c, std::ostream* out) {
  *out << c.name;
}

// One entry as the composer gives it, so the cases show how a whole entry
// joins each shape of text a person can leave behind.
const std::vector<std::string> kEntry = {
    "{",
    R"(map           "mp/ffa1")",
    R"(longname      "Bespin")",
    R"(fraglimit     "20")",
    R"(type          "ffa ")",
    "}",
};
// Has no break after the closing brace, because the text before the entry decides whether one
// follows; the cases add it where it belongs.
const std::string kEntryBody =
    "{\r\n"
    "map           \"mp/ffa1\"\r\n"
    "longname      \"Bespin\"\r\n"
    "fraglimit     \"20\"\r\n"
    "type          \"ffa \"\r\n"
    "}";

// At a line start each line is followed by its break; after an unterminated line the break goes in
// front instead. So "abc" with x and y gives "abc", break, x, break, y, and the text still ends
// without a break.
const AppendCase kCases[] = {
    {"OneLineOnEmptyText", "", {"{"}, "{\r\n"},
    {"OneLineAfterLineBreak", "a\r\n", {"b"}, "a\r\nb\r\n"},
    {"OneLineAfterUnterminatedLine", "abc", {"x"}, "abc\r\nx"},
    {"OneLineAfterEmptyLastLine", "a\r\n\r\n", {"x"}, "a\r\n\r\nx\r\n"},
    {"TwoLinesAfterUnterminatedLine", "abc", {"x", "y"}, "abc\r\nx\r\ny"},
    // An empty line closes the unterminated one, so the next line is at a line start.
    {"EmptyLineAfterUnterminatedLine", "abc", {"", "x", "y"}, "abc\r\nx\r\ny\r\n"},
    {"EntryOnEmptyText", "", kEntry, kEntryBody + "\r\n"},
    {"EntryAfterLineBreak", "}\r\n", kEntry, "}\r\n" + kEntryBody + "\r\n"},
    {"EntryAfterUnterminatedLine", "// maps", kEntry, "// maps\r\n" + kEntryBody},
    {"EntryAfterEmptyLastLine", "}\r\n\r\n", kEntry, "}\r\n\r\n" + kEntryBody + "\r\n"},
};

class AppendLine : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendLine, JoinsLinesToTheText) {
  TextDocument doc(GetParam().start);
  for (const std::string& line : GetParam().lines) {
    testing_support::AppendLine(doc, line);
  }
  EXPECT_EQ(doc.Text(), GetParam().expected);
}

TEST_P(AppendLine, AllLinesAtOnceGiveTheSameBytes) {
  TextDocument doc(GetParam().start);
  doc.AppendLines(GetParam().lines);
  EXPECT_EQ(doc.Text(), GetParam().expected);
}

// A holder that records each append it is given.
class RecordingDocument final : public document::ArenaDocument {
 public:
  explicit RecordingDocument(std::string text) : text_(std::move(text)) {}
  std::vector<std::string> appends;

  void Clear() override { text_.clear(); }
  std::string Text() const override { return text_; }
  bool Modified() const override { return false; }
  void SetModified(bool) override {}

 protected:
  // Empty text counts as a line start; otherwise the first line of a new document would get a
  // break in front of it.
  bool AtLineStart() const override {
    return text_.empty() || text_.ends_with(document::kLineBreak);
  }
  void AppendRaw(std::string_view bytes) override {
    appends.emplace_back(bytes);
    text_.append(bytes);
  }

 private:
  std::string text_;
};

TEST_P(AppendLine, AllLinesAtOnceReachTheHolderAsOneAppend) {
  RecordingDocument doc(GetParam().start);
  doc.AppendLines(GetParam().lines);
  // However many lines are given, the holder must see a single append, so the joining has to be
  // finished before AppendRaw is called.
  ASSERT_EQ(doc.appends.size(), 1u);
  // The start text plus the one append must be the whole result, which shows that the old text is
  // not sent again.
  EXPECT_EQ(GetParam().start + doc.appends.front(), GetParam().expected);
}

TEST_P(AppendLine, SetsModified) {
  TextDocument doc(GetParam().start);
  doc.SetModified(false);
  testing_support::AppendLine(doc, GetParam().lines.front());
  EXPECT_TRUE(doc.Modified());
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendLine, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AppendCase>& info) {
                           return info.param.name;
                         });

// With no lines, even the break that would close "abc" must not be added, and the document must
// not count as changed.
TEST(TextDocument, NoLinesChangeNothing) {
  TextDocument doc("abc");
  doc.AppendLines({});
  EXPECT_EQ(doc.Text(), "abc");
  EXPECT_FALSE(doc.Modified());
}

TEST(TextDocument, StartsUnmodified) {
  EXPECT_FALSE(TextDocument().Modified());
  EXPECT_FALSE(TextDocument("abc").Modified());
}

}  // namespace
