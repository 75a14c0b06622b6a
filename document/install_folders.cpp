/*
 * Turns data folders and single packs into lists of named files that can be opened by index, and
 * hands them to the arena code to read as an install. A folder gives the packs directly in it and
 * the files below its scripts, maps and levelshots folders; other entries at the top are passed
 * over. Walking only lists names, and a listed file is opened when its index is asked for. A top
 * folder that cannot be listed, or a lone pack that cannot be opened, throws.
 */
#include "document/install_folders.h"

#include <memory>

#include "document/file_io.h"
#include "document/folder_walk.h"
#include "document/open.h"

namespace document {
namespace {

using Native = text::FilePath::string_type;

Native FromAscii(std::string_view ascii) {
  return Native(ascii.begin(), ascii.end());
}

// Lower-cases ASCII letters only: enough for the folder names the game asks
// for and for ".pk3".
Native FoldedAscii(Native name) {
  for (auto& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<text::FilePath::value_type>(c - 'A' + 'a');
    }
  }
  return name;
}

bool EndsWithPk3(const Native& name) {
  // The length test also keeps substr in range. A bare ".pk3" has nothing before the ending and is
  // refused, while "a.PK3" passes.
  return name.size() > 4 && FoldedAscii(name.substr(name.size() - 4)) == FromAscii(".pk3");
}

text::FilePath Joined(const text::FilePath& folder, const Native& name) {
  // A separator put after an empty folder would turn a relative name into one at the root.
  if (folder.empty()) {
    return text::FilePath(name);
  }
  Native joined = folder.native();
  if (joined.back() != '/' && joined.back() != '\\') {
    joined += '/';
  }
  return text::FilePath(joined + name);
}

// The name the person gave, without the separators at its end.
std::string ShownFolder(const text::FilePath& folder) {
  std::string shown = folder.ForOutput();
  // Stops at one character, so the root "/" stays as it is.
  while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) {
    shown.pop_back();
  }
  return shown;
}

std::string BaseName(const text::FilePath& path) {
  const Native& name = path.native();
  const auto slash = name.find_last_of(FromAscii("/\\"));
  return text::FilePath(slash == Native::npos ? name : name.substr(slash + 1)).ForOutput();
}

// Every regular file below `folder`, named from the data folder's root.
struct Walk {
  // names[i] and paths[i] describe the same file, so both must grow together.
  std::vector<std::string> names;
  std::vector<text::FilePath> paths;

  void Into(const text::FilePath& folder, const std::string& prefix, int depth) {
    std::vector<FolderEntry> entries;
    std::string error;
    if (!ListFolder(folder, entries, error)) {
      // A subfolder that cannot be listed is skipped, and the rest of the walk goes on.
      return;
    }
    for (const FolderEntry& entry : entries) {
      // Tested before each entry, so once the limit is reached the outer calls stop as well. Packs
      // found at the top count towards it.
      if (names.size() >= kMostFilesWalked) {
        return;
      }
      const std::string name = prefix + text::FilePath(entry.name).ForOutput();
      if (entry.folder) {
        // Listings may follow links, so a link back to a parent folder would recurse without end
        // but for this limit.
        if (depth < kDeepestWalk) {
          Into(Joined(folder, entry.name), name + "/", depth + 1);
        }
      } else {
        names.push_back(name);
        paths.push_back(Joined(folder, entry.name));
      }
    }
  }
};

arena::DataFolder Opening(std::string name, Walk walk) {
  // Copies of the opener share this one list, which lives as long as any of them.
  auto paths = std::make_shared<std::vector<text::FilePath>>(std::move(walk.paths));
  arena::DataFolder folder;
  folder.name = std::move(name);
  folder.files = std::move(walk.names);
  folder.open = [paths](std::size_t index, std::string& error) {
    return OpenRandomAccess((*paths)[index], error);
  };
  return folder;
}

}  // namespace

bool IsFolderOrPack(const text::FilePath& path) {
  return IsFolder(path) || EndsWithPk3(path.native());
}

arena::DataFolder WalkDataFolder(const text::FilePath& folder) {
  std::vector<FolderEntry> entries;
  std::string error;
  if (!ListFolder(folder, entries, error)) {
    ThrowOpenFileError(ShownFolder(folder), error);
  }
  Walk walk;
  for (const FolderEntry& entry : entries) {
    // Folded only for comparing; the name keeps the spelling on disk, so "Scripts" gives names
    // starting with "Scripts/".
    const Native folded = FoldedAscii(entry.name);
    const std::string name = text::FilePath(entry.name).ForOutput();
    if (!entry.folder && EndsWithPk3(entry.name)) {
      walk.names.push_back(name);
      walk.paths.push_back(Joined(folder, entry.name));
    } else if (entry.folder && (folded == FromAscii("scripts") || folded == FromAscii("maps") ||
                                folded == FromAscii("levelshots"))) {
      walk.Into(Joined(folder, entry.name), name + "/", 1);
    }
  }
  return Opening(ShownFolder(folder), std::move(walk));
}

arena::DataFolder PackAlone(const text::FilePath& pack) {
  std::string error;
  // Opened only to report a bad pack now; the temporary closes the file again at once.
  if (!OpenRandomAccess(pack, error)) {
    ThrowOpenFileError(pack.ForOutput(), error);
  }
  Walk walk;
  walk.names.push_back(BaseName(pack));
  walk.paths.push_back(pack);
  const text::FilePath folder = pack.Folder();
  return Opening(folder.empty() ? std::string() : ShownFolder(folder), std::move(walk));
}

arena::Install ReadInstall(const std::vector<text::FilePath>& paths) {
  std::vector<arena::DataFolder> folders;
  for (const text::FilePath& path : paths) {
    // Whatever is not a folder is taken as a pack, whatever its ending, so a missing path throws
    // from PackAlone.
    folders.push_back(IsFolder(path) ? WalkDataFolder(path) : PackAlone(path));
  }
  return arena::ReadInstall(folders);
}

std::optional<InstallOfFile> ReadInstallOf(const text::FilePath& arenaFile) {
  const text::FilePath scripts = arenaFile.Folder();
  if (scripts.empty() ||
      FoldedAscii(text::FilePath(FromAscii(BaseName(scripts))).native()) != FromAscii("scripts")) {
    return std::nullopt;
  }
  text::FilePath root = scripts.Folder();
  if (root.empty()) {
    // An empty path cannot be listed, so the current folder is named outright.
    root = text::FilePath(FromAscii("."));
  }
  InstallOfFile result{arena::ReadInstall({WalkDataFolder(root)}), {}};
  // Put together like the walked names, from the folder's shown name and the path below it.
  result.shown = ShownFolder(root) + "/" + BaseName(scripts) + "/" + BaseName(arenaFile);
  return result;
}

}  // namespace document
