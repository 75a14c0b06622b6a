#pragma once

// The install part of --check: folders and packs given on the command line
// read as one install, the way the game reads it.

#include <vector>

#include "text/file_path.h"
#include "ui/check_command.h"

namespace ui {

// Whether an argument of --check names a data folder or a pack.
bool NamesFolderOrPack(const text::FilePath& argument);

// Reads `paths` (data folders and packs, in the order the game adds them) as
// one install. The report names each arena file the game finds with what
// becomes of it, then every problem as "FILE:LINE: error: message"
// ("warning:" for what the game keeps, no LINE where none applies). The code
// is kExitLosesSomething when the game loses something, kExitCannotRead when
// a folder cannot be listed. quiet leaves out all but the problems.
CheckResult CheckInstall(const std::vector<text::FilePath>& paths, bool quiet);

}  // namespace ui
