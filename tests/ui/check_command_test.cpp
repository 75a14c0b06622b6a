/*
 * Drives the command line in process, from words through ParseCommandLine to RunCommand, and
 * judges the exit code and the text written. The fixture works in a folder of its own and replaces
 * the streams: two writers gather the output and answer with an error text, empty for success, and
 * a reader hands over the standard input. The codes are 0 when nothing is lost, even with
 * warnings, 1 when the game loses something, and 2 when an input cannot be read, the report cannot
 * be written or the command line is wrong.
 */
#include "ui/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ui::StartAction;

// Converts character by character because a path's native unit may be wider than char. Nothing is
// decoded, so the words have to be ASCII; a test with other names builds its path itself.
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

// Gives the inputs expected for plain files, where a lone "-" is the standard input with an empty
// path. Folders and packs are not told apart here, so a test using them checks the kinds itself.
std::vector<ui::CheckInput> Inputs(std::initializer_list<std::string_view> words) {
  std::vector<ui::CheckInput> inputs;
  for (const text::FilePath& name : Arguments(words)) {
    if (name.native().size() == 1 && name.native()[0] == '-') {
      inputs.push_back({ui::InputKind::kStandardInput, {}});
    } else {
      inputs.push_back({ui::InputKind::kFile, name});
    }
  }
  return inputs;
}

TEST(ParseCommandLine, TellsWhatToDoAtStart) {
  struct Case {
    std::initializer_list<std::string_view> words;
    StartAction action;
    std::initializer_list<std::string_view> files;
    std::string_view error;
    bool quiet = false;
  };
  // Options may follow names until "--", after which a word is a name even if it looks like an
  // option: "--check -- --help" checks a file called --help. Help and version win over the other
  // words of their rows and leave no files.
  const Case cases[] = {
      {{}, StartAction::kStartEmpty, {}, ""},
      {{"maps.arena"}, StartAction::kOpenFile, {"maps.arena"}, ""},
      {{"-"}, StartAction::kOpenFile, {"-"}, ""},
      {{"--", "-x.arena"}, StartAction::kOpenFile, {"-x.arena"}, ""},
      {{"--check", "a", "b"}, StartAction::kCheckFiles, {"a", "b"}, ""},
      {{"a", "--check"}, StartAction::kCheckFiles, {"a"}, ""},
      {{"--check", "-", "a"}, StartAction::kCheckFiles, {"-", "a"}, ""},
      {{"--check", "--quiet", "a"}, StartAction::kCheckFiles, {"a"}, "", true},
      {{"--check", "--", "--help"}, StartAction::kCheckFiles, {"--help"}, ""},
      {{"--help", "--check", "a"}, StartAction::kShowHelp, {}, ""},
      {{"-h"}, StartAction::kShowHelp, {}, ""},
      {{"--version"}, StartAction::kShowVersion, {}, ""},
      {{"-v", "a"}, StartAction::kShowVersion, {}, ""},
      {{"--check"}, StartAction::kUsageError, {}, "--check needs at least one file"},
      {{"--quiet", "a"}, StartAction::kUsageError, {}, "--quiet goes with --check"},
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
    EXPECT_EQ(line.quiet, c.quiet) << shown;
    if (line.action == StartAction::kCheckFiles) {
      EXPECT_EQ(line.inputs, Inputs(c.files)) << shown;
    } else {
      EXPECT_TRUE(line.inputs.empty()) << shown;
    }
  }
}

