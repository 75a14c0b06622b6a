#include "text/file_path.h"

#include "text/utf8.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

namespace text {
namespace {

using Char = FilePath::value_type;

bool IsSeparator(Char c) {
#ifdef _WIN32
  return c == L'\\' || c == L'/';
#else
  return c == '/';
#endif
}

// Whether the part of a name before its first separator is a root of its own
// rather than a folder: nothing at all ("/a"), or on Windows a drive ("C:\a",
// and also "\\?\C:\a").
bool IsRoot(std::basic_string_view<Char> prefix) {
#ifdef _WIN32
  return prefix.empty() || prefix.back() == L':';
#else
  return prefix.empty();
#endif
}

}  // namespace

FilePath FilePath::WithAddedExtension(std::string_view extension) const {
  string_type name = name_;
  name.reserve(name.size() + extension.size());
  for (const char c : extension) {
    name.push_back(static_cast<Char>(static_cast<unsigned char>(c)));
  }
  return FilePath(std::move(name));
}

FilePath FilePath::WithoutExtension(std::string_view extension) const {
  if (name_.size() <= extension.size() || IsSeparator(name_[name_.size() - extension.size() - 1])) {
    return *this;
  }
  const std::size_t start = name_.size() - extension.size();
  for (std::size_t i = 0; i < extension.size(); ++i) {
    const Char c = name_[start + i];
    const auto wanted = static_cast<Char>(static_cast<unsigned char>(extension[i]));
#ifdef _WIN32
    const auto lower = [](Char x) { return x >= L'A' && x <= L'Z' ? Char(x - L'A' + L'a') : x; };
    if (lower(c) != lower(wanted)) {
      return *this;
    }
#else
    if (c != wanted) {
      return *this;
    }
#endif
  }
  return FilePath(name_.substr(0, start));
}

FilePath FilePath::Folder() const {
  const std::basic_string_view<Char> name = name_;
  std::size_t end = name.size();
  while (end > 0 && !IsSeparator(name[end - 1])) {
    --end;
  }
  if (end == 0) {
#ifdef _WIN32
    // "C:a" names a file in the drive's current folder, which is "C:".
    const std::size_t colon = name.rfind(L':');
    return colon == std::basic_string_view<Char>::npos
               ? FilePath()
               : FilePath(string_type(name.substr(0, colon + 1)));
#else
    return FilePath();
#endif
  }
  // "a//b" is in "a"; the separators go, unless they are the root itself.
  std::size_t folderEnd = end - 1;
  while (folderEnd > 0 && IsSeparator(name[folderEnd - 1])) {
    --folderEnd;
  }
  if (IsRoot(name.substr(0, folderEnd))) {
    return FilePath(string_type(name.substr(0, folderEnd + 1)));
  }
  return FilePath(string_type(name.substr(0, folderEnd)));
}

std::string FilePath::ForOutput() const {
#ifdef _WIN32
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(name_.data()), name_.size()));
#else
  return name_;
#endif
}

bool EnterFolder(const FilePath& folder) {
  // The system reads the name only up to a NUL, which would enter another folder.
  if (folder.empty() || folder.native().find(Char{}) != FilePath::string_type::npos) {
    return false;
  }
#ifdef _WIN32
  return ::_wchdir(folder.c_str()) == 0;
#else
  return ::chdir(folder.c_str()) == 0;
#endif
}

}  // namespace text
