// Small installs made at test time, one per rule of how the game picks its
// arena files: each row gives the folders and packs, and exactly which files
// the game reads, which it hides or cuts, and the problems that follow.

#include "arena/install.h"

#include <gtest/gtest.h>

#include "tests/support/zip_writer.h"

namespace {

using testing_support::MemoryFolder;
using testing_support::WriteZip;
using testing_support::ZipMember;
using Files = std::vector<std::pair<std::string, std::string>>;

std::string Entry(const std::string& map) {
  return "{\nmap \"" + map + "\"\nlongname \"" + map + "\"\n}\n";
}

// A level and its picture, so that a map is whole.
std::vector<ZipMember> Levels(const std::vector<std::string>& maps) {
  std::vector<ZipMember> members;
  for (const std::string& map : maps) {
    members.push_back({"maps/" + map + ".bsp", "level", false});
    members.push_back({"levelshots/" + map + ".jpg", "picture", false});
  }
  return members;
}

// Returns just the bytes, so that a whole pack can stand as the content of one file in a
// MemoryFolder. No archive has to exist on disk.
std::string Pack(std::vector<ZipMember> members) {
  return WriteZip(members).bytes;
}

// Only the hidden fate carries a second name, that of the file which won. There is no default
// branch, so compilers that check switches can point out a fate added later. A value outside the
// enum gives empty text, which matches no row.
std::string FateText(const arena::ArenaFile& file) {
  switch (file.fate) {
    case arena::ArenaFate::kRead:
      return "read";
    case arena::ArenaFate::kMenuOnly:
      return "menu only";
    case arena::ArenaFate::kCut:
      return "cut";
    case arena::ArenaFate::kHidden:
      return "hidden by " + file.hiddenBy;
    case arena::ArenaFate::kUnreadable:
      return "unreadable";
  }
  return {};
}

// Keeps the order of install.files, so a row checks the order of the files as well as the fate of
// each one.
std::vector<std::string> FilesOf(const arena::Install& install) {
  std::vector<std::string> lines;
  for (const arena::ArenaFile& file : install.files) {
    lines.push_back(file.shown + " " + FateText(file));
  }
  return lines;
}

std::vector<std::string> ProblemsOf(const arena::Install& install) {
  std::vector<std::string> lines;
  for (const arena::InstallProblem& problem : install.problems) {
    lines.push_back(problem.file + (problem.line ? ":" + std::to_string(problem.line) : "") +
                    (problem.loses ? ": error: " : ": warning: ") + problem.message);
  }
  return lines;
}

// `folders` is a function, not a value, so building the table builds no packs; each test makes its
// own when it runs. `what` also becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct InstallCase {
  std::string what;
  std::function<std::vector<arena::DataFolder>()> folders;
  std::vector<std::string> files;
  std::vector<std::string> problems;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InstallCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const InstallCase& row, std::ostream* out) {
  *out << row.what;
}

class InstallRule : public testing::TestWithParam<InstallCase> {};

// Both lists are compared whole, so a problem that no row expects fails the test just as a missing
// one does.
TEST_P(InstallRule, ReadsWhatTheGameReads) {
  const arena::Install install = arena::ReadInstall(GetParam().folders());
  EXPECT_EQ(FilesOf(install), GetParam().files);
  EXPECT_EQ(ProblemsOf(install), GetParam().problems);
}

// Begins with a space because it follows directly on the name of the winning file. Rows join it to
// the literals before it.
const std::string kHiddenFix = " has the same name and comes first. Give one of them another name";