TEST(ReportLine, WritesControlCharactersOut) {
  struct Case {
    std::string_view text, printed;
  };
  const Case cases[] = {
      {"plain: text", "plain: text\n"},
      {"a\nb.arena:2: error: forged", "a\\nb.arena:2: error: forged\n"},
      {"cr\r tab\t", "cr\\r tab\\t\n"},
      {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f\n"},
      {std::string_view("nul\0!", 5), "nul\\x00!\n"},
      // C1 controls in UTF-8; other characters pass as they are.
      {"\xC2\x9B"
       "31m \xC2\xA0 Caf\xC3\xA9 \xD0\x9F",
       "\\u009b31m \xC2\xA0 Caf\xC3\xA9 \xD0\x9F\n"},
      {"cut \xC2", "cut \xC2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::ReportLine(c.text), c.printed);
  }
}

// Each test gets a folder named after it and makes it the current one, so the short names it
// writes are the ones it checks. The current folder belongs to the whole process, so these tests
// cannot run at the same time as others in one process.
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
    // The folder is left before it is removed, since a system may refuse to delete a current
    // folder.
    fs::current_path(old_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static void Write(const char* name, std::string_view bytes) {
    // Binary mode keeps the line ends as given, on which the byte counts depend. The temporary
    // stream closes at the end of the statement, so the file is complete before a run reads it.
    std::ofstream(name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  int Run(std::initializer_list<std::string_view> words) {
    // Emptied here so that expectations after several runs in one test see the last run alone.
    out_.clear();
    err_.clear();
    return ui::RunCommand(ui::ParseCommandLine(Arguments(words)),
                          {[this](std::string_view s) {
                             out_.append(s);
                             return outFailure_;
                           },
                           [this](std::string_view s) {
                             err_.append(s);
                             return std::string();
                           },
                           [this](std::size_t limit) {
                             stdinLimit_ = limit;
                             if (stdinOutOfMemory_) {
                               throw std::bad_alloc();
                             }
                             // The start is cut at the limit but the size is that of the whole
                             // input, so a test can see whether the command counts what it did not
                             // read.
                             return document::FileStart{stdin_.substr(0, limit), stdin_.size()};
                           }});
  }

  fs::path dir_, old_;
  std::string out_, err_;
  std::string outFailure_;  // what the standard output's writer answers
  std::string stdin_;
  std::size_t stdinLimit_ = 0;
  bool stdinOutOfMemory_ = false;
};

// Whether the report has as many lines as starts, each beginning with its
// own: where a problem's message begins, the rest is the reading's wording,
// tested with the reading.
bool LinesStartWith(const std::string& report, const std::vector<std::string>& starts) {
  std::istringstream in(report);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line); ++count) {
    // The count is tested first, or an extra line would read past the end of starts. rfind from
    // position 0 can match only at the beginning.
    if (count >= starts.size() || line.rfind(starts[count], 0) != 0) {
      return false;
    }
  }
  return count == starts.size();
}

TEST_F(CheckCommandTest, ReportsEachFileAndExitsWithTheWorstOutcome) {
  // The first entry takes 52 bytes and the second 18, carriage returns included, which makes the
  // 70 of the report.
  Write("whole.arena",
        "{\r\nmap           \"mp/one\"\r\nlongname      \"Caf\xE9\"\r\n}\r\n{\r\nmap "
        "mp/two\r\n}\r\n");
  Write("loses.arena", "{\nmap a\nbots x;y\n}\nmap b\n");
  // The entry has no closing brace; that is only a warning, the map is still listed and the code
  // stays 0.
  Write("warns.arena", "{\nmap a\n");

  EXPECT_EQ(Run({"--check", "whole.arena"}), 0);
  // Text from the file is code page 1252 and comes out as UTF-8.
  EXPECT_EQ(out_,
            "whole.arena: The game lists 2 maps from this document (70 of 8 191 bytes)\n"
            "  line 1: map \"mp/one\", longname \"Caf\xC3\xA9\"\n"
            "  line 5: map \"mp/two\"\n");
  EXPECT_EQ(err_, "");

  EXPECT_EQ(Run({"--check", "warns.arena"}), 0);
  EXPECT_TRUE(
      LinesStartWith(out_, {"warns.arena: The game lists 1 map from this", "  line 1: map \"a\"",
                            "warns.arena:1: warning: This entry is ne"}))
      << out_;

  EXPECT_EQ(Run({"--check", "whole.arena", "loses.arena"}), 1);
  EXPECT_TRUE(LinesStartWith(
      out_.substr(out_.find("loses.arena")),
      {"loses.arena: The game lists 1 map from this", "  line 1: map \"a\"",
       "loses.arena:3: error: The game refuses \"b", "loses.arena:5: error: The game expects \"{"}))
      << out_;

  // Quiet leaves out the summary and the maps, so whole.arena prints nothing.
  EXPECT_EQ(Run({"--check", "--quiet", "whole.arena", "warns.arena"}), 0);
  EXPECT_TRUE(LinesStartWith(out_, {"warns.arena:1: warning: This entry is ne"})) << out_;

  // A file that cannot be read outweighs the rest, which are still checked.
  EXPECT_EQ(Run({"--check", "missing.arena", "loses.arena"}), 2);
  // The line starts with the name as given and then quotes the absolute path. The system's reason
  // differs between platforms, so only the full stop after it is tested.
  EXPECT_EQ(err_.rfind("missing.arena: error: Cannot open file \"" +
                           (dir_ / "missing.arena").string() + "\". ",
                       0),
            0u)
      << err_;
  EXPECT_EQ(err_.substr(err_.size() - 2), ".\n");
  EXPECT_NE(out_.find("loses.arena:3:"), std::string::npos);
}

// Running out of memory on one input is that input's failure; the next one
// is still checked.
TEST_F(CheckCommandTest, AnAllocationFailureGoesOnToTheNextFile) {
  Write("loses.arena", "{\nmap a\nbots x;y\n}\n");
  stdinOutOfMemory_ = true;
  EXPECT_EQ(Run({"--check", "--quiet", "-", "loses.arena"}), 2);
  EXPECT_EQ(err_, "-: error: There is not enough memory to check this file.\n");
  EXPECT_TRUE(LinesStartWith(out_, {"loses.arena:3: error: "})) << out_;
}

TEST_F(CheckCommandTest, StandardInputIsReadAsAFile) {
  stdin_ = "{\nmap a\nbots x;y\n}\n";
  EXPECT_EQ(Run({"--check", "--quiet", "-"}), 1);
  EXPECT_TRUE(LinesStartWith(out_, {"-:3: error: The game refuses \""})) << out_;
  EXPECT_LE(stdinLimit_, 65536u);
}

// Only the first part of a file is read; the rest counts by its size alone.
TEST_F(CheckCommandTest, ALargeFileIsJudgedByItsSize) {
  // The text ends inside a second entry, then blanks fill it up to 3 000 000 bytes, the size the
  // standard input reports.
  std::string big = "{\nmap a\nbots x;y\n}\n{\nmap b\n";
  big.resize(3'000'000'000 / 1000, ' ');
  Write("big.arena", big);
  // Sparse: three gigabytes that take no room on the disk.
  fs::resize_file("big.arena", 3'000'000'000);
  stdin_ = big;

  for (const std::string_view input : {"big.arena", "-"}) {
    const std::string name(input);
    EXPECT_EQ(Run({"--check", "--quiet", input}), 1);
    // The 8 191 bytes the game takes are subtracted from each size: 3 000 000 - 8 191 = 2 991 809,
    // and 3 000 000 000 - 8 191 = 2 999 991 809. The larger size is past what a signed 32-bit
    // number holds.
    const std::string size = input == "-" ? "3 000 000" : "3 000 000 000";
    // The entry left open at the cut is no problem: the file goes on.
    EXPECT_TRUE(
        LinesStartWith(out_, {name + ":3: error: The game refuses \"bots\" \"x;y\": its",
                              name + ":4: error: The file is " + size + " bytes, " +
                                  (input == "-" ? "2 991 809" : "2 999 991 809") + " bytes more"}))
        << out_;
  }
  EXPECT_LE(stdinLimit_, 65536u);
}

// Folders and packs are read as one install after the arena files, through
// the same report and exit codes.
TEST_F(CheckCommandTest, AFolderIsCheckedAsAnInstall) {
  // The folder has to exist before the line is parsed, since its kind is found from the disk and
  // not from its name.
  fs::create_directories("base/scripts");
  Write("base/scripts/maps.arena", "{\nmap a\nbots x;y\n}\n");
  Write("whole.arena", "{\nmap a\n}\n");
  const ui::CommandLine line = ui::ParseCommandLine(Arguments({"--check", "base", "whole.arena"}));
  ASSERT_EQ(line.inputs.size(), 2u);
  EXPECT_EQ(line.inputs[0].kind, ui::InputKind::kFolderOrPack);
  EXPECT_EQ(line.inputs[1].kind, ui::InputKind::kFile);

  EXPECT_EQ(Run({"--check", "--quiet", "base", "whole.arena"}), 1);
  EXPECT_TRUE(LinesStartWith(out_, {"base/scripts/maps.arena:1: error: Map \"a\" cannot be played",
                                    "base/scripts/maps.arena:1: warning: Map \"a\" has no picture",
                                    "base/scripts/maps.arena:3: error: The game refuses"}))
      << out_;
  // A failed write gives 2, over the 1 that the folder's errors earn.
  outFailure_ = "Broken pipe";
  EXPECT_EQ(Run({"--check", "base"}), 2);
}

TEST_F(CheckCommandTest, HostileValuesCannotForgeALine) {
  Write("x.arena", "{\nmap \"a\nx.arena:9: error: fake\"\nlongname \"\x1b[31mred\x07\"\n}\n");
  Run({"--check", "x.arena"});
  std::istringstream lines(out_);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("x.arena:9:", 0), 0u) << out_;
  }
  EXPECT_EQ(out_.find('\x1b'), std::string::npos) << out_;
  EXPECT_NE(out_.find("map \"a\\nx.arena:9: error: fake\""), std::string::npos) << out_;
  EXPECT_NE(out_.find("longname \"\\x1b[31mred\\x07\""), std::string::npos) << out_;
}

TEST_F(CheckCommandTest, AReportThatCannotBeWrittenFailsTheCommand) {
  Write("whole.arena", "{\nmap a\n}\n");
  outFailure_ = "No space left on device";
  // The first list names its type because auto cannot be deduced from nested braces alone.
  for (const auto& words : {std::initializer_list<std::string_view>{"--check", "whole.arena"},
                            {"--help"},
                            {"--version"}}) {
    // These commands would otherwise end with 0, so the 2 comes from the writer alone.
    EXPECT_EQ(Run(words), 2);
    EXPECT_EQ(err_, "trellisk: error: Cannot write the report. No space left on device.\n");
  }
}

// Paths and the system's words are UTF-8 already, and come out as they are.
TEST_F(CheckCommandTest, NamesOutsideAsciiPrintAsTheyAre) {
  const std::u8string folder = u8"\u041f\u0430\u043f\u043a\u0430";
  fs::create_directory(fs::path(folder));
  const fs::path file = fs::path(folder) / "missing.arena";
  // Run takes ASCII words only, so the command is called directly and the outputs are emptied by
  // hand.
  out_.clear();
  err_.clear();
  EXPECT_EQ(ui::RunCommand(
                ui::ParseCommandLine({Arguments({"--check"})[0], text::FilePath(file.native())}),
                {[this](std::string_view s) {
                   out_.append(s);
                   return std::string();
                 },
                 [this](std::string_view s) {
                   err_.append(s);
                   return std::string();
                 },
                 {}}),
            2);
  const std::u8string shown = file.u8string();
  // u8string holds char8_t, which does not convert to std::string, so the units are copied one by
  // one.
  EXPECT_EQ(err_.rfind(std::string(shown.begin(), shown.end()) + ": error: Cannot open file \"", 0),
            0u)
      << err_;
  const std::u8string absolute = (dir_ / file).u8string();
  EXPECT_NE(err_.find(std::string(absolute.begin(), absolute.end()) + "\". "), std::string::npos)
      << err_;
}

TEST_F(CheckCommandTest, HelpVersionAndMistakes) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.rfind("Usage: trellisk [FILE]\n", 0), 0u);
  EXPECT_NE(out_.find("--check FILE..."), std::string::npos);

  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(out_.rfind("trellisk ", 0), 0u);

  // A mistake puts the message and the usage on the error output and leaves the standard output
  // empty; asking for help is no mistake and prints the usage there.
  EXPECT_EQ(Run({"--chek", "a"}), 2);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_.rfind("trellisk: unknown option \"--chek\"\nUsage: trellisk [FILE]\n", 0), 0u)
      << err_;
}

}  // namespace
