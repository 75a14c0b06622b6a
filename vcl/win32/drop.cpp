// Files dropped on a window from the desktop: the window takes them once it
// has the extended style that says so, and the shell hands them over in one
// WM_DROPFILES message, whose handle its own functions read and free.

#include <windows.h>
// The system headers below need <windows.h> first.
#include <shellapi.h>

#include <string>

#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

void Win32Form::SetAcceptFiles(bool accept) {
  // What the shell's DragAcceptFiles does, without loading the shell at
  // start-up for it.
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                    accept ? style | WS_EX_ACCEPTFILES : style & ~LONG_PTR(WS_EX_ACCEPTFILES));
}

std::vector<text::FilePath> TakeDroppedFiles(WPARAM drop) {
  const auto handle = reinterpret_cast<HDROP>(drop);
  using QueryFn = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
  using FinishFn = void(WINAPI*)(HDROP);
  static const auto query = SystemFunction<QueryFn>(L"shell32.dll", "DragQueryFileW");
  static const auto finish = SystemFunction<FinishFn>(L"shell32.dll", "DragFinish");
  std::vector<text::FilePath> files;
  if (query == nullptr || finish == nullptr) {
    return files;
  }
  const UINT count = query(handle, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(query(handle, i, nullptr, 0), L'\0');
    // The length excludes the terminating NUL, which the copy writes.
    name.resize(query(handle, i, name.data(), UINT(name.size() + 1)));
    if (!name.empty()) {
      files.emplace_back(std::move(name));
    }
  }
  finish(handle);
  return files;
}

}  // namespace vcl::win32
