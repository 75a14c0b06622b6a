#include <windows.h>

#include <string>

#include "document/console.h"

// The C runtime's own splitting of the wide command line, by the rules every
// Windows program follows for quotes and backslashes. The runtime exports it
// but the headers do not declare it.
extern "C" {
struct TrelliskStartupInfo {
  int newMode;
};
int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards,
                   TrelliskStartupInfo* startupInfo);
}

namespace document {
namespace {

HANDLE standardOutput = nullptr;
HANDLE standardError = nullptr;

// A handle the program was given that leads to a file or a pipe: the output
// was redirected, and goes there.
bool IsRedirected(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  const DWORD type = ::GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void WriteTo(HANDLE handle, std::string_view utf8) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || utf8.empty()) {
    return;
  }
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 whatever its code page.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle, next, left, &written, nullptr) || written == 0) {
        return;
      }
      next += written;
      left -= written;
    }
    return;
  }
  while (!utf8.empty()) {
    const DWORD chunk = utf8.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(utf8.size());
    DWORD written = 0;
    if (!::WriteFile(handle, utf8.data(), chunk, &written, nullptr) || written == 0) {
      return;
    }
    utf8.remove_prefix(written);
  }
}

}  // namespace

std::vector<text::FilePath> ProgramArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  TrelliskStartupInfo startup{0};
  std::vector<text::FilePath> result;
  if (__wgetmainargs(&count, &arguments, &environment, 0, &startup) != 0 || arguments == nullptr) {
    return result;
  }
  for (int i = 1; i < count; ++i) {
    result.emplace_back(arguments[i]);
  }
  return result;
}

// A window program gets no console. Output redirected to a file or a pipe
// arrives as standard handles and is used as it is; otherwise the program
// joins the console of the one that started it, if there is one.
void ConnectToStartingConsole() {
  standardOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  standardError = ::GetStdHandle(STD_ERROR_HANDLE);
  if (IsRedirected(standardOutput) && IsRedirected(standardError)) {
    return;
  }
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) {
    return;
  }
  const HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (!IsRedirected(standardOutput)) {
    standardOutput = console;
  }
  if (!IsRedirected(standardError)) {
    standardError = console;
  }
}

void WriteStandardOutput(std::string_view utf8) {
  WriteTo(standardOutput, utf8);
}

void WriteStandardError(std::string_view utf8) {
  WriteTo(standardError, utf8);
}

}  // namespace document
