#pragma once

// A file name in the system's own form, as it travels from the save dialog to
// the file module: UTF-16 on Windows, the file system's bytes elsewhere. It
// is never converted on the way, so a name the code page cannot show still
// names the file the person chose. It does the little the program needs and
// nothing more; the standard library's path type would do the same, but on
// Windows it links in the whole locale machinery and triples the program.

#include <string>
#include <string_view>
#include <utility>

namespace text {

class FilePath {
 public:
#ifdef _WIN32
  using value_type = wchar_t;
#else
  using value_type = char;
#endif
  using string_type = std::basic_string<value_type>;

  FilePath() = default;
  explicit FilePath(string_type name) : name_(std::move(name)) {}

  const string_type& native() const {
    return name_;
  }
  const value_type* c_str() const {
    return name_.c_str();
  }
  bool empty() const {
    return name_.empty();
  }

  friend bool operator==(const FilePath&, const FilePath&) = default;

  // The name with `extension` (ASCII) added to its end: an extension the name
  // already has stays, so "maps.txt" becomes "maps.txt.arena".
  FilePath WithAddedExtension(std::string_view extension) const;

  // The name without `extension` (ASCII, dot included) at its end, when it
  // ends so and a file name stays: "pack.arena" gives "pack", while
  // "pack.txt" and "maps/.arena" stay as they are. On Windows the end
  // matches in any case, as the file system matches names.
  FilePath WithoutExtension(std::string_view extension) const;

  // The folder the name is in, as the system would enter it: "/maps/a" gives
  // "/maps", "/a" gives "/" and a bare "a" gives nothing. On Windows both
  // slashes separate, and a drive keeps its root: "C:\a" gives "C:\", while
  // the drive-relative "C:a" gives "C:".
  FilePath Folder() const;

  // The name for a terminal or a script: UTF-8 made from the UTF-16 on
  // Windows, and the file system's own bytes elsewhere, which are UTF-8 as a
  // rule and name the file exactly even where they are not.
  std::string ForOutput() const;

 private:
  string_type name_;
};

// Makes `folder` the current directory. Returns false, leaving the current
// directory where it was, when the system refuses.
bool EnterFolder(const FilePath& folder);

}  // namespace text
