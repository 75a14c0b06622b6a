#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

namespace {

// A file on a disk open for reading; a folder, a pipe or a device is
// refused at once.
HANDLE OpenForReading(const text::FilePath& path, const std::wstring& full) {
  if (path.native().find(L'\0') != std::wstring::npos) {
    std::wstring shown = path.native();
    std::replace(shown.begin(), shown.end(), L'\0', L'?');
    FailToOpen(FullPath(shown), ERROR_INVALID_NAME);
  }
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
  // A pipe or a device (CON, COM1) may keep the window waiting for ever.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    FailToOpen(full, "It is a pipe or a device, not a file");
  }
  return file;
}

}  // namespace

FileStart ReadFileStart(const text::FilePath& path, std::size_t limit) {
  const std::wstring full = FullPath(path.native());
  const HANDLE file = OpenForReading(path, full);
  const ClosedAtEnd closer(file);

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

struct FileReader::Handle {
  ClosedAtEnd file;
  std::wstring full;
};

FileReader::FileReader(const text::FilePath& path, std::uint64_t maxSize)
    : path_(path), maxSize_(maxSize) {
  std::wstring full = FullPath(path.native());
  const HANDLE file = OpenForReading(path, full);
  handle_.reset(new Handle{ClosedAtEnd(file), std::move(full)});
  LARGE_INTEGER size{};
  size_ = ::GetFileSizeEx(file, &size) && size.QuadPart > 0 ? std::uint64_t(size.QuadPart) : 0;
  if (size_ > maxSize_) {
    FailToOpen(handle_->full, TooLargeToOpen(size_, maxSize_));
  }
}

FileReader::~FileReader() = default;

std::size_t FileReader::Read(char* into, std::size_t room) {
  const DWORD chunk = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
  DWORD got = 0;
  if (!::ReadFile(handle_->file.file, into, chunk, &got, nullptr)) {
    FailToOpen(handle_->full, ::GetLastError());
  }
  read_ += got;
  if (read_ > maxSize_) {
    FailToOpen(handle_->full, TooLargeToOpen(read_, maxSize_));
  }
  return got;
}

std::string ShownPath(const text::FilePath& path) {
  std::wstring shown = path.native();
  std::replace(shown.begin(), shown.end(), L'\0', L'?');
  return WideToUtf8(FullPath(shown));
}

std::optional<FileStamp> StampOf(const text::FilePath& path) {
  if (path.native().find(L'\0') != std::wstring::npos) {
    return std::nullopt;
  }
  // Opened with every sharing mode, so a file another program holds open is
  // still looked at; nothing is read.
  const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  const ClosedAtEnd closer(file);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) {
    return std::nullopt;
  }
  return FileStamp{info.dwVolumeSerialNumber,
                   (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                   (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                   std::int64_t((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                info.ftLastWriteTime.dwLowDateTime)};
}

namespace {

std::function<int(std::uint64_t)>& WriteFault() {
  static std::function<int(std::uint64_t)> fault;
  return fault;
}

// A console's close, a log-off or a shutdown arrives on a thread of its own
// and ends the process when the handlers return. While a file is written
// the handler waits for the writer to finish or roll back, so what is on
// disk is whole. (The window's WM_ENDSESSION is a message: it waits for the
// save anyway, as the window's thread runs it.) The lock is held by the
// window's thread for the length of a write, and once the handler has it, it
// keeps it: the process is ending, and no save may start.
SRWLOCK& WritingLock() {
  static SRWLOCK lock = SRWLOCK_INIT;
  return lock;
}

BOOL WINAPI WaitForTheWriter(DWORD) {
  ::AcquireSRWLockExclusive(&WritingLock());
  return FALSE;
}

class EndRequestsHeld {
 public:
  EndRequestsHeld() {
    [[maybe_unused]] static const bool installed = ::SetConsoleCtrlHandler(WaitForTheWriter, TRUE);
    ::AcquireSRWLockShared(&WritingLock());
  }
  ~EndRequestsHeld() { ::ReleaseSRWLockShared(&WritingLock()); }
  EndRequestsHeld(const EndRequestsHeld&) = delete;
  EndRequestsHeld& operator=(const EndRequestsHeld&) = delete;
};

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A name no other save picks, in the folder of the file it will replace,
// hidden while it exists.
HANDLE CreateReplacement(const std::wstring& full, std::wstring& name) {
  static LONG counter = 0;
  const std::wstring folder = FolderOf(full);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const unsigned long long mixed =
        (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64() ^
        (static_cast<unsigned long long>(::InterlockedIncrement(&counter)) * 0x9E3779B9u);
    const std::string suffix = text::HexDigits(mixed, 16);
    name = folder + L".trellisk-" + std::wstring(suffix.begin(), suffix.end()) + L".tmp";
    if (name.size() >= MAX_PATH) {
      return INVALID_HANDLE_VALUE;
    }
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
      return file;
    }
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

void SetWriteFaultForTesting(std::function<int(std::uint64_t)> fault) {
  WriteFault() = std::move(fault);
}

// Declared first, the held requests go last, once the file is closed and a
// new file that never took the old one's place is gone.
struct FileWriter::Handle {
  EndRequestsHeld held;
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring target;  // the full path
  // The new file while it is not yet in place; empty when writing in place.
  std::wstring replacement;
  bool replacesExisting = false;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;  // what the file keeps once in place
  std::uint64_t written = 0;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
    }
    if (!replacement.empty()) {
      ::DeleteFileW(replacement.c_str());
    }
  }
  [[noreturn]] void Fail(DWORD error) const {
    ThrowStreamWriteError(WideToUtf8(target), SystemDescription(error));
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
  handle_->target = full;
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

  // Opened, not created afresh: an existing file keeps its attributes, so a
  // hidden or system file can be saved over (creating it anew would be
  // refused unless its attributes were repeated) and stays what it was, as
  // the same file does on Linux. Nothing is cut yet.
  handle_->file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_->file == INVALID_HANDLE_VALUE) {
    FailToCreate(full, ::GetLastError());
  }
  const bool created = ::GetLastError() != ERROR_ALREADY_EXISTS;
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

  // A file with one name that is no link is replaced whole; the empty file
  // just made to try the name stands in for the old one.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && info.nNumberOfLinks <= 1) {
    const HANDLE made = CreateReplacement(full, handle_->replacement);
    if (made != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_->file);
      handle_->file = made;
      handle_->replacesExisting = !created;
      if (!created) {
        constexpr DWORD kSettable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if ((info.dwFileAttributes & kSettable) != 0) {
          handle_->attributes = info.dwFileAttributes & kSettable;
        }
      }
      if (created) {
        // Nothing was there: the name stays free until the text is whole.
        ::DeleteFileW(path.c_str());
      }
      return;
    }
    handle_->replacement.clear();
  }
  if (!::SetEndOfFile(handle_->file)) {
    FailToCreate(full, ::GetLastError());
  }
}

FileWriter::~FileWriter() = default;

bool FileWriter::ReplacesWhole() const {
  return !handle_->replacement.empty();
}

void FileWriter::Write(std::string_view bytes) {
  // WriteFile takes at most a DWORD's worth at a time and may take less than
  // asked, so the rest is offered again until all is taken or a call fails.
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    if (WriteFault()) {
      if (const int injected = WriteFault()(handle_->written); injected != 0) {
        handle_->Fail(DWORD(injected));
      }
    }
    const DWORD chunk = static_cast<DWORD>(std::min(left, kMostInOneWrite));
    DWORD written = 0;
    if (!::WriteFile(handle_->file, next, chunk, &written, nullptr)) {
      handle_->Fail(::GetLastError());
    }
    // Taking nothing from a non-empty buffer would never end, so it counts
    // as a failure; a disk that does so is full.
    if (written == 0) {
      handle_->Fail(ERROR_DISK_FULL);
    }
    next += written;
    left -= written;
    handle_->written += written;
  }
}