std::vector<InstallCase> Rows() {
  std::vector<InstallCase> rows;
  // The pack wins although the loose file is given first. The loose file's map mp/loose has no
  // level anywhere, yet only the hiding is reported: entries of a hidden file are not checked. The
  // picture of mp/a is a .tga, which serves as well as a .jpg.
  rows.push_back({"packs_before_loose_files",
                  [] {
                    return std::vector{MemoryFolder(
                        "base", {{"scripts/maps.arena", Entry("mp/loose")},
                                 {"zz.pk3", Pack({{"scripts/maps.arena", Entry("mp/a")}})},
                                 {"maps/mp/a.bsp", "level"},
                                 {"levelshots/mp/a.tga", "picture"}})};
                  },
                  {"base/zz.pk3:scripts/maps.arena read",
                   "base/scripts/maps.arena hidden by base/zz.pk3:scripts/maps.arena"},
                  {"base/scripts/maps.arena: error: The game never reads this file: "
                   "base/zz.pk3:scripts/maps.arena" +
                   kHiddenFix}});
  // Expected order is dl_x, Zz, m, a: the dl_ pack leads, then names run backwards without regard
  // to case. Compared by byte, "Zz" would come last, since capitals sort below small letters.
  // "m.PK3" shows that the extension ignores case too. The capital in Maps.arena brings no warning
  // inside a pack, unlike in a loose file.
  rows.push_back({"last_sorting_pack_first_downloaded_before_all",
                  [] {
                    Files files;
                    for (const std::string name : {"a.pk3", "Zz.pk3", "dl_x.pk3", "m.PK3"}) {
                      files.push_back({name, Pack({{"scripts/Maps.arena", ""}})});
                    }
                    return std::vector{MemoryFolder("base", files)};
                  },
                  {"base/dl_x.pk3:scripts/Maps.arena read",
                   "base/Zz.pk3:scripts/Maps.arena hidden by base/dl_x.pk3:scripts/Maps.arena",
                   "base/m.PK3:scripts/Maps.arena hidden by base/dl_x.pk3:scripts/Maps.arena",
                   "base/a.pk3:scripts/Maps.arena hidden by base/dl_x.pk3:scripts/Maps.arena"},
                  {"base/Zz.pk3:scripts/Maps.arena: error: The game never reads this file: "
                   "base/dl_x.pk3:scripts/Maps.arena" +
                       kHiddenFix,
                   "base/m.PK3:scripts/Maps.arena: error: The game never reads this file: "
                   "base/dl_x.pk3:scripts/Maps.arena" +
                       kHiddenFix,
                   "base/a.pk3:scripts/Maps.arena: error: The game never reads this file: "
                   "base/dl_x.pk3:scripts/Maps.arena" +
                       kHiddenFix}});
  // Folder order outweighs pack order: a.pk3 in the later folder beats z.pk3 in the earlier one,
  // though z would win within a single folder.
  rows.push_back({"later_folder_first_names_without_case",
                  [] {
                    return std::vector{
                        MemoryFolder("base", {{"z.pk3", Pack({{"scripts/MAPS.arena", ""},
                                                              {"scripts/base.arena", ""}})}}),
                        MemoryFolder("mymod", {{"a.pk3", Pack({{"scripts/maps.ARENA", ""}})}})};
                  },
                  {"mymod/a.pk3:scripts/maps.ARENA read", "base/z.pk3:scripts/base.arena read",
                   "base/z.pk3:scripts/MAPS.arena hidden by mymod/a.pk3:scripts/maps.ARENA"},
                  {"base/z.pk3:scripts/MAPS.arena: error: The game never reads this file: "
                   "mymod/a.pk3:scripts/maps.ARENA" +
                   kHiddenFix}});
  // In a pack, one folder below scripts is still read but two are not, and a backslash or capitals
  // do no harm. A loose file must lie directly in scripts. Names that do not qualify are absent
  // from both lists, neither hidden nor reported.
  rows.push_back({"which_names_are_arena_files",
                  [] {
                    return std::vector{
                        MemoryFolder("base", {{"p.pk3", Pack({{"scripts/one/a.arena", ""},
                                                              {"scripts/one/two/b.arena", ""},
                                                              {"Scripts\\c.Arena", ""},
                                                              {"scripts/d.arena.txt", ""},
                                                              {"other/e.arena", ""}})},
                                              {"scripts/sub/f.arena", ""},
                                              {"scripts/g.arena", ""}})};
                  },
                  {"base/p.pk3:scripts/one/a.arena read", "base/p.pk3:Scripts\\c.Arena read",
                   "base/scripts/g.arena read"},
                  {}});
  rows.push_back({"loose_upper_case_warns",
                  [] {
                    return std::vector{MemoryFolder("base", {{"scripts/MyMaps.arena", ""}})};
                  },
                  {"base/scripts/MyMaps.arena read"},
                  {"base/scripts/MyMaps.arena: warning: The name has upper-case letters: a Linux "
                   "server matches names by case, so use lower case only"}});
  rows.push_back({"map_listed_by_two_files",
                  [] {
                    Files files = {{"a.pk3", Pack(Levels({"mp/a"}))},
                                   {"scripts/first.arena", Entry("mp/a")},
                                   {"scripts/second.arena", "\n" + Entry("MP/A")}};
                    return std::vector{MemoryFolder("base", files)};
                  },
                  {"base/scripts/first.arena read", "base/scripts/second.arena read"},
                  {"base/scripts/second.arena:2: error: Map \"MP/A\" is listed already at "
                   "base/scripts/first.arena:1, and the game uses that entry, not this one. "
                   "Remove one of the two"}});
  // The entry is in one folder, its level in a pack of another, its picture loose there, and the
  // level's name differs in case. Only mp/none is reported: a missing level is an error, a missing
  // picture just a warning.
  rows.push_back(
      {"level_and_picture_searched_everywhere",
       [] {
         return std::vector{
             MemoryFolder("base", {{"a.pk3", Pack({{"MAPS/Mp/In_Pack.bsp", ""}})},
                                   {"levelshots/mp/in_pack.jpg", ""}}),
             MemoryFolder("mod", {{"scripts/m.arena", Entry("mp/in_pack") + Entry("mp/none")}})};
       },
       {"mod/scripts/m.arena read"},
       {"mod/scripts/m.arena:5: error: Map \"mp/none\" cannot be played: "
        "maps/mp/none.bsp is in no pack or folder the game searches. Check the name, "
        "or add the level",
        "mod/scripts/m.arena:5: warning: Map \"mp/none\" has no picture: the menu "
        "shows a placeholder. Add levelshots/mp/none.jpg or .tga"}});
  rows.push_back(
      {"unreadable_pack_counts_for_nothing",
       [] {
         std::string broken = Pack({{"scripts/b.arena", Entry("mp/b")}, {"maps/mp/a.bsp", ""}});
         // A zip's closing record sits at its very end, so losing one byte spoils the archive. The
         // only level for mp/a is in this pack, hence the second problem, and scripts/b.arena is
         // not listed at all.
         broken.pop_back();
         return std::vector{MemoryFolder("base", {{"broken.pk3", broken},
                                                  {"scripts/a.arena", Entry("mp/a")},
                                                  {"levelshots/mp/a.jpg", ""}})};
       },
       {"base/scripts/a.arena read"},
       {"base/broken.pk3: error: The game skips this pack, so none of its files "
        "count: it is not a zip archive, or it is cut short: its directory's end is missing",
        "base/scripts/a.arena:1: error: Map \"mp/a\" cannot be played: maps/mp/a.bsp is "
        "in no pack or folder the game searches. Check the name, or add the level"}});
  // An oversized file is refused by itself; its neighbour in the same pack is still read.
  rows.push_back(
      {"file_over_the_limit_in_a_pack",
       [] {
         return std::vector{
             MemoryFolder("base", {{"big.pk3", Pack({{"scripts/big.arena", std::string(9000, ' ')},
                                                     {"scripts/enc.arena", ""}})}})};
       },
       {"base/big.pk3:scripts/big.arena unreadable", "base/big.pk3:scripts/enc.arena read"},
       {"base/big.pk3:scripts/big.arena: error: The game refuses this file whole: it "
        "is 9 000 bytes, and the game reads at most 8 191. Split it into two files"}});
  // Level and picture are empty here and still satisfy the check, which therefore goes by name,
  // not content.
  rows.push_back({"pack_given_alone",
                  [] {
                    return std::vector{
                        MemoryFolder("here", {{"mine.pk3", Pack({{"scripts/m.arena", Entry("mp/m")},
                                                                 {"maps/mp/m.bsp", ""},
                                                                 {"levelshots/mp/m.jpg", ""}})}})};
                  },
                  {"here/mine.pk3:scripts/m.arena read"},
                  {}});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rules, InstallRule, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<InstallCase>& info) {
                           return info.param.what;
                         });

