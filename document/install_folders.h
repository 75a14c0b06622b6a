#pragma once

// An install on the disk, as arena/install.h reads it: data folders walked
// for the files the game looks at, a pack alone, or the data folder that
// holds a given arena file.

#include <optional>
#include <string>
#include <vector>

#include "arena/install.h"
#include "text/file_path.h"

namespace document {

// What a folder walk takes at most, so a folder that is not a data folder
// (a home folder given by mistake) costs a bounded time.
inline constexpr std::size_t kMostFilesWalked = 200000;
inline constexpr int kDeepestWalk = 8;

// Whether a command-line argument names a folder or a pack rather than an
// arena file.
bool IsFolderOrPack(const text::FilePath& path);

// A data folder: its packs and every file in its "scripts", "maps" and
// "levelshots" folders (names of those folders matched without regard to
// case). Throws OpenFileError when the folder cannot be listed.
arena::DataFolder WalkDataFolder(const text::FilePath& folder);

// A pack as if it were alone in a data folder. Throws OpenFileError when it
// cannot be opened.
arena::DataFolder PackAlone(const text::FilePath& pack);

// The data folder, pack or arena file each of `paths` names, read as one
// install in the order given (a later folder searched first).
arena::Install ReadInstall(const std::vector<text::FilePath>& paths);

// The install around an arena file that lies in the "scripts" folder of a
// data folder, and how the install's problems name that file; nothing when
// the file lies in no "scripts" folder.
struct InstallOfFile {
  arena::Install install;
  std::string shown;
};
std::optional<InstallOfFile> ReadInstallOf(const text::FilePath& arenaFile);

}  // namespace document
