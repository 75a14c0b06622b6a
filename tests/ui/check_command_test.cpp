#include "ui/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ui::StartAction;

std::vector<text::FilePath> Arguments(std::initializer_list<std::string_view> words) {
  std::vector<text::FilePath> arguments;
  for (std::string_view word : words) {
    text::FilePath::string_type name;
    for (const char c : word) {
      name.push_back(static_cast<text::FilePath::value_type>(c));
    }
    arguments.push_back(text::FilePath(name));
  }
  return arguments;
}

TEST(ParseCommandLine, TellsWhatToDoAtStart) {
  struct Case {
    std::initializer_list<std::string_view> words;
    StartAction action;
    std::initializer_list<std::string_view> files;
    std::string_view error;
  };
  const Case cases[] = {
      {{}, StartAction::kStartEmpty, {}, ""},
      {{"maps.arena"}, StartAction::kOpenFile, {"maps.arena"}, ""},
      {{"-"}, StartAction::kOpenFile, {"-"}, ""},
      {{"--", "-x.arena"}, StartAction::kOpenFile, {"-x.arena"}, ""},
      {{"--check", "a", "b"}, StartAction::kCheckFiles, {"a", "b"}, ""},
      {{"a", "--check"}, StartAction::kCheckFiles, {"a"}, ""},
      {{"--check", "--", "--help"}, StartAction::kCheckFiles, {"--help"}, ""},
      {{"--help", "--check", "a"}, StartAction::kShowHelp, {}, ""},
      {{"--version"}, StartAction::kShowVersion, {}, ""},
      {{"--check"}, StartAction::kUsageError, {}, "--check needs at least one file"},
      {{"a", "b"}, StartAction::kUsageError, {}, "only one file can be opened at start"},
      {{"--chek", "a"}, StartAction::kUsageError, {}, "unknown option \"--chek\""},
      {{"-platform", "offscreen"}, StartAction::kUsageError, {}, "unknown option \"-platform\""},
  };
  for (const Case& c : cases) {
    const ui::CommandLine line = ui::ParseCommandLine(Arguments(c.words));
    std::string shown;
    for (std::string_view word : c.words) {
      shown.append(word).append(" ");
    }
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.files, Arguments(c.files)) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

class CheckCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("trellisk-check-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static void Write(const char* name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  int Run(std::initializer_list<std::string_view> words) {
    out_.clear();
    err_.clear();
    return ui::RunCommand(ui::ParseCommandLine(Arguments(words)),
                          {[this](std::string_view s) { out_.append(s); },
                           [this](std::string_view s) { err_.append(s); }});
  }

  fs::path dir_, old_;
  std::string out_, err_;
};

TEST_F(CheckCommandTest, ReportsEachFileAndExitsWithTheWorstOutcome) {
  Write("whole.arena",
        "{\r\nmap           \"mp/one\"\r\nlongname      \"Caf\xE9\"\r\n}\r\n{\r\nmap "
        "mp/two\r\n}\r\n");
  Write("loses.arena", "{\nmap a\nbots x;y\n}\nmap b\n");
  Write("warns.arena", "{\nmap a\n");

  EXPECT_EQ(Run({"--check", "whole.arena"}), 0);
  // Text from the file is code page 1252 and comes out as UTF-8.
  EXPECT_EQ(out_,
            "whole.arena: The game lists 2 maps from this document (70 of 8 191 bytes)\n"
            "  line 1: map \"mp/one\", longname \"Caf\xC3\xA9\"\n"
            "  line 5: map \"mp/two\"\n");
  EXPECT_EQ(err_, "");

  EXPECT_EQ(Run({"--check", "warns.arena"}), 0);
  EXPECT_EQ(out_,
            "warns.arena: The game lists 1 map from this document (8 of 8 191 bytes)\n"
            "  line 1: map \"a\"\n"
            "warns.arena:1: This entry is never closed: the file ends before its \"}\"; add one "
            "after its last line\n");

  EXPECT_EQ(Run({"--check", "whole.arena", "loses.arena"}), 1);
  EXPECT_EQ(
      out_.substr(out_.find("loses.arena")),
      "loses.arena: The game lists 1 map from this document (25 of 8 191 bytes)\n"
      "  line 1: map \"a\"\n"
      "loses.arena:3: The game refuses \"bots\" \"x;y\": its value holds a semicolon. Take it "
      "out\n"
      "loses.arena:5: The game expects \"{\" here but reads \"map\": it stops reading the file. "
      "Start an entry with \"{\", or make the line a comment with //\n");

  // A file that cannot be read outweighs the rest, which are still checked.
  EXPECT_EQ(Run({"--check", "missing.arena", "loses.arena"}), 2);
  EXPECT_EQ(
      err_.rfind("trellisk: Cannot open file \"" + (dir_ / "missing.arena").string() + "\". ", 0),
      0u)
      << err_;
  EXPECT_EQ(err_.back(), '\n');
  EXPECT_EQ(err_[err_.size() - 2], '.');
  EXPECT_NE(out_.find("loses.arena:3:"), std::string::npos);
}

TEST_F(CheckCommandTest, HelpVersionAndMistakes) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.rfind("Usage: trellisk [FILE]\n", 0), 0u);
  EXPECT_NE(out_.find("--check FILE..."), std::string::npos);

  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(out_.rfind("trellisk ", 0), 0u);

  EXPECT_EQ(Run({"--chek", "a"}), 2);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_.rfind("trellisk: unknown option \"--chek\"\nUsage: trellisk [FILE]\n", 0), 0u)
      << err_;
}

}  // namespace
