#pragma once

// The operating system's side of reading an install: listing a folder and
// reading a file at an offset. Each platform has its own implementation file;
// document/install_folders.h builds on it.

#include <memory>
#include <string>
#include <vector>

#include "arena/pack.h"
#include "text/file_path.h"

namespace document {

struct FolderEntry {
  text::FilePath::string_type name;  // the entry's own name, without its folder
  bool folder = false;
};

// The regular files and folders directly in `folder` (links followed; "."
// and ".." left out). Returns false with `error` set to the system's
// description when the folder cannot be listed.
bool ListFolder(const text::FilePath& folder, std::vector<FolderEntry>& entries,
                std::string& error);

bool IsFolder(const text::FilePath& path);

// Opens a regular file for reading at offsets, without blocking on a pipe or
// device (those are refused). Returns nothing, with `error` set, when it
// cannot.
std::unique_ptr<arena::RandomAccess> OpenRandomAccess(const text::FilePath& path,
                                                      std::string& error);

}  // namespace document
