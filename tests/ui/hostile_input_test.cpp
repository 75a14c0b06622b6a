// Hostile input through real key and paste events on the main window's own
// widgets: huge pastes, characters the code page lacks, NUL and other control
// characters, quotes and line breaks where no line break may go. Nothing may
// crash or hang, and a save must write exactly what the window shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"
#include "text/cp1252.h"

namespace {

using testing_support::WindowTest;
using namespace vcl;

using testing_support::Key;
using testing_support::Paste;
using testing_support::PressKey;
using testing_support::Type;

// Text as the person sees it, in the bytes a file would hold, line breaks as
// CR LF. A character the code page lacks would be saved as something other
// than what shows, so it fails the test instead of being converted.
std::string Shown(const TControl& control) {
  const std::u16string shown = testing_support::Shown(control);
  for (const char16_t c : shown) {
    if ((c >= 0xD800 && c <= 0xDFFF) || !cp1252::Representable(c)) {
      ADD_FAILURE() << "the window shows U+" << std::hex << int(c)
                    << ", which no code page 1252 file can hold";
      break;
    }
  }
  return cp1252::Encode(shown);
}

// Large files are read in one piece; a character at a time takes seconds.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(std::size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

// Where a CR or LF stands that is not part of a CR LF, or npos.
std::size_t StrayBreak(const std::string& bytes) {
  for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string::npos;
       at = bytes.find_first_of("\r\n", at + 2)) {
    if (bytes[at] != '\r' || at + 1 == bytes.size() || bytes[at + 1] != '\n') {
      return at;
    }
  }
  return std::string::npos;
}

// Every line of a file, split at CR LF; a stray CR or LF stays inside a line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) {
    lines.push_back(bytes.substr(start));
  }
  return lines;
}

class HostileInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
  }

  // Add Map, then Save through the dialog; the file must hold what the
  // window shows, and no line of it may hide a CR or LF.
  std::string AddAndSave() {
    testing_support::Click(*Form1->Button1);
    Application->ProcessMessages();
    desktop.saveAnswers.push_back(Path("maps"));
    RunHandler([] { Form1->Save1->Click(); });
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
    const std::string saved = ReadWhole(Path("maps.arena"));
    const std::string shown = Shown(*Form1->Memo1);
    EXPECT_EQ(saved.size(), shown.size());
    const auto [inFile, onScreen] =
        std::mismatch(saved.begin(), saved.end(), shown.begin(), shown.end());
    EXPECT_TRUE(inFile == saved.end() && onScreen == shown.end())
        << "the file differs from the window at byte " << (inFile - saved.begin());
    const std::size_t stray = StrayBreak(saved);
    EXPECT_EQ(stray, std::string::npos)
        << "a lone CR or LF inside a line: "
        << saved.substr(stray - std::min<std::size_t>(stray, 40), 80);
    return saved;
  }

  // The entry's key lines carry each input exactly as the input shows it.
  void ExpectEntryCarriesTheInputs(const std::string& saved) {
    for (const auto& [key, edit] :
         {std::pair{"map           \"", Form1->Edit1}, std::pair{"longname      \"", Form1->Edit2},
          std::pair{"fraglimit     \"", Form1->Edit3}}) {
      const std::string line = key + Shown(*edit) + "\"";
      EXPECT_NE(saved.find("\r\n" + line + "\r\n"), std::string::npos)
          << "no line " << line.substr(0, 200);
    }
  }
};

// Code page text of the given length, with the page's own letters and marks
// that a careless conversion would lose.
std::u16string PageText(std::size_t length) {
  const std::u16string pattern = u"abc \u00e9\u20ac\u00a0\"q\" \u0160\u2026\u00ff/19 ";
  std::u16string text;
  text.reserve(length + pattern.size());
  while (text.size() < length) {
    text += pattern;
  }
  text.resize(length);
  return text;
}

TEST_F(HostileInputTest, AMegabytePastedIntoAnInputReachesTheEntryWhole) {
  const std::u16string megabyte = PageText(1 << 20);
  Paste(*Form1->Edit2, megabyte);
  EXPECT_TRUE(testing_support::Shown(*Form1->Edit2) == megabyte);

  const std::string saved = AddAndSave();
  ExpectEntryCarriesTheInputs(saved);
  EXPECT_GT(saved.size(), std::size_t(1 << 20));
}

TEST_F(HostileInputTest, AFiftyMegabyteDocumentPastedIntoTheTextAreaIsSavedAsShown) {
  // Lines of 500 characters, each with one character outside the page.
  constexpr std::size_t kLines = 100'000;
  const std::u16string line = PageText(497) + u"\u4e2d\r\n";
  std::u16string document;
  document.reserve(line.size() * kLines);
  for (std::size_t i = 0; i < kLines; ++i) {
    document += line;
  }
  Paste(*Form1->Memo1, document);

  const std::string before = Shown(*Form1->Memo1);
  ASSERT_EQ(before.size(), document.size());
  EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), std::ptrdiff_t(kLines));
  EXPECT_EQ(before.substr(0, 500), cp1252::Encode(PageText(497)) + "?\r\n");
  EXPECT_TRUE(Form1->Document().Modified());

  const std::string saved = AddAndSave();
  EXPECT_EQ(saved.compare(0, before.size(), before), 0);
  EXPECT_EQ(saved.compare(before.size(), 3, "{\r\n"), 0);
}