void FileWriter::Finish() {
  // The handle is released even when closing fails, so it is not retried. A
  // new file is flushed to the disk before it takes the old one's place, so
  // a power cut leaves one or the other whole.
  const HANDLE file = handle_->file;
  handle_->file = INVALID_HANDLE_VALUE;
  const bool whole = !handle_->replacement.empty();
  if (whole && !::FlushFileBuffers(file)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    handle_->Fail(error);
  }
  if (!::CloseHandle(file)) {
    handle_->Fail(::GetLastError());
  }
  if (!whole) {
    return;
  }
  const std::wstring& target = handle_->target;
  const std::wstring& replacement = handle_->replacement;
  // The replacement takes the old file's attributes (set here too, as not
  // every system's ReplaceFileW carries them over), its security (the access
  // list, so nobody gains or loses access), its named streams and its
  // creation time with its place; the new file's own hidden mark goes.
  ::SetFileAttributesW(replacement.c_str(), handle_->attributes);
  if (handle_->replacesExisting) {
    if (!::ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr)) {
      handle_->Fail(::GetLastError());
    }
  } else {
    if (!::MoveFileExW(replacement.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      handle_->Fail(::GetLastError());
    }
  }
  handle_->replacement.clear();
}

bool PathExists(const text::FilePath& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const text::FilePath& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool SamePath(const text::FilePath& a, const text::FilePath& b) {
  const std::wstring first = FullPath(a.native());
  const std::wstring second = FullPath(b.native());
  return ::CompareStringOrdinal(first.data(), int(first.size()), second.data(), int(second.size()),
                                TRUE) == CSTR_EQUAL;
}

text::FilePath AbsolutePath(const text::FilePath& path) {
  return text::FilePath(FullPath(path.native()));
}

std::string PathForMessage(const text::FilePath& path) {
  return WideToUtf8(FullPath(path.native()));
}

}  // namespace document
