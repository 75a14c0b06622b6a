#include "document/open.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "document/file_io.h"
#include "text/file_path.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct TextCase {
  std::string_view name;
  std::string bytes;
  std::string text;
};

TEST(FileBytesToText, EveryLineBreakBecomesCrLfAndNothingElseChanges) {
  const TextCase cases[] = {
      {"Empty", "", ""},
      {"CrLfStays", "{\r\nmap a\r\n}\r\n", "{\r\nmap a\r\n}\r\n"},
      {"Lf", "a\nb\n", "a\r\nb\r\n"},
      {"Cr", "a\rb\r", "a\r\nb\r\n"},
      {"LfCrIsTwoBreaks", "a\n\rb", "a\r\n\r\nb"},
      {"CrCrLf", "a\r\r\nb", "a\r\n\r\nb"},
      {"BreaksAtBothEnds", "\n\r\na\r", "\r\n\r\na\r\n"},
      // Mostly CR LF, as a saved file edited elsewhere: one other break
      // anywhere, last or first, still becomes CR LF.
      {"CrLfThenALoneCrAtTheEnd", "a\r\nb\r", "a\r\nb\r\n"},
      {"CrLfThenALoneLf", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"LfFirstThenCrLf", "\na\r\n", "\r\na\r\n"},
      {"CodePageBytesAndControlsStay", "\x80\xE9\xFF\t\x01\x1A", "\x80\xE9\xFF\t\x01\x1A"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(document::FileBytesToText(c.bytes), c.text) << c.name;
  }
}

TEST(FileBytesToText, RefusesANulSayingWhere) {
  struct NulCase {
    std::string bytes;
    std::size_t byte;
  };
  const NulCase cases[] = {
      {"\0"s, 1},
      {"ab\0cd\0"s, 3},
      {std::string(1233, 'x') + "\0"s, 1234},
  };
  for (const NulCase& c : cases) {
    try {
      document::FileBytesToText(c.bytes);
      ADD_FAILURE() << "no error for a NUL at byte " << c.byte;
    } catch (const document::NulByteError& error) {
      EXPECT_EQ(error.byte(), c.byte);
    }
  }
  try {
    document::FileBytesToText(std::string(1233, 'x') + "\0"s);
  } catch (const document::FileError& error) {
    EXPECT_STREQ(error.what(),
                 "The file holds a NUL byte at byte 1 234 (counting from 1), which the document "
                 "cannot hold");
  }
}

// Each test has a folder of its own under the test run's temporary folder.
class ReadFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) / ("trellisk-read-"s + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(std::string_view name, std::string_view bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The message for a file that cannot be read, up to the system's description.
  static std::string MessageStart(const fs::path& path) {
    return "Cannot open file \"" + path.string() + "\". ";
  }

  static std::string ErrorOf(const fs::path& path) {
    try {
      document::ReadWholeFile(text::FilePath(path.native()));
    } catch (const document::OpenFileError& error) {
      return error.what();
    }
    return "(no error)";
  }

  fs::path dir_;
};

TEST_F(ReadFileTest, ReadsEveryByteAsItIs) {
  const std::string bytes = "{\r\nmap \"caf\xE9\"\n\0\x80\r"s + std::string(100000, 'z');
  EXPECT_EQ(document::ReadWholeFile(text::FilePath(Write("a.arena", bytes).native())), bytes);
  EXPECT_EQ(document::ReadWholeFile(text::FilePath(Write("empty.arena", "").native())), "");
}

TEST_F(ReadFileTest, OpenedCrLfTextIsTheFilesBytes) {
  const std::string bytes = "{\r\nmap           \"mp/one\"\r\n}\r\n";
  EXPECT_EQ(document::OpenDocumentText(text::FilePath(Write("a.arena", bytes).native())), bytes);
  EXPECT_EQ(document::OpenDocumentText(text::FilePath(Write("b.arena", "{\nmap a\n}").native())),
            "{\r\nmap a\r\n}");
}

TEST_F(ReadFileTest, AFilesTextKeepsItsBreakAndLeavesOutNulBytesSayingWhere) {
  const struct {
    std::string_view name;
    std::string bytes;
    std::string text;
    document::LineBreakStyle lineBreaks;
    std::size_t nulBytes, firstNulByte, firstNulLine;
  } cases[] = {
      {"Lf", "{\nmap a\n}\n", "{\r\nmap a\r\n}\r\n", {document::LineBreak::Lf, false}, 0, 0, 0},
      {"CrNulOnLine3",
       "{\rmap\r\"a\0\"\r}\r\0"s,
       "{\r\nmap\r\n\"a\"\r\n}\r\n",
       {document::LineBreak::Cr, false},
       2,
       9,
       3},
      {"CrLfNulFirst", "\0{\r\n}\r\n"s, "{\r\n}\r\n", {document::LineBreak::CrLf, false}, 1, 1, 1},
      // A CR and LF that a NUL kept apart are one break once it is gone.
      {"NulInsideABreak",
       "a\r\0\nb\r\n"s,
       "a\r\nb\r\n",
       {document::LineBreak::CrLf, false},
       1,
       3,
       2},
      // A write cut short leaves NULs at the end: text still, to be mended.
      {"TrailingRun",
       "{\n}\n"s + std::string(4000, '\0'),
       "{\r\n}\r\n",
       {document::LineBreak::Lf, false},
       4000,
       5,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const document::FileText file =
        document::ReadFileText(text::FilePath(Write("a.arena", c.bytes).native()));
    EXPECT_EQ(file.text, c.text);
    EXPECT_EQ(file.lineBreaks, c.lineBreaks);
    EXPECT_EQ(file.nulBytes, c.nulBytes);
    EXPECT_EQ(file.firstNulByte, c.firstNulByte);
    EXPECT_EQ(file.firstNulLine, c.firstNulLine);
  }
}

// The file is read a piece at a time: wherever a piece ends, inside a CR LF
// or beside a NUL, the text and what is said of the file are those of the
// whole bytes taken at once.
TEST_F(ReadFileTest, PiecesCutAnywhereGiveWhatTheWholeFileGives) {
  const std::string tails[] = {"a\r\nb\rc\nd\r"s, "\r\0\n\r\r\n\0"s, "\n\0\0\r\0"s};
  for (const std::string& tail : tails) {
    for (std::size_t shift = 0; shift <= tail.size(); ++shift) {
      SCOPED_TRACE(testing::Message()
                   << "tail " << testing::PrintToString(tail) << ", shift " << shift);
      const std::string bytes = std::string(document::FileLoader::kPiece - shift, 'x') + tail;
      std::string withoutNul = bytes;
      std::erase(withoutNul, '\0');
      const std::size_t nul = bytes.find('\0');

      const document::FileText file =
          document::ReadFileText(text::FilePath(Write("a.arena", bytes).native()));
      EXPECT_EQ(file.text, document::FileBytesToText(withoutNul));
      EXPECT_EQ(file.lineBreaks, document::FindLineBreaks(withoutNul));
      EXPECT_EQ(file.nulBytes, bytes.size() - withoutNul.size());
      EXPECT_EQ(file.firstNulByte, nul + 1);
      EXPECT_EQ(
          file.firstNulLine,
          nul == std::string::npos
              ? 0
              : document::CountLineBreaks(std::string_view(bytes).substr(0, nul)).Total() + 1);
    }
  }
}

TEST_F(ReadFileTest, AFileThatIsPlainlyNotTextIsRefusedSayingSo) {
  // The start of a picture: a signature, then chunks of binary numbers.
  std::string png =
      "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1F\x15\xC4\x89"s;
  png +=
      "\0\0\0\nIDATx\x9C"
      "c\0\x01\0\0\x05\0\x01\r\n-\xB4\0\0\0\0IEND\xAE"
      "B`\x82"s;
  for (int i = 0; i < 64; ++i) {
    png += char(i * 7);  // compressed bytes, some of them small
  }
  std::string utf16;
  for (const char c : "{\r\nmap \"mp/a\"\r\nlongname \"Arena A\"\r\n}\r\n"s) {
    utf16 += c;
    utf16 += '\0';
  }
  const struct {
    std::string_view name;
    std::string bytes;
    bool text;
  } cases[] = {
      {"Picture", png, false},
      {"Utf16", utf16, false},
      {"NulsAlone", std::string(10, '\0'), false},
      {"ControlBytes", "{" + std::string(40, '\x01') + "}", false},
      {"EveryControlByteOnce",
       "{\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F\x10\x11\x12\x13\x14"
       "\x15\x16\x17\x18\x19\x1B\x1C\x1D\x1E\x1F}"s,
       true},
      {"Empty", "", true},
      {"TabsFormFeedsAndEndMark", "{\t\f\v\r\n}\x1A"s + std::string(20, '\f'), true},
      {"AFewStrayBytesInALongText", std::string(600, 'a') + std::string(36, '\0') + "}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(document::PlainlyNotText(c.bytes), !c.text);
  }
  const fs::path path = Write("picture.png", png);
  try {
    document::ReadFileText(text::FilePath(path.native()));
    ADD_FAILURE() << "a picture was taken as text";
  } catch (const document::OpenFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              MessageStart(path) +
                  "It is not a text file: NUL and control bytes run all through it, as in a "
                  "picture or a program");
  }
}

TEST_F(ReadFileTest, RelativeNameIsTakenFromTheCurrentFolder) {
  Write("rel.arena", "xyz");
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  const std::string bytes = document::ReadWholeFile(text::FilePath(fs::path("rel.arena").native()));
  const std::string missing = ErrorOf("./sub/../gone.arena");
  fs::current_path(old);
  EXPECT_EQ(bytes, "xyz");
  // The message names the file the system looked for, absolute and without dots.
  EXPECT_EQ(missing.rfind(MessageStart(dir_ / "gone.arena"), 0), 0u) << missing;
}

TEST_F(ReadFileTest, MissingFileIsReportedWithTheSystemsReason) {
  const fs::path path = dir_ / "missing.arena";
  const std::string message = ErrorOf(path);
  ASSERT_EQ(message.rfind(MessageStart(path), 0), 0u) << message;
  const std::string reason = message.substr(MessageStart(path).size());
  EXPECT_FALSE(reason.empty());
  // The error box adds the final period; the system's own is trimmed.
  EXPECT_NE(reason.back(), '.');
  EXPECT_NE(reason.back(), '\n');
}

// None of these has an end that reading would reach, or bytes at all; each
// is refused before anything is read, and at once.
TEST_F(ReadFileTest, WhatIsNotARegularFileIsRefused) {
  fs::create_directory(dir_ / "folder.arena");
#ifdef _WIN32
  EXPECT_EQ(ErrorOf(dir_ / "folder.arena"),
            MessageStart(dir_ / "folder.arena") + "It is a folder, not a file");
  const std::string device = ErrorOf("NUL");
  EXPECT_NE(device.find("It is a pipe or a device, not a file"), std::string::npos) << device;
#else
  EXPECT_EQ(ErrorOf(dir_ / "folder.arena"),
            MessageStart(dir_ / "folder.arena") + std::strerror(EISDIR));
  EXPECT_EQ(ErrorOf("/dev/null"), MessageStart("/dev/null") + "It is a device, not a file");
  // Nobody ever writes to this pipe: a read that waited would never return,
  // and the alarm would end the test.
  const fs::path fifo = dir_ / "pipe.arena";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(20);
  EXPECT_EQ(ErrorOf(fifo), MessageStart(fifo) + "It is a named pipe, not a file");
  ::alarm(0);
  const fs::path socketPath = dir_ / "s";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  if (socketPath.native().size() < sizeof(address.sun_path) &&
      ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
    // The system refuses to open a socket at all, and says so itself.
    EXPECT_EQ(ErrorOf(socketPath), MessageStart(socketPath) + std::strerror(ENXIO));
  }
  ::close(listener);
#endif
}

}  // namespace
