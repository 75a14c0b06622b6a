// The single-line input and the document area on EDIT windows, with the
// filter of what is typed and the reader of what is pasted, so that only
// code page text goes in.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf16_boundary.h"
#include "vcl/win32/control.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

// What the person types becomes code page text as it enters: a character the
// code page lacks becomes '?', a surrogate pair one '?'. Control characters
// (Ctrl+A, C, V, X, Z and the editing keys) go to the EDIT untouched. A
// printable character that comes with Ctrl or Alt alone held (a letter of
// another script's layout, say) belongs to a command, not to the text, and
// goes in nowhere.
class TypedText {
 public:
  // True when the character was dealt with here and must not reach the EDIT.
  bool Filter(HWND edit, WPARAM wParam) {
    const auto unit = wchar_t(wParam);
    const bool lowAfterHigh = pendingHigh_ && unit >= 0xDC00 && unit <= 0xDFFF;
    pendingHigh_ = unit >= 0xD800 && unit <= 0xDBFF;
    if (lowAfterHigh) {
      return true;  // its '?' went in with the high half
    }
    if (unit == 0x01) {
      // Ctrl+A selects everything, as on current systems; not every EDIT
      // (older ones, Wine's) does it by itself.
      SendMessageW(edit, EM_SETSEL, 0, -1);
      return true;
    }
    if (unit == 0x7F) {
      return true;  // Ctrl+Backspace on some systems: a key, never text
    }
    if (unit < 0x20) {
      return false;
    }
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (control != alt) {
      return true;  // AltGr (both held) types text; either alone is a command
    }
    if (text::IsRepresentable(char16_t(unit))) {
      return false;
    }
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"?"));
    return true;
  }

 private:
  bool pendingHigh_ = false;
};

// The clipboard's text, or nothing when it holds none or cannot be opened.
std::optional<std::wstring> ClipboardUnicode(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
    return std::nullopt;
  }
  std::wstring text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
      text.assign(units, std::find(units, units + limit, L'\0'));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// What EDIT and the multi-line EDIT share: typing, pasting and IME results
// all pass through here.
template <typename Base>
class Win32TextControl : public Win32Control<Base> {
 public:
  // A multi-line EDIT sends Tab and Escape to the window it was made in as
  // dialog commands; the parking window passes Tab on and ignores Escape,
  // which would otherwise close the form.
  explicit Win32TextControl(DWORD style)
      : Win32Control<Base>(
            {L"EDIT", style | WS_TABSTOP, WS_EX_CLIENTEDGE, true, (style & ES_MULTILINE) != 0}) {}

  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_CHAR:
        if (typed_.Filter(this->hwnd_, wParam)) {
          result = 0;
          return true;
        }
        return false;
      case WM_UNICHAR: {
        if (wParam == UNICODE_NOCHAR) {
          result = TRUE;
          return true;
        }
        std::wstring text = wParam > 0xFFFF ? std::wstring(L"?") : std::wstring(1, wchar_t(wParam));
        Prepare(text);
        SendMessageW(this->hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        result = FALSE;
        return true;
      }
      case WM_IME_COMPOSITION:
      case WM_IME_CHAR:
        // The default handling turns a composed result into WM_CHAR messages,
        // which the filter above sees.
        result = DefWindowProcW(this->hwnd_, message, wParam, lParam);
        return true;
      case WM_PASTE: {
        std::optional<std::wstring> pasted = ClipboardUnicode(this->hwnd_);
        result = 0;
        if (!pasted) {
          return true;
        }
        std::wstring& text = *pasted;
        Prepare(text);
        SendMessageW(this->hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return true;
      }
      default:
        return HandleMore(message, wParam, lParam, result);
    }
  }

