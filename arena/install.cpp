/*
 * Decides which arena files the game would read from a set of data folders and gathers what is
 * wrong with them. ReadInstall runs one Reader through four passes whose order matters:
 * OpenSources builds the search order and the sets of known names, List picks, cuts and reads the
 * files, AcrossFiles checks their maps against each other and those sets, and Flatten moves the
 * findings into the result. Pack faults go straight into result.problems. Findings about an arena
 * file wait in fileProblems, which runs index for index with result.files, so that later passes
 * can add to them.
 */
#include "arena/install.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "text/utf8.h"

namespace arena {
namespace {

// A pack full of faulty members would otherwise give a line for each.
constexpr std::size_t kMostMemberFaultsListed = 20;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name as the game compares names inside packs: without regard to case,
// with '\' as '/'.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    c = c == '\\' ? '/' : Lower(c);
  }
  return folded;
}

// Only `name` is folded, so `lowerEnd` must already be lower case. The size test has to come
// first: with a shorter name the subtraction would wrap and substr would throw.
bool EndsWithFolded(std::string_view name, std::string_view lowerEnd) {
  return name.size() >= lowerEnd.size() &&
         Folded(name.substr(name.size() - lowerEnd.size())) == lowerEnd;
}

// The game's order of packs in one folder: downloaded packs ("dl_") first,
// then the name that sorts last, comparing upper-cased with '\' and ':' as '/'.
bool SearchedBefore(const std::string& a, const std::string& b) {
  const bool aDownloaded = a.rfind("dl_", 0) == 0;
  const bool bDownloaded = b.rfind("dl_", 0) == 0;
  if (aDownloaded != bDownloaded) {
    return aDownloaded;
  }
  // Upper-casing matters for the characters between 'Z' and 'a': '_' (0x5f) ranks above 'A' (0x41)
  // but below 'a' (0x61), so "map_.pk3" is searched before "mapa.pk3", and lower-casing would turn
  // that round. The unsigned cast puts bytes from 0x80 up after ASCII.
  const auto key = [](char c) {
    c = Upper(c);
    return static_cast<unsigned char>(c == '\\' || c == ':' ? '/' : c);
  };
  // Passing b before a gives the descending order: "zz.pk3" comes before "aa.pk3".
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                      [&](char x, char y) { return key(x) < key(y); });
}

