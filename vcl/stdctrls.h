#pragma once

// The standard controls: labels, inputs, the multi-line text area, check
// boxes, group boxes, push buttons and list boxes.

#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  using TControl::Caption;
  using TControl::SetCaption;
  TNotifyEvent OnClick;
  void SetHandCursor(bool hand) { PeerAs<peer::Label>().SetHandCursor(hand); }
  // The control this label names: its caption becomes that control's name
  // for screen readers.
  void SetFocusControl(TWinControl* control);
  TWinControl* FocusControl() const { return focusControl_; }

 protected:
  void PeerClicked() override;

 private:
  TWinControl* focusControl_ = nullptr;
};

// What an input and the memo share: the Edit menu's commands, each doing
// what the control's own key for it does.
class TCustomEdit : public TWinControl {
 public:
  void Undo() { Editing().Undo(); }
  void CutToClipboard() { Editing().CutToClipboard(); }
  void CopyToClipboard() { Editing().CopyToClipboard(); }
  void PasteFromClipboard() { Editing().PasteFromClipboard(); }
  // The chosen text, or the character after the caret, as Del.
  void DeleteForward() { Editing().DeleteForward(); }
  void SelectAll() { Editing().SelectAll(); }
  bool CanUndo() const { return Editing().CanUndo(); }
  bool HasChosenText() const { return Editing().HasChosenText(); }
  // The clipboard holds text to paste.
  bool CanPaste() const { return Editing().CanPaste(); }

 protected:
  using TWinControl::TWinControl;
  virtual peer::TextEditing& Editing() const = 0;
};

// A single-line input. It takes any text of any length; line breaks and
// characters outside the code page never get in.
class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner);
  std::string Text() const { return PeerAs<peer::Edit>().Text(); }
  void SetText(std::string_view text) { PeerAs<peer::Edit>().SetText(text); }

 protected:
  peer::TextEditing& Editing() const override { return PeerAs<peer::Edit>(); }
};

// A multi-line text area holding CR LF text. It reports every change of its
// text, by the person or by code, through OnChange; Modified is a plain flag
// that only code sets.
class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* AOwner);

  std::string Text() const;
  // The text in pieces, for writing a large document without one big copy.
  void ReadText(const std::function<void(std::string_view)>& sink) const {
    PeerAs<peer::Memo>().ReadText(sink);
  }
  std::size_t Length() const { return PeerAs<peer::Memo>().Length(); }
  void ReadHead(std::size_t count, std::string& into) const {
    PeerAs<peer::Memo>().ReadHead(count, into);
  }
  int LineCount() const { return PeerAs<peer::Memo>().LineCount(); }
  // A large text may keep the window painting while it goes in; the window
  // runs no command meanwhile, as while a dialog of ours is up.
  void SetText(std::string_view text);
  // A text built apart, a piece at a time, while the one shown stays as it
  // is; shown whole in its place (OnChange runs once), or dropped.
  void BeginStagedText(std::size_t expected) { PeerAs<peer::Memo>().BeginStaged(expected); }
  void AppendStagedText(std::string_view piece) { PeerAs<peer::Memo>().AppendStaged(piece); }
  void ShowStagedText() { PeerAs<peer::Memo>().ShowStaged(); }
  void DropStagedText() { PeerAs<peer::Memo>().DropStaged(); }
  void SetReadOnly(bool readOnly) { PeerAs<peer::Memo>().SetReadOnly(readOnly); }
  // Adds the bytes at the end as they are.
  void AppendText(std::string_view text) { PeerAs<peer::Memo>().Append(text); }
  void Clear() { PeerAs<peer::Memo>().SetText({}); }
  bool Empty() const { return PeerAs<peer::Memo>().Empty(); }
  bool EndsWithLineBreak() const { return PeerAs<peer::Memo>().EndsWithLineBreak(); }
  // The caret at the start of a line (0 the first, clamped to the last),
  // scrolled into view. The text is untouched, so OnChange does not run.
  void SetCaretLine(int line) { PeerAs<peer::Memo>().SetCaretLine(line); }
  int CaretLine() const { return PeerAs<peer::Memo>().CaretLine(); }

  // The chosen text in bytes of Text(); an empty range is the caret.
  peer::TextRange Selection() const { return PeerAs<peer::Memo>().Selection(); }
  // Chooses the stretch and scrolls it into view; OnChange does not run.
  void Select(peer::TextRange range) { PeerAs<peer::Memo>().Select(range); }
  // Replaces the chosen text as one step that Undo takes back whole.
  void ReplaceSelection(std::string_view text) { PeerAs<peer::Memo>().ReplaceSelection(text); }

  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  TNotifyEvent OnChange;

 protected:
  void PeerChanged() override;
  peer::TextEditing& Editing() const override { return PeerAs<peer::Memo>(); }

 private:
  bool modified_ = false;
};

// Setting Checked from code runs the click handler when the state changes,
// just as a click by the person does; that is how one box can drive others.
class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  using TControl::Caption;
  using TControl::SetCaption;
  bool Checked() const { return PeerAs<peer::CheckBox>().Checked(); }
  void SetChecked(bool checked);
  TNotifyEvent OnClick;

 protected:
  void PeerClicked() override;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner);
  using TControl::Caption;
  using TControl::SetCaption;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);
  using TControl::Caption;
  using TControl::SetCaption;
  // Does what a click by the person does.
  void Click();
  TNotifyEvent OnClick;

 protected:
  void PeerClicked() override;
};

// Lines of code page text, one of them selectable. A click or an arrow key
// selects; a double click, or Enter on the selected item, chooses it and
// runs OnItemChosen.
class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* AOwner);
  // Replaces every item; none is selected afterwards.
  void SetItems(const std::vector<std::string>& items) { PeerAs<peer::ListBox>().SetItems(items); }
  int Count() const { return PeerAs<peer::ListBox>().Count(); }
  std::string Item(int index) const { return PeerAs<peer::ListBox>().Item(index); }
  // -1 when none is selected.
  int ItemIndex() const { return PeerAs<peer::ListBox>().ItemIndex(); }
  void SetItemIndex(int index) { PeerAs<peer::ListBox>().SetItemIndex(index); }
  TNotifyEvent OnItemChosen;

 protected:
  void PeerItemChosen() override;
};

}  // namespace vcl