  // The messages the control's own keys send, so the menu and the key are
  // one path (a paste goes through WM_PASTE above).
  void Undo() override { SendMessageW(this->EnsureWindow(), EM_UNDO, 0, 0); }
  void CutToClipboard() override { SendMessageW(this->EnsureWindow(), WM_CUT, 0, 0); }
  void CopyToClipboard() override { SendMessageW(this->EnsureWindow(), WM_COPY, 0, 0); }
  void PasteFromClipboard() override { SendMessageW(this->EnsureWindow(), WM_PASTE, 0, 0); }
  // The control's own Del, which deletes a line break whole.
  void DeleteForward() override {
    SendMessageW(this->EnsureWindow(), WM_KEYDOWN, VK_DELETE, 0);
    SendMessageW(this->EnsureWindow(), WM_KEYUP, VK_DELETE, LPARAM(0xC0000000));
  }
  void SelectAll() override { SendMessageW(this->EnsureWindow(), EM_SETSEL, 0, -1); }
  // A control without its window yet has nothing typed and nothing chosen.
  bool CanUndo() const override {
    return this->hwnd_ != nullptr && SendMessageW(this->hwnd_, EM_CANUNDO, 0, 0) != 0;
  }
  bool HasChosenText() const override {
    DWORD start = 0, end = 0;
    if (this->hwnd_ != nullptr) {
      SendMessageW(this->hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    }
    return end > start;
  }
  bool CanPaste() const override {
    const std::optional<std::wstring> text = ClipboardUnicode(this->hwnd_);
    return text.has_value() && !text->empty();
  }

 protected:
  // No limit beyond the system's own maximum.
  void Created() override { SendMessageW(this->hwnd_, EM_SETLIMITTEXT, 0, 0); }
  // Shapes text for this control before it goes in.
  virtual void Prepare(std::wstring& text) const = 0;
  virtual bool HandleMore(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

 private:
  TypedText typed_;
};

class Win32Edit final : public Win32TextControl<peer::Edit> {
 public:
  Win32Edit() : Win32TextControl(ES_AUTOHSCROLL | ES_LEFT) {}
  std::string Text() const override { return Narrow(WindowText()); }
  void SetText(std::string_view text) override {
    std::wstring wide = Wide(text);
    Prepare(wide);
    SetWindowTextW(EnsureWindow(), wide.c_str());
  }

 protected:
  void Prepare(std::wstring& text) const override { CleanForInput(text); }
};

class Win32Memo final : public Win32TextControl<peer::Memo> {
  // A position past any text, which the EDIT takes as its end.
  static constexpr int kPastTheEnd = 0x7FFFFFFF;

 public:
  Win32Memo()
      // The chosen text shows while the Find dialog has the keyboard.
      : Win32TextControl(ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                         ES_NOHIDESEL | WS_HSCROLL | WS_VSCROLL) {}
  ~Win32Memo() override { DropStaged(); }
  Win32Memo(const Win32Memo&) = delete;
  Win32Memo& operator=(const Win32Memo&) = delete;

  void ReadText(const std::function<void(std::string_view)>& sink) const override {
    const std::size_t length = std::size_t(Units());
    if (length == 0) {
      return;
    }
    // The EDIT's own buffer, read in place: no second copy of the document.
    const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(hwnd_, EM_GETHANDLE, 0, 0));
    if (const auto* units =
            buffer != nullptr ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr) {
      NarrowInPieces(std::wstring_view(units, length), sink);
      LocalUnlock(buffer);
      return;
    }
    NarrowInPieces(WindowText(), sink);
  }

  // The EDIT holds each line break as the two units CR LF, as the text has them.
  std::size_t Length() const override { return std::size_t(Units()); }
  // The area never wraps, so its lines are the text's.
  int LineCount() const override {
    return hwnd_ != nullptr ? std::max(1, int(SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0))) : 1;
  }
  void ReadHead(std::size_t count, std::string& into) const override {
    into.clear();
    const std::size_t length = std::min(count, std::size_t(Units()));
    if (length == 0) {
      return;
    }
    const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(hwnd_, EM_GETHANDLE, 0, 0));
    const auto append = [&](std::string_view piece) { into += piece; };
    if (const auto* units =
            buffer != nullptr ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr) {
      NarrowInPieces(std::wstring_view(units, length), append);
      LocalUnlock(buffer);
    } else {
      NarrowInPieces(std::wstring_view(WindowText()).substr(0, length), append);
    }
    into.resize(std::min(into.size(), count));
  }

  // A multi-line EDIT reports no change for WM_SETTEXT; the person's edits
  // and EM_REPLACESEL it does. Changes made here report once, by hand.
  void SetText(std::string_view text) override {
    {
      Quiet quiet(*this);
      SetWindowTextW(EnsureWindow(), WideDocument(text).c_str());
    }
    Changed();
  }

  // The staged text is built in memory the EDIT takes as its own buffer
  // (EM_SETHANDLE), so showing it copies nothing; the control then measures
  // its lines once, in that one call.
  void BeginStaged(std::size_t expected) override {
    DropStaged();
    stagedCapacity_ = expected + expected / 16 + 1;  // units, with the ending NUL
    // Zeroed: a file with no text at all still hands the control an ending NUL.
    staged_ = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, stagedCapacity_ * sizeof(wchar_t));
    if (staged_ == nullptr) {
      throw std::bad_alloc();
    }
    stagedUnits_ = 0;
  }
  void AppendStaged(std::string_view piece) override {
    if (staged_ == nullptr) {
      return;
    }
    const std::wstring wide = WideDocument(piece);
    const std::size_t needed = stagedUnits_ + wide.size() + 1;
    if (needed > stagedCapacity_) {
      const std::size_t capacity = std::max(stagedCapacity_ * 2, needed);
      const HLOCAL grown = LocalReAlloc(staged_, capacity * sizeof(wchar_t), LMEM_MOVEABLE);
      if (grown == nullptr) {
        throw std::bad_alloc();
      }
      staged_ = grown;
      stagedCapacity_ = capacity;
    }
    auto* units = static_cast<wchar_t*>(LocalLock(staged_));
    if (units == nullptr) {
      throw std::bad_alloc();
    }
    std::copy(wide.begin(), wide.end(), units + stagedUnits_);
    stagedUnits_ += wide.size();
    units[stagedUnits_] = L'\0';
    LocalUnlock(staged_);
  }
  void ShowStaged() override {
    if (staged_ == nullptr) {
      return;
    }
    {
      Quiet quiet(*this);
      const HWND hwnd = EnsureWindow();
      // Some EDITs lay out a handed buffer only when it holds text, so an
      // empty one would keep the old text's lines and paint them from memory
      // past its end: the old text goes first.
      if (stagedUnits_ == 0) {
        SetWindowTextW(hwnd, L"");
      }
      // The buffer the control had is ours to free once it has the new one.
      const auto old = reinterpret_cast<HLOCAL>(SendMessageW(hwnd, EM_GETHANDLE, 0, 0));
      SendMessageW(hwnd, EM_SETHANDLE, reinterpret_cast<WPARAM>(staged_), 0);
      staged_ = nullptr;
      if (old != nullptr) {
        LocalFree(old);
      }
      SendMessageW(hwnd, EM_SETSEL, 0, 0);
      SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    }
    Changed();
  }
  void DropStaged() override {
    if (staged_ != nullptr) {
      LocalFree(staged_);
      staged_ = nullptr;
    }
  }
  void SetReadOnly(bool readOnly) override {
    SendMessageW(EnsureWindow(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  }

  // One selection of the end and one replace, whatever the text holds: the
  // control measures and repaints only what was added. Not undoable, so the
  // undo history does not grow with the document; the person's selection
  // is put back.
  void Append(std::string_view text) override {
    {
      Quiet quiet(*this);
      const HWND hwnd = EnsureWindow();
      DWORD start = 0, end = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      SendMessageW(hwnd, EM_SETSEL, kPastTheEnd, kPastTheEnd);
      // The end the control has just put the caret at, without asking for
      // the length, which walks the whole text.
      DWORD length = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&length), 0);
      // Not undoable: the undo buffer would otherwise grow with the document.
      SendMessageW(hwnd, EM_REPLACESEL, FALSE,
                   reinterpret_cast<LPARAM>(WideDocument(text).c_str()));
      // A bare caret at the end stays after what was appended.
      if (start != end || end != length) {
        SendMessageW(hwnd, EM_SETSEL, start, end);
      }
    }
    Changed();
  }

  bool Empty() const override { return Units() == 0; }

  // The last two units, read in the control's own buffer: asking the control
  // for its lines would walk all of them.
  bool EndsWithLineBreak() const override {
    const std::size_t length = std::size_t(Units());
    if (hwnd_ == nullptr || length < 2) {
      return false;
    }
    const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(hwnd_, EM_GETHANDLE, 0, 0));
    const auto* units =
        buffer != nullptr ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr;
    if (units == nullptr) {
      return WindowText().ends_with(L"\r\n");
    }
    const bool ends = units[length - 2] == L'\r' && units[length - 1] == L'\n';
    LocalUnlock(buffer);
    return ends;
  }

  void SetCaretLine(int line) override {
    const HWND edit = EnsureWindow();
    const LRESULT lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    const WPARAM target = WPARAM(std::clamp<LRESULT>(line, 0, std::max<LRESULT>(lines - 1, 0)));
    const LRESULT at = std::max<LRESULT>(SendMessageW(edit, EM_LINEINDEX, target, 0), 0);
    SendMessageW(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
    // The lines around it into view too: the first shown line goes back
    // when the line is too near the top, and forward when too near the
    // bottom of what shows.
    const LRESULT first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT shown = ShownLines(edit);
    const LRESULT around = std::min<LRESULT>(peer::Memo::kLinesAround, (shown - 1) / 2);
    LRESULT wanted = first;
    if (LRESULT(target) - around < first) {
      wanted = LRESULT(target) - around;
    } else if (LRESULT(target) + around >= first + shown) {
      wanted = LRESULT(target) + around - shown + 1;
    }
    wanted = std::clamp<LRESULT>(wanted, 0, std::max<LRESULT>(lines - 1, 0));
    SendMessageW(edit, EM_LINESCROLL, 0, wanted - first);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  }

  peer::TextRange Selection() const override {
    if (hwnd_ == nullptr) {
      return {};
    }
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end - start};
  }

  // The control's text is CR LF in UTF-16, one unit a byte: offsets are ours.
  void Select(peer::TextRange range) override {
    const HWND edit = EnsureWindow();
    const auto length = std::size_t(Length());
    std::size_t start = std::min(range.start, length);
    std::size_t end = std::min(range.start + range.length, length);
    const auto between = [&](std::size_t at) {
      wchar_t pair[2] = {};
      return at > 0 && at < length && Units(at - 1, pair) && pair[0] == L'\r' && pair[1] == L'\n';
    };
    if (between(start)) {
      --start;
    }
    if (between(end)) {
      ++end;
    }
    SendMessageW(edit, EM_SETSEL, WPARAM(start), LPARAM(end));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  }

  // EN_CHANGE reports the change; EM_REPLACESEL with TRUE is one undo step.
  void ReplaceSelection(std::string_view text) override {
    std::wstring wide = WideDocument(text);
    Prepare(wide);
    SendMessageW(EnsureWindow(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
  }

  int CaretLine() const override {
    if (hwnd_ == nullptr) {
      return 0;
    }
    DWORD start = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return int(SendMessageW(hwnd_, EM_LINEFROMCHAR, start, 0));
  }

  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
      if (quiet_ == 0) {
        Changed();
      }
      result = 0;
      return true;
    }
    return false;
  }

 protected:
  void Prepare(std::wstring& text) const override { CleanForDocument(text); }

  // Tab moves the focus on instead of going into the text.
  bool HandleMore(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message != WM_GETDLGCODE) {
      return false;
    }
    result = CallSystem(message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    }
    result &= ~DLGC_WANTTAB;
    return true;
  }

 private:
  // How many whole lines the area shows.
  static LRESULT ShownLines(HWND edit) {
    RECT area{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const HDC dc = GetDC(edit);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const LONG lineHeight = std::max<LONG>(1, metrics.tmHeight);
    return std::max<LRESULT>(1, (area.bottom - area.top) / lineHeight);
  }
  // Two units of the control's own buffer from `at`.
  bool Units(std::size_t at, wchar_t (&pair)[2]) const {
    const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(hwnd_, EM_GETHANDLE, 0, 0));
    const auto* units =
        buffer != nullptr ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr;
    if (units == nullptr) {
      return false;
    }
    pair[0] = units[at];
    pair[1] = units[at + 1];
    LocalUnlock(buffer);
    return true;
  }
  // A memo without a window yet holds nothing.
  int Units() const { return hwnd_ != nullptr ? GetWindowTextLengthW(hwnd_) : 0; }
  struct Quiet {
    explicit Quiet(Win32Memo& memo) : memo(memo) { ++memo.quiet_; }
    ~Quiet() { --memo.quiet_; }
    Win32Memo& memo;
  };
  void Changed() {
    if (HasEvents()) {
      Events().PeerChanged();
    }
  }
  int quiet_ = 0;
  HLOCAL staged_ = nullptr;
  std::size_t stagedUnits_ = 0;
  std::size_t stagedCapacity_ = 0;
};

}  // namespace

std::unique_ptr<peer::Edit> NewEdit() {
  return std::make_unique<Win32Edit>();
}

std::unique_ptr<peer::Memo> NewMemo() {
  return std::make_unique<Win32Memo>();
}

}  // namespace vcl::win32