bool HasUpperCase(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// One place the game searches: a pack, or a folder's loose files.
struct Source {
  // Points into the caller's folders, which must outlive the Reader.
  const DataFolder* folder = nullptr;
  std::string where;
  bool loose = false;
  // Null for loose files. A pack stays open after its directory is read, because ReadFile fetches
  // members through it later.
  std::unique_ptr<RandomAccess> pack;
  PackDirectory directory;
};

// The arena file names a source offers, below "scripts/", with the index of
// the file (loose) or member (pack) that holds each.
std::vector<std::pair<std::string, std::size_t>> ArenaNames(const Source& source) {
  std::vector<std::pair<std::string, std::size_t>> names;
  // `deepest` is how many '/' may follow "scripts/": "scripts/a/b.arena" has one, so a pack offers
  // it and a folder's loose files do not. Counting on the folded name lets '\' count too.
  const auto offer = [&](const std::string& path, std::size_t index, int deepest) {
    const std::string folded = Folded(path);
    if (folded.rfind("scripts/", 0) != 0 || !EndsWithFolded(path, ".arena")) {
      return;
    }
    const std::string below = path.substr(8);
    // Folding changes no lengths, so position 8 fits both forms of the path. The size test passes
    // over a bare "scripts/.arena".
    if (std::count(folded.begin() + 8, folded.end(), '/') <= deepest &&
        below.size() > std::string_view(".arena").size()) {
      names.emplace_back(below, index);
    }
  };
  if (source.loose) {
    for (std::size_t i = 0; i < source.folder->files.size(); ++i) {
      offer(source.folder->files[i], i, 0);
    }
    // Loose names are put in byte order, upper case before lower, so of "Maps.arena" and
    // "maps.arena" the first is listed and hides the second. Pack members keep the order of the
    // pack's directory.
    std::sort(names.begin(), names.end());
  } else {
    for (std::size_t i = 0; i < source.directory.members.size(); ++i) {
      // A faulty member claims no name, so a sound file of the same name in a later source can
      // still be listed.
      if (source.directory.members[i].fault.empty()) {
        offer(source.directory.members[i].name, i, 1);
      }
    }
  }
  return names;
}

std::string Quoted(std::string_view cp1252) {
  return "\"" + text::Utf8FromCp1252(cp1252) + "\"";
}

struct Reader {
  const std::vector<DataFolder>& folders;
  std::vector<Source> sources;
  // Sound members of accepted packs, levels and pictures included, for Found to look up.
  std::set<std::string> foldedPackMembers;
  std::set<std::string> foldedLooseFiles;
  Install result;
  std::vector<std::vector<InstallProblem>> fileProblems;

  void Problem(std::vector<InstallProblem>& into, const std::string& file, int line, bool loses,
               std::string message) {
    into.push_back({file, line, loses, std::move(message)});
  }

  // The last folder goes first, and within a folder the packs come before its loose files. With
  // folders base and mod the order is mod's packs, mod's loose files, base's packs, base's loose
  // files; List gives a contested name to whichever comes first.
  void OpenSources() {
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
      std::vector<std::size_t> packs;
      for (std::size_t i = 0; i < folder->files.size(); ++i) {
        const std::string& name = folder->files[i];
        if (name.find('/') == std::string::npos && EndsWithFolded(name, ".pk3")) {
          packs.push_back(i);
        }
      }
      std::sort(packs.begin(), packs.end(), [&](std::size_t a, std::size_t b) {
        return SearchedBefore(folder->files[a], folder->files[b]);
      });
      for (std::size_t index : packs) {
        OpenPack(*folder, index);
      }
      Source loose;
      loose.folder = &*folder;
      loose.where = folder->name;
      loose.loose = true;
      for (const std::string& file : folder->files) {
        foldedLooseFiles.insert(Folded(file));
      }
      sources.push_back(std::move(loose));
    }
  }

  // A pack that fails as a whole leaves one problem and no source. Member names enter
  // foldedPackMembers only after the directory is accepted, so a skipped pack cannot make a level
  // seem present.
  void OpenPack(const DataFolder& folder, std::size_t index) {
    Source source;
    source.folder = &folder;
    source.where =
        folder.name.empty() ? folder.files[index] : folder.name + "/" + folder.files[index];
    std::string error;
    source.pack = folder.open(index, error);
    if (!source.pack) {
      Problem(result.problems, source.where, 0, true,
              "The game cannot read this pack, so none of its files count: " + error);
      return;
    }
    source.directory = ReadPackDirectory(*source.pack);
    if (!source.directory.fault.empty()) {
      Problem(result.problems, source.where, 0, true,
              "The game skips this pack, so none of its files count: " + source.directory.fault);
      return;
    }
    std::size_t faults = 0;
    for (const PackMember& member : source.directory.members) {
      if (member.fault.empty()) {
        foldedPackMembers.insert(Folded(member.name));
      } else if (++faults <= kMostMemberFaultsListed) {
        Problem(result.problems, ShownMember(source.where, text::ValidUtf8(member.name), false), 0,
                true, "The game cannot read this file of the pack: " + member.fault);
      }
    }
    if (faults > kMostMemberFaultsListed) {
      Problem(result.problems, source.where, 0, true,
              std::to_string(faults - kMostMemberFaultsListed) +
                  " more files of this pack cannot be read either");
    }
    sources.push_back(std::move(source));
  }

  // Lists the arena files in search order, each name once; a name listed
  // already hides the later files of that name.
  void List() {
    std::map<std::string, std::size_t> listed;
    // Hidden files are kept apart until the end, so result.files holds just the listed ones while
    // their names are measured and their bytes read.
    std::vector<ArenaFile> hidden;
    std::vector<std::vector<InstallProblem>> hiddenProblems;
    std::vector<std::pair<std::size_t, std::size_t>> holders;  // source, file or member
    for (std::size_t s = 0; s < sources.size(); ++s) {
      for (const auto& [name, index] : ArenaNames(sources[s])) {
        ArenaFile file;
        file.name = name;
        file.where = sources[s].where;
        file.loose = sources[s].loose;
        const std::string& path = sources[s].loose ? sources[s].folder->files[index]
                                                   : sources[s].directory.members[index].name;
        file.shown = ShownMember(file.where, text::ValidUtf8(path), file.loose);
        std::vector<InstallProblem> problems;
        if (file.loose && HasUpperCase(path)) {
          Problem(problems, file.shown, 0, false,
                  "The name has upper-case letters: a Linux server matches names by case, so "
                  "use lower case only");
        }
        // emplace changes nothing when the name is there already, and `first` then points at the
        // earlier file's entry. After "Maps.arena" took index 0, "maps.arena" from a later source
        // gets its hiddenBy from files[0].
        const auto [first, isNew] = listed.emplace(Folded(name), result.files.size());
        if (isNew) {
          result.files.push_back(std::move(file));
          fileProblems.push_back(std::move(problems));
          holders.emplace_back(s, index);
        } else {
          file.fate = ArenaFate::kHidden;
          file.hiddenBy = result.files[first->second].shown;
          Problem(problems, file.shown, 0, true,
                  "The game never reads this file: " + file.hiddenBy +
                      " has the same name and comes first. Give one of them another name");
          hidden.push_back(std::move(file));
          hiddenProblems.push_back(std::move(problems));
        }
      }
    }
    // Comes before the reading, so that files no list takes are not read, and before the hidden
    // files are added, since their names take no room in the buffers.
    CutNameLists();
    for (std::size_t i = 0; i < result.files.size(); ++i) {
      if (result.files[i].fate != ArenaFate::kCut) {
        ReadFile(i, sources[holders[i].first], holders[i].second);
      }
    }
    for (std::size_t i = 0; i < hidden.size(); ++i) {
      result.files.push_back(std::move(hidden[i]));
      fileProblems.push_back(std::move(hiddenProblems[i]));
    }
  }

  // The game copies the names into a fixed buffer and stops at the first
  // that does not fit.
  void CutNameLists() {
    std::size_t server = 0;
    std::size_t menu = 0;
    bool serverFull = false;
    bool menuFull = false;
    for (std::size_t i = 0; i < result.files.size(); ++i) {
      const std::size_t taken = result.files[i].name.size() + 1;
      // A name costs its length plus one, and the sum plus one more must stay below the buffer
      // size. Names of 10 characters cost 11 each: 92 of them make 1012, and the 93rd fails
      // because 1012 + 11 + 1 reaches 1024. The flag stays set, so a shorter name later on is cut
      // too.
      serverFull = serverFull || server + taken + 1 >= kServerNameList;
      menuFull = menuFull || menu + taken + 1 >= kMenuNameList;
      server += serverFull ? 0 : taken;
      menu += menuFull ? 0 : taken;
      // Tested first because both sums count the same names and the menu's buffer is the larger:
      // once it is full, the server's is too.
      if (menuFull) {
        result.files[i].fate = ArenaFate::kCut;
        Problem(fileProblems[i], result.files[i].shown, 0, true,
                "Neither the server nor the menu reads this file: the names of the arena files "
                "before it fill the menu's list of " +
                    text::GroupDigits(kMenuNameList) +
                    " bytes. Put its maps into a file listed earlier, or use fewer files");
      } else if (serverFull) {
        result.files[i].fate = ArenaFate::kMenuOnly;
        Problem(fileProblems[i], result.files[i].shown, 0, true,
                "The server never reads this file, though the menu lists its maps: the names "
                "of the arena files before it fill the server's list of " +
                    text::GroupDigits(kServerNameList) +
                    " bytes. Put its maps into a file listed earlier, or use fewer files");
      }
    }
  }

  // Ends with either a filled `reading` or the fate kUnreadable and a problem saying why;
  // AcrossFiles leaves the maps of an unreadable file out of its counts.
  void ReadFile(std::size_t i, Source& source, std::size_t index) {
    ArenaFile& file = result.files[i];
    std::string bytes;
    std::uint64_t size = 0;
    if (source.loose) {
      std::string error;
      const std::unique_ptr<RandomAccess> opened = source.folder->open(index, error);
      if (!opened) {
        file.fate = ArenaFate::kUnreadable;
        Problem(fileProblems[i], file.shown, 0, true, "This file cannot be read: " + error);
        return;
      }
      size = opened->Size();
      bytes = opened->Read(
          0, static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestMemberRead)));
    } else {
      const PackMember& member = source.directory.members[index];
      MemberBytes read = ReadPackMember(*source.pack, member);
      if (!read.fault.empty()) {
        file.fate = ArenaFate::kUnreadable;
        Problem(fileProblems[i], file.shown, 0, true,
                "The game cannot read this file of the pack: " + read.fault);
        return;
      }
      // When the member was not read whole, the bytes are only its beginning, so the size comes
      // from the directory.
      size = read.whole ? read.bytes.size() : member.size;
      bytes = std::move(read.bytes);
    }
    if (size > kLargestFile) {
      file.fate = ArenaFate::kUnreadable;
      Problem(fileProblems[i], file.shown, 0, true,
              "The game refuses this file whole: it is " + text::GroupDigits(size) +
                  " bytes, and the game reads at most " + text::GroupDigits(kLargestFile) +
                  ". Split it into two files");
      return;
    }
    file.reading = ReadAsGame(bytes);
    for (const ReadingProblem& problem : file.reading.problems) {
      Problem(fileProblems[i], file.shown, problem.line, problem.IsError(),
              text::Utf8FromCp1252(problem.message));
    }
  }

  bool Found(const std::string& path) const {
    const std::string folded = Folded(path);
    return foldedPackMembers.count(folded) > 0 || foldedLooseFiles.count(folded) > 0;
  }

  // What holds across the files some list reads, in the order they are read.
  void AcrossFiles() {
    std::size_t serverEntries = 0;
    std::size_t menuMaps = 0;
    std::map<std::string, std::pair<std::size_t, int>> firstOfMap;
    for (std::size_t i = 0; i < result.files.size(); ++i) {
      const ArenaFile& file = result.files[i];
      if (file.fate != ArenaFate::kRead && file.fate != ArenaFate::kMenuOnly) {
        continue;
      }
      for (const ListedMap& map : file.reading.maps) {
        // The counter moves only for files the server reads, as && skips it otherwise. Comparing
        // for equality with the limit plus one gives a single report, at the first entry dropped.
        if (file.fate == ArenaFate::kRead && ++serverEntries == kMostEntries + 1) {
          Problem(fileProblems[i], file.shown, map.line, true,
                  "The server keeps " + text::GroupDigits(kMostEntries) +
                      " entries over all arena files; from this one on it drops them. Remove "
                      "entries, or maps from other files");
        }
        // Counts menu-only files as well; the 129th map draws the report and the 130th does not.
        // Repeated names count towards both limits, since this comes before the test for them.
        if (++menuMaps == kMostMenuMaps + 1) {
          Problem(fileProblems[i], file.shown, map.line, true,
                  "The menu shows " + std::to_string(kMostMenuMaps) +
                      " maps at most; from this one on it leaves them out. Remove entries, or "
                      "maps from other files");
        }
        const auto [first, isNew] =
            firstOfMap.emplace(Folded(map.map), std::make_pair(i, map.line));
        if (!isNew) {
          // A repeat within the same file adds no message here. Either way the level and picture
          // checks are left out, having been done at the first listing.
          if (first->second.first != i) {
            Problem(fileProblems[i], file.shown, map.line, true,
                    "Map " + Quoted(map.map) + " is listed already at " +
                        result.files[first->second.first].shown + ":" +
                        std::to_string(first->second.second) +
                        ", and the game uses that entry, not this one. Remove one of the two");
          }
          continue;
        }
        const std::string level = "maps/" + map.map + ".bsp";
        if (!Found(level)) {
          Problem(
              fileProblems[i], file.shown, map.line, true,
              "Map " + Quoted(map.map) + " cannot be played: " + text::Utf8FromCp1252(level) +
                  " is in no pack or folder the game searches. Check the name, or add the level");
        }
        if (!Found("levelshots/" + map.map + ".jpg") && !Found("levelshots/" + map.map + ".tga")) {
          Problem(fileProblems[i], file.shown, map.line, false,
                  "Map " + Quoted(map.map) + " has no picture: the menu shows a placeholder. Add " +
                      text::Utf8FromCp1252("levelshots/" + map.map) + ".jpg or .tga");
        }
      }
    }
  }

  void Flatten() {
    for (std::vector<InstallProblem>& problems : fileProblems) {
      std::stable_sort(
          problems.begin(), problems.end(),
          [](const InstallProblem& a, const InstallProblem& b) { return a.line < b.line; });
      for (InstallProblem& problem : problems) {
        result.problems.push_back(std::move(problem));
      }
    }
  }
};

}  // namespace

bool Install::LosesSomething() const {
  return std::any_of(problems.begin(), problems.end(),
                     [](const InstallProblem& problem) { return problem.loses; });
}

std::string ShownMember(const std::string& where, const std::string& member, bool loose) {
  if (!loose) {
    return where + ":" + member;
  }
  return where.empty() ? member : where + "/" + member;
}

Install ReadInstall(const std::vector<DataFolder>& folders) {
  Reader reader{folders, {}, {}, {}, {}, {}};
  reader.OpenSources();
  reader.List();
  reader.AcrossFiles();
  reader.Flatten();
  return std::move(reader.result);
}

}  // namespace arena
