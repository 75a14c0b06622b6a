#pragma once

// What the real desktop needs beyond single system calls: message boxes that
// stay on the screen, and the folders the save dialog's start depends on.

#include <windows.h>
// Needs <windows.h> first.
#include <commdlg.h>

#include <optional>
#include <string>

#include "text/file_path.h"

namespace vcl::win32 {

// MessageBoxW for `owner` (nullptr: none), centred on the work area of the
// owner's monitor, its text broken where a run without blanks would make the
// box wider than that work area.
int ShowCentredMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                          UINT flags);

std::optional<text::FilePath> CurrentFolder();
// Whether a file can be made there: tried, with a file that goes at once.
bool CanMakeFileIn(const text::FilePath& folder);
// The person's Documents folder; nothing when the system names none.
std::optional<text::FilePath> PersonalDocuments();

// The system's file dialog and the call that tells why it failed. A test
// puts its own in, as no real dialog can be made to fail on demand.
struct FileDialogCalls {
  BOOL(WINAPI* show)(LPOPENFILENAMEW) = nullptr;
  DWORD(WINAPI* lastError)() = nullptr;
};
// nullptr: the system's own again.
void ReplaceFileDialogCalls(const FileDialogCalls* calls);

}  // namespace vcl::win32
