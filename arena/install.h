#pragma once

// What the game reads of a whole install: which arena files it lists, from
// which pack or folder each one comes, which files it never reads and why,
// then each file's reading and what holds across the files (limits on
// entries and maps, a map listed twice, a map without its level or picture).
// It knows nothing of the disk: each data folder comes as a list of names
// with a way to open one, and the caller (the file module's folder walk, or
// a test) supplies them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/game_reading.h"
#include "arena/pack.h"

namespace arena {

// The name buffers the game lists arena files into.
inline constexpr std::size_t kServerNameList = 1024;
inline constexpr std::size_t kMenuNameList = 8192;
// Maps the menu lists in the released game.
inline constexpr std::size_t kMostMenuMaps = 128;

// A data folder: every file in it (packs at its top, loose files below),
// named relative to it with '/' between folders, and a way to open one by its
// index in `files`. `name` is how messages show the folder, in UTF-8, and
// empty for a pack given alone.
struct DataFolder {
  std::string name;
  std::vector<std::string> files;
  // Returns nothing, with `error` set to the system's reason, when it cannot.
  std::function<std::unique_ptr<RandomAccess>(std::size_t index, std::string& error)> open;
};

// One problem of the install, in the program's words. `file` is what it is
// about: a loose file ("base/scripts/maps.arena"), a pack
// ("base/zz_maps.pk3") or a member of one ("base/zz_maps.pk3:scripts/maps.arena").
// line is 0 where no line applies. Both are UTF-8.
struct InstallProblem {
  std::string file;
  int line = 0;
  bool loses = true;  // else a warning
  std::string message;
  friend bool operator==(const InstallProblem&, const InstallProblem&) = default;
};

enum class ArenaFate {
  kRead,        // the server and the menu list it
  kMenuOnly,    // cut from the server's name list, the menu still lists it
  kCut,         // cut from both name lists: nobody reads it
  kHidden,      // a file of the same name comes first: nobody reads it
  kUnreadable,  // the game lists it but cannot read it (a faulty pack member)
};

struct ArenaFile {
  std::string name;   // as the game lists it, below "scripts/": "maps.arena"
  std::string where;  // the pack or folder it is read from: "base/zz_maps.pk3", "base"
  std::string shown;  // how problems name it: "base/zz_maps.pk3:scripts/maps.arena"
  bool loose = false;
  ArenaFate fate = ArenaFate::kRead;
  std::string hiddenBy;  // for kHidden: `shown` of the file the game reads instead
  GameReading reading;   // for the files some list reads
};

struct Install {
  // Every arena file found: the listed ones in the game's order, then the
  // hidden ones in search order.
  std::vector<ArenaFile> files;
  // In the order of `files`, each file's own reading first, then what holds
  // across files; the packs' own faults come first of all.
  std::vector<InstallProblem> problems;
  bool LosesSomething() const;
};

// The folders in the order the game adds them: a later folder is searched
// before an earlier one.
Install ReadInstall(const std::vector<DataFolder>& folders);

// "scripts/maps.arena" of a folder or pack shown as `where`.
std::string ShownMember(const std::string& where, const std::string& member, bool loose);

}  // namespace arena