// Names of 10 bytes take 11 with their zero: 92 fit into the server's 1024
// bytes (92 * 11 + 11 + 1 = 1024 is not below it), 744 into the menu's 8192.
TEST(InstallNameLists, TheFirstNameThatDoesNotFitIsCutWithAllAfterIt) {
  Files files;
  for (int i = 0; i < 746; ++i) {
    char name[32];
    // The padding keeps every name equally long and makes text order match number order, so
    // files[i] is the file numbered i.
    std::snprintf(name, sizeof name, "scripts/%04d.arena", i);
    files.push_back({name, ""});
  }
  const arena::Install install = arena::ReadInstall({MemoryFolder("base", files)});
  // Stops here on a wrong count, because the checks below index up to 745.
  ASSERT_EQ(install.files.size(), 746u);
  EXPECT_EQ(install.files[91].fate, arena::ArenaFate::kRead);
  EXPECT_EQ(install.files[92].fate, arena::ArenaFate::kMenuOnly);
  // 743 names take 8173 bytes, and 8173 + 11 + 1 = 8185 still fits. With 744 names before it, the
  // next would need 8196.
  EXPECT_EQ(install.files[743].fate, arena::ArenaFate::kMenuOnly);
  EXPECT_EQ(install.files[744].fate, arena::ArenaFate::kCut);
  EXPECT_EQ(install.files[745].fate, arena::ArenaFate::kCut);
  // One problem for each file from number 92 on, so file i has its problem at index i - 92.
  ASSERT_EQ(install.problems.size(), 746u - 92u);
  EXPECT_EQ(ProblemsOf(install)[0],
            "base/scripts/0092.arena: error: The server never reads this file, though the menu "
            "lists its maps: the names of the arena files before it fill the server's list of "
            "1 024 bytes. Put its maps into a file listed earlier, or use fewer files");
  EXPECT_EQ(ProblemsOf(install)[744 - 92],
            "base/scripts/0744.arena: error: Neither the server nor the menu reads this file: the "
            "names of the arena files before it fill the menu's list of 8 192 bytes. Put its maps "
            "into a file listed earlier, or use fewer files");
}

