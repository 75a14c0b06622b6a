// The system's DLLs, loaded from the system folder when first needed, and
// the trace of what a window procedure had to drop.

#include <windows.h>

#include <exception>
#include <string>

#include "vcl/win32/win32.h"

namespace vcl::win32 {

HMODULE SystemLibrary(const wchar_t* dll) {
  if (const HMODULE loaded = GetModuleHandleW(dll)) {
    return loaded;
  }
  // By its full name, so no DLL of that name beside a document is loaded.
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), UINT(path.size()));
  if (length == 0 || length >= path.size()) {
    return nullptr;
  }
  path.resize(length);
  path += L'\\';
  path += dll;
  return LoadLibraryW(path.c_str());
}

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

void TraceDroppedException(std::exception_ptr dropped) noexcept {
  const char* what = "an exception of unknown type";
  try {
    std::rethrow_exception(dropped);
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  OutputDebugStringA("An error was dropped in a window procedure: ");
  OutputDebugStringA(what);
  OutputDebugStringA("\n");
}

}  // namespace vcl::win32
