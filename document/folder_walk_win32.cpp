/*
 * Lists folders and opens disk files for reads at any offset through the Windows API. System
 * errors are turned into trimmed UTF-8 sentences for the caller's error string. An opened file
 * becomes an object that owns its handle and keeps the size seen at opening.
 */
#include <windows.h>

#include "document/file_io.h"
#include "document/folder_walk.h"
#include "text/utf8.h"

namespace document {
namespace {

std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The system allocates the buffer only on success, so there is nothing to free here.
  if (length == 0) {
    return "system error " + std::to_string(error);
  }
  const std::string reason =
      text::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
  LocalFree(text);
  return std::string(TrimSystemDescription(reason));
}

class Win32File : public arena::RandomAccess {
 public:
  Win32File(HANDLE handle, std::uint64_t size) : handle_(handle), size_(size) {}
  ~Win32File() override { CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  std::uint64_t Size() const override { return size_; }

  std::string Read(std::uint64_t offset, std::size_t length) override {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    while (got < length) {
      // On a handle opened without FILE_FLAG_OVERLAPPED this only supplies the position, and the
      // read still waits for its data. The offset is split in two: 0x180000000 becomes Offset
      // 0x80000000 and OffsetHigh 1.
      OVERLAPPED at{};
      const std::uint64_t where = offset + got;
      at.Offset = static_cast<DWORD>(where);
      at.OffsetHigh = static_cast<DWORD>(where >> 32);
      DWORD n = 0;
      // ReadFile counts in a DWORD, which a size_t may overflow, so a request for 3 GiB takes at
      // least three rounds.
      const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(length - got, 1u << 30));
      // Reading at the end of the file with a position given fails instead of returning zero
      // bytes; either way, what was read so far is returned.
      if (!ReadFile(handle_, bytes.data() + got, piece, &n, &at) || n == 0) {
        break;
      }
      got += n;
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  HANDLE handle_;
  std::uint64_t size_;
};

}  // namespace

bool ListFolder(const text::FilePath& folder, std::vector<FolderEntry>& entries,
                std::string& error) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = folder.native() + L"\\*";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    error = Reason(GetLastError());
    return false;
  }
  // FindFirstFileW has already filled in the first entry, so it is handled before the next is
  // asked for.
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") {
      entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

bool IsFolder(const text::FilePath& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // The invalid value has all bits set, the directory bit among them, so it must be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<arena::RandomAccess> OpenRandomAccess(const text::FilePath& path,
                                                      std::string& error) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = Reason(GetLastError());
    return nullptr;
  }
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
    error = "it is not a regular file";
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<Win32File>(handle, static_cast<std::uint64_t>(size.QuadPart));
}

}  // namespace document