// 1 100 maps over eleven files, every one with its level and picture: the
// menu stops at its 129th, the server at its 1 025th entry.
TEST(InstallLimits, MenuAndServerLimitsAcrossFiles) {
  std::vector<std::string> maps;
  // Slot 0 is kept for the pack of levels, slots 1 to 11 take a hundred maps each.
  Files files(12);
  for (int i = 0; i < 1100; ++i) {
    maps.push_back("m" + std::to_string(i));
    // Numbering from 10 keeps two digits throughout, so that text order is number order.
    files[1 + i / 100].first = "scripts/" + std::to_string(10 + i / 100) + ".arena";
    files[1 + i / 100].second += "{ map " + maps.back() + " }\n";
  }
  files[0] = {"levels.pk3", Pack(Levels(maps))};
  const arena::Install install = arena::ReadInstall({MemoryFolder("base", files)});
  // Each limit is reported once, at the first entry beyond it, not for every entry lost.
  EXPECT_EQ(
      ProblemsOf(install),
      (std::vector<std::string>{
          "base/scripts/11.arena:29: error: The menu shows 128 maps at most; from this one "
          "on it leaves them out. Remove entries, or maps from other files",
          "base/scripts/20.arena:25: error: The server keeps 1 024 entries over all arena "
          "files; from this one on it drops them. Remove entries, or maps from other files"}));
  EXPECT_TRUE(install.LosesSomething());
}

}  // namespace
