#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"
#include "text/utf8.h"

namespace document {
namespace {

// Windows file names and the system's sentences are UTF-16; messages are
// UTF-8, so a name or a sentence in any script reaches the error box whole.
std::string WideToUtf8(std::wstring_view text) {
  return text::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The system's own sentence for an error, in the person's language (the
// neutral language with the default sublanguage means the user's).
std::string SystemDescription(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&buffer),
      0, nullptr);
  if (length == 0 || buffer == nullptr) {
    return "Error " + std::to_string(error);
  }
  std::string description = WideToUtf8(std::wstring_view(buffer, length));
  ::LocalFree(buffer);
  return description;
}

// The path as the system resolves it, which is what the person should read:
// absolute, with "." and ".." folded away.
std::wstring FullPath(const std::wstring& name) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      return name;
    }
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

[[noreturn]] void FailToCreate(const std::wstring& fullPath, DWORD error) {
  ThrowCreateFileError(WideToUtf8(fullPath), SystemDescription(error));
}

[[noreturn]] void FailToOpen(const std::wstring& fullPath, std::string_view description) {
  ThrowOpenFileError(WideToUtf8(fullPath), description);
}

[[noreturn]] void FailToOpen(const std::wstring& fullPath, DWORD error) {
  FailToOpen(fullPath, SystemDescription(error));
}

struct ClosedAtEnd {
  HANDLE file;
  explicit ClosedAtEnd(HANDLE handle) : file(handle) {}
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;
  ~ClosedAtEnd() { ::CloseHandle(file); }
};

}  // namespace

FileStart ReadFileStart(const text::FilePath& path, std::size_t limit) {
  if (path.native().find(L'\0') != std::wstring::npos) {
    std::wstring shown = path.native();
    std::replace(shown.begin(), shown.end(), L'\0', L'?');
    FailToOpen(FullPath(shown), ERROR_INVALID_NAME);
  }
  const std::wstring full = FullPath(path.native());
  // A folder cannot be opened as a file at all, and the system would only
  // say access is denied; this says what it is.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    FailToOpen(full, "It is a folder, not a file");
  }
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    FailToOpen(full, ::GetLastError());
  }
  const ClosedAtEnd closer(file);
  // A pipe or a device (CON, COM1) may keep the window waiting for ever.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    FailToOpen(full, "It is a pipe or a device, not a file");
  }

  // The size is only a first guess, since the file may change while it is
  // read; the buffer grows by doubling, so growth costs linear time.
  LARGE_INTEGER size{};
  const std::uint64_t sizeSeen = ::GetFileSizeEx(file, &size) && size.QuadPart > 0
                                     ? static_cast<std::uint64_t>(size.QuadPart)
                                     : 0;
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(sizeSeen + 1, limit)), '\0');
  std::size_t used = 0;
  while (used < limit) {
    if (used == bytes.size()) {
      bytes.resize(std::min(bytes.size() * 2, limit));
    }
    const std::size_t room = bytes.size() - used;
    const DWORD chunk = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
    DWORD got = 0;
    if (!::ReadFile(file, bytes.data() + used, chunk, &got, nullptr)) {
      FailToOpen(full, ::GetLastError());
    }
    if (got == 0) {
      break;
    }
    used += got;
  }
  bytes.resize(used);
  const std::uint64_t whole = used < limit ? used : std::max<std::uint64_t>(sizeSeen, used);
  return {std::move(bytes), whole};
}

// Closing here as well covers a writer dropped before Finish, and a file
// opened and then refused in the constructor.
struct FileWriter::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
    }
  }
};

// Only disk files are ever written here (devices and pipes are refused as
// they open), so no write can wait on a reader and the deadline never applies.
FileWriter::FileWriter(const text::FilePath& path, std::chrono::milliseconds)
    : handle_(std::make_unique<Handle>()) {
  // A NUL would end the name early and so name another file. The message
  // shows it the way other unshowable characters are.
  if (path.native().find(L'\0') != std::wstring::npos) {
    std::wstring shown = path.native();
    std::replace(shown.begin(), shown.end(), L'\0', L'?');
    FailToCreate(FullPath(shown), ERROR_INVALID_NAME);
  }
  const std::wstring full = FullPath(path.native());
  // The name goes to the system as typed, so its own rules for names apply.
  // Only a path longer than Windows takes without long-path support is
  // refused here, so the outcome does not depend on the system's settings.
  if (full.size() >= MAX_PATH) {
    FailToCreate(full, ERROR_FILENAME_EXCED_RANGE);
  }
  // A colon after the drive names a stream inside another file, where the
  // person would never find the text again.
  if (full.find(L':', 2) != std::wstring::npos) {
    FailToCreate(full, ERROR_INVALID_NAME);
  }

  // Opened, not created afresh, and then cut to zero: an existing file keeps
  // its attributes, so a hidden or system file can be saved over (creating
  // it anew would be refused unless its attributes were repeated) and stays
  // what it was, as the same file does on Linux.
  handle_->file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_->file == INVALID_HANDLE_VALUE) {
    FailToCreate(full, ::GetLastError());
  }
  // Names such as NUL, AUX or COM1 open a device on many systems, which takes
  // the text and keeps nothing; saving would then seem to succeed and the
  // document be lost.
  if (::GetFileType(handle_->file) != FILE_TYPE_DISK) {
    FailToCreate(full, ERROR_INVALID_NAME);
  }
  // Windows refuses to write a read-only file, but a file system that maps
  // the attribute to permissions (Wine's, run as root) may not; both refuse.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle_->file, &info)) {
    FailToCreate(full, ::GetLastError());
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    FailToCreate(full, ERROR_ACCESS_DENIED);
  }
  if (!::SetEndOfFile(handle_->file)) {
    FailToCreate(full, ::GetLastError());
  }
}

FileWriter::~FileWriter() = default;

void FileWriter::Write(std::string_view bytes) {
  // WriteFile takes at most a DWORD's worth at a time and may take less than
  // asked, so the rest is offered again until all is taken or a call fails.
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    // Taking nothing from a non-empty buffer would never end, so it counts as a failure.
    if (!::WriteFile(handle_->file, next, chunk, &written, nullptr) || written == 0) {
      throw StreamWriteError();
    }
    next += written;
    left -= written;
  }
}

void FileWriter::Finish() {
  const HANDLE file = handle_->file;
  handle_->file = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(file)) {
    throw StreamWriteError();
  }
}

}  // namespace document
