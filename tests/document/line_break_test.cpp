#include "document/line_break.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/arena_document.h"
#include "tests/support/text_document.h"

namespace {

using document::LineBreak;
using document::LineBreakStyle;

TEST(FindLineBreaks, TheKindUsedMostWinsAndMixedIsSaid) {
  const struct {
    std::string_view name;
    std::string_view bytes;
    LineBreakStyle style;
  } cases[] = {
      {"None", "{ map a }", {LineBreak::CrLf, false}},
      {"Empty", "", {LineBreak::CrLf, false}},
      {"CrLf", "{\r\nmap a\r\n}\r\n", {LineBreak::CrLf, false}},
      {"Lf", "{\nmap a\n}\n", {LineBreak::Lf, false}},
      {"Cr", "{\rmap \"mp/a\"\r}\r", {LineBreak::Cr, false}},
      // Not a pair: an LF and a CR, a tie that goes to LF.
      {"LfCrIsTwoBreaks", "a\n\rb", {LineBreak::Lf, true}},
      {"MostlyLf", "a\nb\nc\r\nd", {LineBreak::Lf, true}},
      {"MostlyCr", "a\rb\rc\nd\r\n", {LineBreak::Cr, true}},
      {"TieGoesToCrLf", "a\r\nb\n", {LineBreak::CrLf, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(document::FindLineBreaks(c.bytes), c.style) << c.name;
  }
}

// Save hands the text on in pieces that may cut a CR LF pair in two.
TEST(LineBreakWriter, EveryPairBecomesTheBreakHoweverThePiecesFall) {
  const std::string text = "{\r\nmap \"a\"\r\n\r\nlone\rcr and lone\nlf\r\n}\r\n\r";
  const struct {
    LineBreak lineBreak;
    std::string bytes;
  } cases[] = {
      {LineBreak::CrLf, text},
      {LineBreak::Lf, "{\nmap \"a\"\n\nlone\rcr and lone\nlf\n}\n\r"},
      {LineBreak::Cr, "{\rmap \"a\"\r\rlone\rcr and lone\nlf\r}\r\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(document::SizeWithLineBreak(text, c.lineBreak), c.bytes.size());
    for (std::size_t pieceSize = 1; pieceSize <= text.size(); ++pieceSize) {
      std::string written;
      document::LineBreakWriter writer(c.lineBreak,
                                       [&written](std::string_view bytes) { written += bytes; });
      for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        writer.Write(std::string_view(text).substr(at, pieceSize));
      }
      writer.Finish();
      EXPECT_EQ(written, c.bytes) << document::LineBreakName(c.lineBreak) << ", pieces of "
                                  << pieceSize;
    }
  }
}

// The Check window reads the saved file's first bytes from the head of the
// text, which holds CR LF, and its size from the text's size and lines.
TEST(HeadWithLineBreak, IsTheStartOfTheSavedBytesWhereverTheTextIsCut) {
  const std::string text = "{\r\nmap \"a\"\r\n\r\n}\r\n\r\n";
  for (const LineBreak lineBreak : {LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr}) {
    testing_support::TextDocument doc(text);
    doc.SetLineBreaks({lineBreak, false});
    const std::string saved = doc.SavedBytes();
    const std::size_t pairs = document::CountLineBreaks(text).crLf;
    EXPECT_EQ(document::SizeWithLineBreak(text.size(), pairs, lineBreak), saved.size());
    for (std::size_t count = 0; count <= saved.size() + 2; ++count) {
      // Only as much of the text as the head needs, cut anywhere, a CR LF
      // pair among the places.
      const std::string_view start =
          std::string_view(text).substr(0, document::TextForHead(count, lineBreak));
      std::string head = "left from before";
      document::HeadWithLineBreak(start, lineBreak, count, head);
      EXPECT_EQ(head, saved.substr(0, count))
          << document::LineBreakName(lineBreak) << ", " << count << " bytes";
    }
  }
}

TEST(ArenaDocument, SavedBytesCarryTheDocumentsBreakIntoAppendedEntries) {
  testing_support::TextDocument doc("{\r\nmap a\r\n}\r\n");
  EXPECT_EQ(doc.SavedBytes(), "{\r\nmap a\r\n}\r\n");
  doc.SetLineBreaks({LineBreak::Lf, false});
  doc.AppendLines(std::vector<std::string>{"{"});
  EXPECT_EQ(doc.SavedBytes(), "{\nmap a\n}\n{\n");
  doc.SetLineBreaks({LineBreak::Cr, true});
  std::string read;
  doc.ReadSavedBytes([&read](std::string_view piece) { read += piece; });
  EXPECT_EQ(read, "{\rmap a\r}\r{\r");
  // The text itself keeps CR LF, as the text area holds it.
  EXPECT_EQ(doc.Text(), "{\r\nmap a\r\n}\r\n{\r\n");
}

}  // namespace
