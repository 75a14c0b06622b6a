// The list of items to choose one from, on a LISTBOX window.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "vcl/win32/control.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

// A LISTBOX. Its items are kept here until its window exists, as a hidden
// window's controls are only made when it is first shown.
class Win32ListBox final : public Win32Control<peer::ListBox> {
 public:
  Win32ListBox()
      : Win32Control({L"LISTBOX",
                      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, true}) {}

  void SetItems(const std::vector<std::string>& items) override {
    items_ = items;
    selected_ = -1;
    if (hwnd_ != nullptr) {
      Fill();
    }
  }
  int Count() const override {
    return hwnd_ != nullptr ? int(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)) : int(items_.size());
  }
  std::string Item(int index) const override {
    if (index < 0 || index >= Count()) {
      return {};
    }
    if (hwnd_ == nullptr) {
      return items_[std::size_t(index)];
    }
    const LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, WPARAM(index), 0);
    std::wstring text(std::size_t(std::max<LRESULT>(length, 0)) + 1, L'\0');
    const LRESULT got =
        SendMessageW(hwnd_, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(std::max<LRESULT>(got, 0)));
    return Narrow(text);
  }
  int ItemIndex() const override {
    return hwnd_ != nullptr ? int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)) : selected_;
  }
  void SetItemIndex(int index) override {
    selected_ = index >= 0 && index < Count() ? index : -1;
    if (hwnd_ != nullptr) {
      // LB_SETCURSEL also scrolls the item into view.
      SendMessageW(hwnd_, LB_SETCURSEL, WPARAM(selected_), 0);
    }
  }

  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_GETDLGCODE: {
        // Enter is the list's own, not the dialog's default button.
        result = CallSystem(message, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
          result |= DLGC_WANTMESSAGE;
        }
        return true;
      }
      case WM_KEYDOWN:
        if (wParam != VK_RETURN) {
          return false;
        }
        if (ItemIndex() >= 0 && HasEvents()) {
          Events().PeerItemChosen();
        }
        result = 0;
        return true;
      case WM_CHAR:
        // The Enter that chose an item is no letter to search the items for.
        if (wParam == L'\r') {
          result = 0;
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
      if (ItemIndex() >= 0 && HasEvents()) {
        Events().PeerItemChosen();
      }
      result = 0;
      return true;
    }
    return false;
  }

 protected:
  void Created() override { Fill(); }
  // The horizontal scroll bar follows the widest item in the font, and at
  // the scale, the list now has.
  void ApplyFont() override {
    Win32Control::ApplyFont();
    if (hwnd_ != nullptr) {
      FitWidth();
    }
  }

 private:
  void Fill() {
    // One repaint for the whole list rather than one per item.
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items_) {
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    if (selected_ >= 0) {
      SendMessageW(hwnd_, LB_SETCURSEL, WPARAM(selected_), 0);
    }
    FitWidth();
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
    // The window holds them from now on.
    items_.clear();
    items_.shrink_to_fit();
  }

  // A LISTBOX scrolls sideways only as far as it is told.
  void FitWidth() {
    const HDC dc = GetDC(hwnd_);
    const HGDIOBJ before =
        SelectObject(dc, appliedFont_ != nullptr ? static_cast<HGDIOBJ>(appliedFont_)
                                                 : GetStockObject(DEFAULT_GUI_FONT));
    LONG widest = 0;
    const int count = int(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
    std::wstring text;
    for (int i = 0; i < count; ++i) {
      text.resize(
          std::size_t(std::max<LRESULT>(SendMessageW(hwnd_, LB_GETTEXTLEN, WPARAM(i), 0), 0)) + 1);
      const LRESULT length =
          SendMessageW(hwnd_, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
      SIZE size{};
      if (length > 0 && GetTextExtentPoint32W(dc, text.c_str(), int(length), &size)) {
        widest = std::max(widest, size.cx);
      }
    }
    SelectObject(dc, before);
    ReleaseDC(hwnd_, dc);
    // Room for the margin the list leaves before and after the text.
    const int margin = Scale(6, DpiOf(hwnd_));
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, WPARAM(widest > 0 ? widest + margin : 0), 0);
  }

  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace

std::unique_ptr<peer::ListBox> NewListBox() {
  return std::make_unique<Win32ListBox>();
}

}  // namespace vcl::win32