// Characters that are hard on a text boundary, each typed and pasted into
// every input and into the document.
struct Hostile {
  const char* name;
  std::u16string text;
};

const Hostile kHostile[] = {
    {"OutsideThePage", u"\u4e2d\u0100\uFFFD\uFEFF\U0001F600"},
    {"LoneSurrogates", std::u16string{char16_t(0xD800), u'x', char16_t(0xDC00)}},
    {"NulAndControls", std::u16string(u"a\0b\x01\x07\x08\t\x0B\x0C\x1B\x7F", 12)},
    {"C1Controls", u"\u0080\u0081\u0085\u008D\u009F"},
    {"FormatAndBidi", u"\u00AD\u200B\u200E\u202E\u2066"},
    {"TextObjectMarkers", u"\uFFFC\uFDD0\uFDD1\uFDEF"},
    {"DoubleQuotes", u"\"\"x\"\"\" \""},
};

void PrintTo(const Hostile& hostile, std::ostream* out) {
  *out << hostile.name;
}

class HostileTextTest : public HostileInputTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileTextTest, TypedAndPastedEverywhereIsSavedExactlyAsShown) {
  const std::u16string& text = GetParam().text;
  for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
    Type(*edit, text);
    Paste(*edit, text);
  }
  Type(*Form1->Memo1, text);
  Paste(*Form1->Memo1, text);

  const std::string saved = AddAndSave();
  ExpectEntryCarriesTheInputs(saved);
}

// Characters outside the page show as the '?' that will be saved, one per
// character; quotes go into the entry exactly as typed, unescaped.
TEST_F(HostileInputTest, OutsideThePageShowsAsQuestionMarksAndQuotesStayAsTyped) {
  const std::u16string outside = kHostile[0].text;
  Type(*Form1->Edit1, outside);
  Paste(*Form1->Edit1, outside);
  Type(*Form1->Memo1, outside);
  Paste(*Form1->Memo1, outside);
  EXPECT_EQ(Shown(*Form1->Edit1), std::string(10, '?'));
  EXPECT_EQ(Shown(*Form1->Memo1), std::string(10, '?'));

  Type(*Form1->Edit2, u"say \"hi\"");
  Paste(*Form1->Edit2, u"\"");
  const std::string saved = AddAndSave();
  EXPECT_NE(saved.find("\r\nlongname      \"say \"hi\"\"\"\r\n"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Characters, HostileTextTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind of line break, pasted into a single-line input.
struct Break {
  const char* name;
  std::u16string text;
};

const Break kBreaks[] = {
    {"CrLf", u"\r\n"},
    {"Lf", u"\n"},
    {"Cr", u"\r"},
    {"LfCr", u"\n\r"},
    {"LineSeparator", u"\u2028"},
    {"ParagraphSeparator", u"\u2029"},
};

void PrintTo(const Break& br, std::ostream* out) {
  *out << br.name;
}

class PastedBreakTest : public HostileInputTest, public ::testing::WithParamInterface<Break> {};

TEST_P(PastedBreakTest, NeverReachesAnEntryLine) {
  const std::u16string& br = GetParam().text;
  Type(*Form1->Edit1, u"mp/");
  Paste(*Form1->Edit1, u"one" + br + u"two" + br);
  Paste(*Form1->Edit2, br + u"hidden");
  Paste(*Form1->Edit3, u"20" + br + br + u"30");
  // Each input keeps the first line of what was pasted into it.
  EXPECT_EQ(Shown(*Form1->Edit1), "mp/one");
  EXPECT_EQ(Shown(*Form1->Edit2), "");
  EXPECT_EQ(Shown(*Form1->Edit3), "20");

  const std::string saved = AddAndSave();
  ExpectEntryCarriesTheInputs(saved);
  // "No Bots" is checked: the six lines of one entry and nothing more.
  EXPECT_EQ(Lines(saved).size(), 6u);
}

// A paste keeps its own first line and leaves the text around the caret as
// it was, as a single-line input on the desktop does.
TEST_P(PastedBreakTest, KeepsTheTextAfterTheCaret) {
  Type(*Form1->Edit1, u"ab");
  PressKey(*Form1->Edit1, Key::Left);
  Paste(*Form1->Edit1, u"X" + GetParam().text + u"Y");
  EXPECT_EQ(Shown(*Form1->Edit1), "aXb");
}

INSTANTIATE_TEST_SUITE_P(Breaks, PastedBreakTest, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
