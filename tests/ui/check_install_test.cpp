// --check on folders and packs: the install made on the disk at test time,
// checked through the command line as a build script runs it, with the exact
// output and exit code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/zip_writer.h"
#include "ui/check_command.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = 0;
  std::string out, err;
};

// Builds a small install in a new folder and makes that folder the current one, so the names given
// and printed are short and the same in each run. base holds two packs with a member of the same
// name, mymod a loose file; the tests choose which of them to check.
class CheckInstall : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // create_directory answers false when the name is taken and the next random name is tried, so
    // the folder used is a new one.
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      const fs::path candidate =
          fs::temp_directory_path() / ("trellisk-check-" + std::to_string(random()));
      if (fs::create_directory(candidate)) {
        root_ = candidate;
      }
    }
    ASSERT_FALSE(root_.empty());
    oldCwd_ = fs::current_path();
    fs::current_path(root_);
    // The level and the picture are empty: their names alone keep mp/one free of problems in the
    // reports.
    Write("base/zz_maps.pk3", testing_support::WriteZip({{"scripts/maps.arena", kMaps, true},
                                                         {"maps/mp/one.bsp", "", false},
                                                         {"levelshots/mp/one.jpg", "", false}})
                                  .bytes);
    // There is no level for mp/old, yet no test expects a problem about it, because this arena
    // file is hidden and so not read.
    Write("base/assets0.pk3",
          testing_support::WriteZip({{"scripts/maps.arena", kOld, true}}).bytes);
    Write("mymod/scripts/mod.arena", kMod);
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void Write(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

  // The arguments are ASCII, as the tests give them.
  Outcome Check(std::vector<std::string> words) {
    // The option is spelled in single characters and the words are copied unit by unit, because a
    // path's native string may be of char or of a wider type. Without --quiet, the tests see the
    // full listing.
    std::vector<text::FilePath> arguments{
        text::FilePath(text::FilePath::string_type{'-', '-', 'c', 'h', 'e', 'c', 'k'})};
    for (const std::string& word : words) {
      arguments.push_back(text::FilePath(text::FilePath::string_type(word.begin(), word.end())));
    }
    Outcome outcome;
    // The writers answer with an empty text, which means success. There is no reader, so a test
    // must not pass "-".
    const ui::CommandOutput output{[&](std::string_view text) {
                                     outcome.out += text;
                                     return std::string();
                                   },
                                   [&](std::string_view text) {
                                     outcome.err += text;
                                     return std::string();
                                   },
                                   {}};
    outcome.code = ui::RunCommand(ui::ParseCommandLine(arguments), output);
    return outcome;
  }

  // Each of the three texts is 32 bytes, the number in the reports: 2 for each brace line, 13 for
  // the map and 15 for the title.
  static constexpr const char* kMaps = "{\nmap \"mp/one\"\nlongname \"One\"\n}\n";
  static constexpr const char* kOld = "{\nmap \"mp/old\"\nlongname \"Old\"\n}\n";
  static constexpr const char* kMod = "{\nmap \"mp/mod\"\nlongname \"Mod\"\n}\n";
  fs::path root_;
  fs::path oldCwd_;
};

TEST_F(CheckInstall, AFolderIsOneInstall) {
  // The listing comes first, then the hidden file, then the problems. A hidden arena file counts
  // as a loss, which sets the exit code.
  const Outcome outcome = Check({"base"});
  EXPECT_EQ(
      outcome.out,
      "base/zz_maps.pk3:scripts/maps.arena: The game lists 1 map from this document (32 of 8 191 "
      "bytes)\n"
      "base/assets0.pk3:scripts/maps.arena: not read: hidden by "
      "base/zz_maps.pk3:scripts/maps.arena\n"
      "base/assets0.pk3:scripts/maps.arena: error: The game never reads this file: "
      "base/zz_maps.pk3:scripts/maps.arena has the same name and comes first. Give one of them "
      "another name\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.code, ui::kExitLosesSomething);
}

TEST_F(CheckInstall, AModFolderGoesOnTop) {
  // The later folder is searched first, so mymod leads the listing; mod.arena shares its name with
  // no other file and hides nothing. The slash after mymod is not printed.
  const Outcome outcome = Check({"base", "mymod/"});
  EXPECT_EQ(
      outcome.out,
      "mymod/scripts/mod.arena: The game lists 1 map from this document (32 of 8 191 bytes)\n"
      "base/zz_maps.pk3:scripts/maps.arena: The game lists 1 map from this document (32 of 8 191 "
      "bytes)\n"
      "base/assets0.pk3:scripts/maps.arena: not read: hidden by "
      "base/zz_maps.pk3:scripts/maps.arena\n"
      "mymod/scripts/mod.arena:1: error: Map \"mp/mod\" cannot be played: maps/mp/mod.bsp is in "
      "no pack or folder the game searches. Check the name, or add the level\n"
      "mymod/scripts/mod.arena:1: warning: Map \"mp/mod\" has no picture: the menu shows a "
      "placeholder. Add levelshots/mp/mod.jpg or .tga\n"
      "base/assets0.pk3:scripts/maps.arena: error: The game never reads this file: "
      "base/zz_maps.pk3:scripts/maps.arena has the same name and comes first. Give one of them "
      "another name\n");
  EXPECT_EQ(outcome.code, ui::kExitLosesSomething);
}

TEST_F(CheckInstall, APackAloneIsReadWhole) {
  // assets0.pk3 lies beside this pack but is not looked at, so nothing is hidden and nothing lost.
  const Outcome outcome = Check({"base/zz_maps.pk3"});
  EXPECT_EQ(outcome.out,
            "base/zz_maps.pk3:scripts/maps.arena: The game lists 1 map from this document (32 of 8 "
            "191 bytes)\n");
  EXPECT_EQ(outcome.code, ui::kExitReadWhole);
}

TEST_F(CheckInstall, AProblemInsideAPackNamesPackAndMember) {
  Write("bad/zz.pk3",
        testing_support::WriteZip({{"scripts/maps.arena", "{\nmap a\nbots x;y\n}\n", true}}).bytes);
  const Outcome outcome = Check({"bad/zz.pk3"});
  // The line feed in front makes sure that the name starts a line.
  EXPECT_NE(outcome.out.find("\nbad/zz.pk3:scripts/maps.arena:3: error: "), std::string::npos)
      << outcome.out;
  EXPECT_EQ(outcome.code, ui::kExitLosesSomething);
}

TEST_F(CheckInstall, WhatCannotBeReadEndsWithTwo) {
  // base alone ends with a loss; the pack that cannot be opened outweighs it.
  Outcome outcome = Check({"base", "missing.pk3"});
  EXPECT_EQ(outcome.code, ui::kExitCannotRead);
  EXPECT_EQ(outcome.err.rfind("trellisk: error: Cannot open file \"missing.pk3\"", 0), 0u)
      << outcome.err;

  Write("broken.pk3", "not a zip archive, only a few words of text");
  // This file opens but is no archive, so it is reported on the standard output as a pack the game
  // skips: a loss, not a failure to read.
  outcome = Check({"broken.pk3"});
  EXPECT_EQ(
      outcome.out,
      "trellisk: the game finds no arena file in these folders and packs\n"
      "broken.pk3: error: The game skips this pack, so none of its files count: it is not a zip "
      "archive, or it is cut short: its directory's end is missing\n");
  EXPECT_EQ(outcome.code, ui::kExitLosesSomething);
}

}  // namespace
