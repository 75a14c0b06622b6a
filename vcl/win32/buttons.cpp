// Push buttons and check boxes: BUTTON windows that report a click.

#include <windows.h>

#include <memory>

#include "vcl/win32/control.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

// A click, Space, or Enter through the form's default-button answer.
template <typename Base>
class Win32ButtonLike : public Win32Captioned<Base> {
 public:
  using Win32Captioned<Base>::Win32Captioned;
  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && this->HasEvents()) {
      this->Events().PeerClicked();
      result = 0;
      return true;
    }
    return false;
  }
};

class Win32Button final : public Win32ButtonLike<peer::Captioned> {
 public:
  Win32Button() : Win32ButtonLike({L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, true}) {}
};

class Win32CheckBox final : public Win32ButtonLike<peer::CheckBox> {
 public:
  Win32CheckBox() : Win32ButtonLike({L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, true}) {}
  bool Checked() const override {
    return hwnd_ != nullptr ? SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
  }
  void SetChecked(bool checked) override {
    checked_ = checked;
    if (hwnd_ != nullptr) {
      SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }

 protected:
  void Created() override {
    if (checked_) {
      SendMessageW(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
    }
  }

 private:
  // Until the window exists; the window keeps it after that.
  bool checked_ = false;
};

}  // namespace

std::unique_ptr<peer::Captioned> NewButton() {
  return std::make_unique<Win32Button>();
}

std::unique_ptr<peer::CheckBox> NewCheckBox() {
  return std::make_unique<Win32CheckBox>();
}

}  // namespace vcl::win32
