#include <windows.h>

#include <string>

#include "text/failure.h"
#include "ui/console.h"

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

namespace ui {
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

// The system's description of an error, in UTF-8.
std::string SystemDescription(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string description;
  if (length > 0 && text != nullptr) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                           nullptr, nullptr);
    description.resize(static_cast<std::size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), description.data(), size,
                          nullptr, nullptr);
    ::LocalFree(text);
  }
  const std::size_t last = description.find_last_not_of(" \r\n.");
  description.resize(last == std::string::npos ? 0 : last + 1);
  return description.empty() ? "Error " + std::to_string(error) : description;
}

std::string WriteTo(HANDLE handle, std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return SystemDescription(ERROR_INVALID_HANDLE);
  }
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 whatever its code page, so nothing is converted
    // twice and every script shows.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle, next, left, &written, nullptr)) {
        return SystemDescription(::GetLastError());
      }
      if (written == 0) {
        return SystemDescription(ERROR_WRITE_FAULT);
      }
      next += written;
      left -= written;
    }
    return {};
  }
  // A file or a pipe gets the UTF-8 bytes.
  while (!utf8.empty()) {
    const DWORD chunk = utf8.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(utf8.size());
    DWORD written = 0;
    if (!::WriteFile(handle, utf8.data(), chunk, &written, nullptr)) {
      return SystemDescription(::GetLastError());
    }
    if (written == 0) {
      return SystemDescription(ERROR_WRITE_FAULT);
    }
    utf8.remove_prefix(written);
  }
  return {};
}

}  // namespace

std::vector<text::FilePath> ProgramArguments(int /*argc*/, char** /*argv*/, bool expandWildcards) {
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  TrelliskStartupInfo startup{0};
  std::vector<text::FilePath> result;
  if (__wgetmainargs(&count, &arguments, &environment, expandWildcards ? 1 : 0, &startup) != 0 ||
      arguments == nullptr) {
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

std::string WriteStandardOutput(std::string_view utf8) {
  return WriteTo(standardOutput, utf8);
}

std::string WriteStandardError(std::string_view utf8) {
  return WriteTo(standardError, utf8);
}

document::FileStart ReadStandardInputStart(std::size_t limit) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  return ReadKeepingStart(limit, [input](char* into, std::size_t room) {
    DWORD got = 0;
    if (!::ReadFile(input, into, static_cast<DWORD>(room), &got, nullptr)) {
      const DWORD error = ::GetLastError();
      // A pipe whose writer has finished ends this way.
      if (error == ERROR_BROKEN_PIPE) {
        return std::size_t{0};
      }
      throw text::Failure("Cannot read standard input. " + SystemDescription(error));
    }
    return static_cast<std::size_t>(got);
  });
}

}  // namespace ui
