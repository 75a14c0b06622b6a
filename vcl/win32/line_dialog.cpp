// Go To Line: the system has no dialog for it, so this one is a dialog
// template made in memory and run by the system's own modal loop, which
// gives it Enter, Escape and Tab as every dialog has them.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vcl/win32/win32.h"

namespace vcl::win32 {
namespace {

constexpr int kNumberId = 100;

// A dialog template: words, with each item starting on a double word.
class Template {
 public:
  void Align() {
    if (words_.size() % 2 != 0) {
      words_.push_back(0);
    }
  }
  void Word(std::uint16_t word) { words_.push_back(word); }
  void Long(std::uint32_t value) {
    Word(std::uint16_t(value & 0xFFFF));
    Word(std::uint16_t(value >> 16));
  }
  void Text(std::wstring_view text) {
    for (const wchar_t unit : text) {
      Word(std::uint16_t(unit));
    }
    Word(0);
  }
  // One control: x, y, width and height in dialog units, its class by atom.
  void Item(DWORD style, short x, short y, short cx, short cy, int id, std::uint16_t atom,
            std::wstring_view text) {
    Align();
    Long(style | WS_CHILD | WS_VISIBLE);
    Long(0);
    for (const short value : {x, y, cx, cy}) {
      Word(std::uint16_t(value));
    }
    Word(std::uint16_t(id));
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<std::uint16_t> words_;
};

// Centred on the window that asked, as the Find and Replace dialogs open
// over it, and kept on the work area when that window is near an edge. One
// without an owner stays where DS_CENTER put it.
void PlaceOverOwner(HWND dialog) {
  const HWND owner = GetWindow(dialog, GW_OWNER);
  RECT over{}, frame{};
  if (owner == nullptr || !GetWindowRect(owner, &over) || !GetWindowRect(dialog, &frame)) {
    return;
  }
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  frame.left = over.left + (over.right - over.left - width) / 2;
  frame.top = over.top + (over.bottom - over.top - height) / 2;
  frame = KeptOnWorkArea({frame.left, frame.top, frame.left + width, frame.top + height});
  SetWindowPos(dialog, nullptr, frame.left, frame.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK LineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceOverOwner(dialog);
      SetDlgItemInt(dialog, kNumberId, UINT(lParam), FALSE);
      SendDlgItemMessageW(dialog, kNumberId, EM_SETSEL, 0, -1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        BOOL read = FALSE;
        const UINT line = GetDlgItemInt(dialog, kNumberId, &read, FALSE);
        if (read == FALSE || line == 0) {
          // No line 0, and nothing typed is no line: the dialog stays.
          MessageBeep(MB_OK);
          SetFocus(GetDlgItem(dialog, kNumberId));
          return TRUE;
        }
        // A number past any line is the last line, as far as int reaches.
        EndDialog(dialog, INT_PTR(std::min<UINT>(line, INT_MAX)));
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<int> RunLineDialog(HWND owner, int line) {
  Template dialog;
  dialog.Long(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  dialog.Long(0);
  dialog.Word(4);  // items
  dialog.Word(0);  // x
  dialog.Word(0);  // y
  dialog.Word(180);
  dialog.Word(54);
  dialog.Word(0);  // no menu
  dialog.Word(0);  // the dialog class
  dialog.Text(L"Go To Line");
  dialog.Word(8);
  dialog.Text(L"MS Shell Dlg");
  dialog.Item(SS_LEFT, 7, 7, 166, 8, -1, 0x0082, L"&Line number:");
  dialog.Item(WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 7, 18, 166, 12, kNumberId,
              0x0081, L"");
  dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 69, 35, 50, 14, IDOK, 0x0080, L"OK");
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 123, 35, 50, 14, IDCANCEL, 0x0080, L"Cancel");
  const INT_PTR chosen =
      DialogBoxIndirectParamW(Instance(), dialog.Get(), owner, LineDialogProc, LPARAM(line));
  if (chosen <= 0) {
    return std::nullopt;
  }
  return int(chosen);
}

}  // namespace vcl::win32
