#pragma once

// The face a toolkit backend shows the form layer, and the whole of what a
// backend must do. Each public control holds one peer made by the backend's
// factory functions below; a backend supplies every one of them, so a missing
// piece fails to build instead of silently doing nothing. Nothing here names a
// toolkit or an operating-system type.
//
// Rules every backend keeps (the layer's contract tests hold each backend to
// them through its input driver and its widget probe):
// - Text crosses this face as code page 1252 bytes (text/cp1252.h). Controls
//   hold what the person sees; a character outside the code page that is
//   typed, pasted, dropped or composed becomes "?" as it enters, so what a
//   control shows is exactly what the layer reads back. Only text a control
//   would insert is converted: a key pressed with Ctrl or Alt held is a
//   command (copy, select all, an access letter) and goes to the control's
//   own handling untouched. A control character (below 32, and 127) never
//   enters an edit; a memo drops only NUL and keeps the others. Every line
//   break (CR, LF, CR LF, U+0085, U+2028, U+2029) becomes a memo's CR LF and
//   ends what is pasted into an edit. The conversion is text/utf16_boundary.h,
//   written once for every backend.
// - Messages are the exception: what a message box shows (MessageRequest in
//   vcl/dialogs.h) is UTF-8, since it holds file names and the system's
//   descriptions, which may be in any script.
// - Geometry is in pixels at 96 dpi; the backend scales it to the screen.
//   Screen positions count from the top-left corner of the primary screen.
// - Events are reported for what the person does, and only where a rule
//   below says so for what code does. They are delivered synchronously: a
//   change made by code reports before the call that made it returns, and
//   an input event reports before the event loop takes the next one. No
//   event handler's exception ever reaches the backend: the layer runs
//   handlers inside RunHandler.
// - Of two overlapping siblings, the one given its parent later is on top,
//   whatever the order their native windows were made in.
// - Tab visits edits, memos, check boxes and buttons; labels, images,
//   panels and group boxes never take the focus from Tab. An edit reached
//   by Tab or Shift+Tab has its whole text selected.
// - Keys: Alt with a button's or check box's access letter clicks it from
//   anywhere in its window, whichever control has the keyboard; Enter (the
//   main key or the keypad's) clicks the push button that has the focus,
//   and nothing else (there is no default button: Enter on a check box or
//   in an edit clicks nothing). A menu's access letter, and a button's, is
//   also taken by the US letter of its key on a layout without Latin
//   letters (vcl/keyboard_layout.h).
// - A form is focused while it is the active window; the layer finds the
//   window the person is in (TApplication::ActiveForm) and gives the
//   keyboard back after a dialog (TWaitScope) by that.
// - In the caption of a button, a check box or a group box, "&" marks the
//   next character as the access letter and "&&" is an "&"; a label and a
//   form's title show "&" as it is.
// - Escape is left to the focused control: it never closes a form.
// - Fonts: each control shows its own font, or else its parent's as the
//   parent shows it; the backend passes fonts down, the layer only
//   remembers each control's own. A fixed-pitch face that the system lacks
//   is replaced by another fixed-pitch face, never a proportional one. A
//   font's colour is drawn by labels only, from the label's own font; every
//   other control, and a label without a coloured font of its own, draws
//   text in the system's colour.
// - The end of the desktop session goes to the application's events
//   (PeerSessionEnding) with whether the platform lets the program ask.
// - Every backend builds the same way: its folder under vcl/ holds a
//   CMakeLists.txt that adds its sources to the layer's target and, for the
//   tests, makes the input driver of tests/support/input_driver.h and the
//   widget probe of tests/support/widget_probe.h, and declares what it can
//   do in one table (capabilities.cpp, answering
//   tests/support/capabilities.h): a test that needs what the backend lacks
//   skips itself with the backend's reason. Its bench/ folder builds the
//   program of the same windows written on the bare toolkit, which the
//   benchmarks measure the program against. Besides the makers below, a
//   backend implements TDesktop (vcl/dialogs.h): its save dialog never asks
//   before overwriting a file (the program asks, itself).
// - Setters report no event unless their comment says otherwise: of them,
//   only a memo's SetText and Append report (PeerChanged).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_path.h"

namespace vcl {
class TDesktop;
}

namespace vcl::peer {

struct Font {
  std::string name;
  int height = -11;  // negative: character height in pixels at 96 dpi
  bool bold = false;
  // 0xRRGGBB. 0 is not black but "no colour of its own": the control draws
  // its text in the system's colour for that kind of control.
  std::uint32_t color = 0;
};

// Events a peer reports. The form layer implements these and runs the
// person's handlers from them.
class ControlEvents {
 public:
  // A click or Space on a button or check box, Enter on the focused button,
  // Alt with an access letter, a click on a label, a chosen menu item.
  // Never for a state set from code.
  virtual void PeerClicked() {}
  // Every change of a memo's text, by the person or by code (SetText and
  // Append included), after the change has been made. Edits report none.
  virtual void PeerChanged() {}
  // A request to close a window by any means outside the program (title
  // bar, system menu, Alt+F4, the task bar). Returns whether it may close;
  // the backend then neither hides nor destroys anything itself.
  virtual bool PeerCloseRequested() { return true; }
  // For the application: the desktop session is about to end. Returns
  // whether it may. `mayAsk` is whether the platform lets the program put a
  // question to the person now; without that leave the layer answers
  // without showing anything, and unsaved work makes the answer no. A
  // backend refuses the end with the platform's own means (or delays it
  // while the question is up); it never lets the session end over a no.
  virtual bool PeerSessionEnding(bool /*mayAsk*/) { return true; }
  // A menu level is about to open, by the mouse or the keyboard, before it
  // is drawn: what its items show may still change.
  virtual void PeerMenuOpening() {}
  // Files dropped from the desktop on a form that accepts them
  // (Form::SetAcceptFiles), anywhere on it, its controls included: their
  // full names in the order the desktop gives them. A drag that carries
  // anything but local files is refused as it enters and never reported.
  virtual void PeerFilesDropped(const std::vector<text::FilePath>& /*files*/) {}
  // A list box's item was chosen: double-clicked, or Enter pressed while an
  // item is selected. A click or an arrow key only selects and reports
  // nothing; neither does a selection made by code.
  virtual void PeerItemChosen() {}
  // A timer's interval has run out.
  virtual void PeerTimer() {}
  // A sizeable form's client area took a new size (in the layer's units,
  // as SetClientSize takes them), by the person or the system; not for a
  // minimised window, nor for a size set from code.
  virtual void PeerResized(int /*clientWidth*/, int /*clientHeight*/) {}

 protected:
  ~ControlEvents() = default;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual void SetEvents(ControlEvents& events) = 0;
  // The control sits inside parent's client area (nullptr: nowhere yet).
  virtual void SetParent(Control* parent) = 0;
  // Left and top within the parent's client area; for a form, ignored.
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  // For a control: its own flag, as last set (true from the start), whether
  // or not its window is on the screen. For a form: see Form.
  virtual bool Visible() const = 0;
  // The control's own font, which its children without one of their own
  // show too (see the rules above).
  virtual void SetFont(const Font& font) = 0;
  // The pop-up text shown when the pointer rests on the control; show false
  // means the control shows none, whatever the window's setting.
  virtual void SetHint(std::string_view hint, bool show) = 0;
  // The name a screen reader announces for a control whose caption does not
  // say what it is for (an input beside its label, the document area, a
  // panel, a list), on every backend, whether or not a label stands before
  // the control: the platform's accessibility interface answers with it,
  // never with the control's text nor another control's label. Where some
  // readers of the platform name a control by the label before it instead
  // (the classic Win32 controls), the backend also moves a label with this
  // caption there. An input is named by its label's caption
  // (TLabel::SetFocusControl). Sends no event.
  virtual void SetAccessibleName(std::string_view name) = 0;
  // Makes this control its window's focused control. Asked before the
  // window was first shown (or before the control has a window of its own),
  // the request is kept, and the control has the keyboard when the window
  // shows.
  virtual void SetFocus() = 0;
  // Whether this control is its window's focused control: the one that has
  // the keyboard focus, or will have it when its window is next active. A
  // window that was left (minimised, or another program's window made
  // active) gives the keyboard back to that control when it is active again.
  virtual bool Focused() const = 0;
};

// A control that shows a caption: a label, a button, a check box, a group
// box or a form's title bar. Inputs and the memo have text instead, and
// panels and images show none.
class Captioned : public Control {
 public:
  virtual void SetCaption(std::string_view caption) = 0;
  virtual std::string Caption() const = 0;
};

// ---- Editing: the Edit menu's commands, Find and Replace, Go To Line ----

// What the Edit menu does to an input or the memo. Each does what the
// control's own key for it does, so the menu and the key are one path; what
// Undo takes back is the system's control's own affair (see Memo::Append).
class TextEditing {
 public:
  virtual void Undo() = 0;
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  // Goes in as a paste by the keyboard does (see the rules above).
  virtual void PasteFromClipboard() = 0;
  // As Del: the chosen text, or with nothing chosen the character after the
  // caret (a line break whole).
  virtual void DeleteForward() = 0;
  virtual void SelectAll() = 0;
  // What the Edit menu greys as it opens: whether Undo would take anything
  // back, whether any text is chosen, and whether a paste would put any
  // text in (the clipboard holds some).
  virtual bool CanUndo() const = 0;
  virtual bool HasChosenText() const = 0;
  virtual bool CanPaste() const = 0;

 protected:
  ~TextEditing() = default;
};

// A stretch of a memo's text in bytes of the text ReadText gives (a line
// break is two), whatever the backend holds inside.
struct TextRange {
  std::size_t start = 0;
  std::size_t length = 0;
};

// A key shown beside a menu item's caption ("Ctrl+O", "F3", "Del").
struct Shortcut {
  enum class Key { None, CtrlLetter, F3, Delete };
  Key key = Key::None;
  char letter = 0;  // 'A' to 'Z', with CtrlLetter
  // An editing key (Ctrl+Z, X, C, V, A, Del) is shown only: in an input or
  // the memo it does the control's own editing, and on any other control it
  // does what that control does with it, so Del on a check box never
  // deletes in the document behind it. Every other key chooses the item
  // from anywhere in the item's window while the window has the keyboard
  // and waits on no dialog.
  bool shownOnly = false;
};

// What the Find and Replace dialogs ask for. Text is code page text, as an
// input holds it.
struct FindQuery {
  std::string find;
  std::string replace;
  bool matchCase = false;
  bool wholeWord = false;
  bool down = true;
};

enum class FindAction { FindNext, Replace, ReplaceAll };

class FindEvents {
 public:
  // A button of the dialog was pressed (Enter presses Find Next), with what
  // the dialog holds then.
  virtual void PeerFind(FindAction action, const FindQuery& query) = 0;

 protected:
  ~FindEvents() = default;
};

class Form;

// The platform's modeless Find or Replace dialog: it stays up beside its
// owner, which goes on taking the keyboard and commands, until the person
// closes it (its Cancel or close button, or Escape), and the owner is active
// again after. One peer is one kind of dialog; which is fixed when it is
// made. Showing it while it is up brings it forward with the query's text.
class FindDialog {
 public:
  virtual ~FindDialog() = default;
  virtual void SetEvents(FindEvents& events) = 0;
  virtual void Show(Form& owner, const FindQuery& query) = 0;
  virtual void Close() = 0;
  virtual bool Showing() const = 0;
};

// A single-line input. It never holds a line break or a control character,
// whether typed, pasted or set: text set is cut at its first line break and
// loses its control characters, as pasted text does.
class Edit : public Control, public TextEditing {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
};

// A multi-line text area, no word wrap, both scroll bars. Its line break is
// CR LF: Enter (with or without Shift) inserts one, and every pasted or set
// line break (CR, LF, CR LF, U+0085, U+2028, U+2029) becomes one. A NUL
// pasted or set is dropped. Tab moves the focus on.
class Memo : public Control, public TextEditing {
 public:
  // The whole text in order, in pieces of bounded size, so a large document
  // can be written out without a second whole copy.
  virtual void ReadText(const std::function<void(std::string_view)>& sink) const = 0;
  // How many bytes ReadText gives, known without reading the text: a
  // check that needs only the size costs nothing at any size.
  virtual std::size_t Length() const = 0;
  // The first `count` bytes ReadText gives (all of them when fewer), into
  // `into`, whose storage is reused; costs what those bytes cost.
  virtual void ReadHead(std::size_t count, std::string& into) const = 0;
  // How many lines the text has: one more than its line breaks, 1 for an
  // empty text. Known without reading the text, like Length.
  virtual int LineCount() const = 0;
  // A text of at least kSetTextInPieces bytes may be taken in a piece at a
  // time, the event loop running between pieces so the window goes on
  // painting and its timers run; the person's input waits until the text is
  // all in. The layer holds the window waiting meanwhile (TForm::Waiting),
  // so no command runs on a text half set. The change is reported once.
  static constexpr std::size_t kSetTextInPieces = 4 * 1024 * 1024;
  virtual void SetText(std::string_view text) = 0;
  // A text to take the place of the one held, built a piece at a time
  // apart from it: the area may show the staged text as it comes in (the
  // layer keeps it read-only meanwhile, and no change is reported), and
  // DropStaged brings back the text held before with its undo history, its
  // caret and its scrolling, as if nothing had been staged. `expected` is how many bytes are likely
  // to come, to reserve room. Pieces are document text whose CR LF pairs are never cut. ShowStaged
  // puts the staged text in place with the caret at its start, forgets the undo history and reports
  // one change; beginning again drops what was staged before.
  virtual void BeginStaged(std::size_t expected) = 0;
  virtual void AppendStaged(std::string_view piece) = 0;
  virtual void ShowStaged() = 0;
  virtual void DropStaged() = 0;
  // While read-only the person can choose and copy the text but not change
  // it; code still can.
  virtual void SetReadOnly(bool readOnly) = 0;
  // Adds the bytes at the end; costs what the added text costs, whatever the
  // size of the text already held. What is appended cannot be undone, and
  // neither can what was typed before it: the undo history never grows with
  // the document, and Undo never leaves an appended piece half there.
  // Changes the person makes after it are undone as the system's own text
  // control undoes them. SetText also forgets the undo history.
  // The caret and the chosen text keep their place in the text held before;
  // a caret at the very end with nothing chosen stays at the end, after
  // what was appended, so a person following the document along goes on.
  virtual void Append(std::string_view text) = 0;
  virtual bool Empty() const = 0;
  virtual bool EndsWithLineBreak() const = 0;
  // Puts the caret at the start of a line (0 is the first; past the last
  // line means the last), selects nothing and scrolls the line into view
  // with kLinesAround lines before and after it, where the text has them
  // and the area is tall enough. The text does not change, so no change is
  // reported.
  static constexpr int kLinesAround = 3;
  virtual void SetCaretLine(int line) = 0;
  // The line the caret is on, 0 the first.
  virtual int CaretLine() const = 0;

  // The chosen text, or the caret alone as an empty range.
  virtual TextRange Selection() const = 0;
  // Chooses a stretch (clamped to the text; a range that would split a line
  // break takes it whole) and scrolls it into view. No change is reported.
  virtual void Select(TextRange range) = 0;
  // Puts the bytes in place of the chosen text, converted as pasted text
  // is, as one step the person's Undo takes back whole, and chooses nothing
  // after them.
  virtual void ReplaceSelection(std::string_view text) = 0;
};

// A list of single lines of text with at most one selected, and scroll bars
// when they do not fit: an item wider than the list is shown whole by
// scrolling, never cut short. Items are code page text shown as they are:
// "&" is no access-letter mark. Setting the items selects none.
class ListBox : public Control {
 public:
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;
  // The selected item, or -1 for none.
  virtual int ItemIndex() const = 0;
  // Selects an item (-1: none) and scrolls it into view; reports nothing.
  virtual void SetItemIndex(int index) = 0;
};

// A single-shot countdown. Start begins it anew, dropping one already
// running; once the interval has passed without another Start or a Stop,
// PeerTimer is reported once, from the event loop, never from inside Start.
// A timer that is stopped or destroyed reports nothing more.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetEvents(ControlEvents& events) = 0;
  virtual void Start(int milliseconds) = 0;
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
};

// A click or Space toggles the box and then reports PeerClicked.
class CheckBox : public Captioned {
 public:
  virtual bool Checked() const = 0;
  // Sets the state without reporting a click.
  virtual void SetChecked(bool checked) = 0;
};

enum class Bevel { None, Lowered, Raised };

class Panel : public Control {
 public:
  virtual void SetBevels(Bevel outer, Bevel inner) = 0;
};

// Shows the program's own icon, and nothing else: the PNG bytes given are
// that icon's and live as long as the program. A backend may draw the icon
// built into the program instead, and may keep the bytes by reference.
class Image : public Control {
 public:
  virtual void SetPicturePng(std::span<const unsigned char> png) = 0;
};

// Plain text, top-left aligned, that reports clicks.
class Label : public Captioned {
 public:
  virtual void SetHandCursor(bool hand) = 0;
};

struct FrameRect {
  int left = 0, top = 0, width = 0, height = 0;
};

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual void SetEvents(ControlEvents& events) = 0;
  // "&" marks the next character as the access letter; "&&" is an "&".
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void SetSeparator(bool separator) = 0;
  virtual void SetVisible(bool visible) = 0;
  // A disabled item is greyed, and neither its menu nor its key chooses it.
  // Items are enabled when made.
  virtual void SetEnabled(bool enabled) = 0;
  virtual void Add(MenuItem& child) = 0;
  // Shown right of the caption; see Shortcut for when the key chooses it.
  virtual void SetShortcut(const Shortcut& shortcut) = 0;
};

class MenuBar {
 public:
  virtual ~MenuBar() = default;
  virtual void Add(MenuItem& item) = 0;
};

// Every form has a title bar with a close button and a system menu, and a
// fixed size unless it is sizeable; these are what may differ.
struct FormStyle {
  bool minimizeButton = true;
  bool stayOnTop = false;
  // Escape asks to close the window, as its close button does
  // (PeerCloseRequested), whichever of its controls has the keyboard.
  bool closesOnEscape = false;
  // The person may make the window larger by its border (and maximise it),
  // never smaller than the client size last set; PeerResized tells.
  bool sizeable = false;
};

// A top-level window: title bar, a menu bar when it has one, and a client
// area of fixed size that the person cannot resize unless the style says so. Visible() is whether
// the window is shown, minimised or not; Focused() whether it is the active window.
class Form : public Captioned {
 public:
  // The client area, below the menu bar.
  virtual void SetClientSize(int width, int height) = 0;
  // Places the window's outer frame (title bar and border included) with its
  // top-left corner at this screen position, moved the least way onto the
  // work area of the screen it lands on (KeptOnArea in vcl/forms.h). Where
  // the system lets a program see the windows of others, a window that
  // first shows with its corner exactly on that of a window of another copy
  // of the program steps down and right by a title bar's height until it is
  // free, as the system cascades the windows it places itself (Win32 and X
  // both let a program see the others; on X the window manager has the last
  // word). A place set after that is kept exactly.
  virtual void SetPosition(int left, int top) = 0;
  // The outer frame on the screen now, or where it will be when shown. A
  // backend that defers setting a window up until it is needed does so now.
  virtual FrameRect SettleFrame() = 0;
  // The size of the outer frame this window has around a client area of the
  // given size, with its style and menu bar (left and top are 0).
  virtual FrameRect FrameOf(int clientWidth, int clientHeight) const = 0;
  // The part of the screen windows may take (task bars and docks left out)
  // on the screen the window is on, or will be on when shown.
  virtual FrameRect WorkArea() const = 0;
  virtual void SetStyle(const FormStyle& style) = 0;
  virtual void SetIconPng(std::span<const unsigned char> png) = 0;
  virtual void SetMenu(MenuBar& menu) = 0;
  // Tab and Shift+Tab move the keyboard focus through these in order, round.
  // A later chain replaces the earlier one, whether or not the window has
  // been shown.
  virtual void SetTabChain(const std::vector<Control*>& chain) = 0;
  // Whether files dragged from the desktop may be dropped on the window;
  // none may until this is set.
  virtual void SetAcceptFiles(bool accept) = 0;
  // An owned window (owner not nullptr) is a tool window of its owner: it
  // stays above it, has no task bar button of its own and is minimised with
  // it. nullptr makes it a window of its own again; a backend lets go of
  // the owner before the owner goes.
  virtual void SetOwner(Form* owner) = 0;
  // Shows the window; one that is minimised or behind others is restored,
  // raised and activated.
  virtual void Show() = 0;
  // Shows the window above the others of the program without activating
  // it: the active window keeps the keyboard.
  virtual void ShowInactive() = 0;
  virtual void Hide() = 0;
};

// The toolkit for the whole program: made once, before any window.
class Application {
 public:
  virtual ~Application() = default;
  // PeerSessionEnding asks whether the desktop session may end.
  virtual void SetEvents(ControlEvents& events) = 0;
  // Delivers events until Quit.
  virtual void Run() = 0;
  // Ends the Run under way; made while none is, it makes the next Run
  // return at once. Either way the Run after that delivers events again.
  virtual void Quit() = 0;
  // Delivers the events waiting now, then returns.
  virtual void ProcessEvents() = 0;
};

// What the program tells its backend about itself, before any window: its
// title, for what the backend says on its own (that there is no display,
// say); the short name it runs under; and the font of what the toolkit draws
// for it (menus, message boxes, tooltips, file dialogs) and of controls
// whose font names no face. Empty: the system's own.
struct Program {
  std::string title;
  std::string name;
  Font font;
};

// Made by the backend.
std::unique_ptr<Application> MakeApplication(const Program& program);
std::unique_ptr<Form> MakeForm();
std::unique_ptr<Label> MakeLabel();
std::unique_ptr<Edit> MakeEdit();
std::unique_ptr<Memo> MakeMemo();
std::unique_ptr<CheckBox> MakeCheckBox();
std::unique_ptr<Captioned> MakeGroupBox();
std::unique_ptr<Panel> MakePanel();
std::unique_ptr<Captioned> MakeButton();
std::unique_ptr<Image> MakeImage();
std::unique_ptr<MenuBar> MakeMenuBar();
std::unique_ptr<MenuItem> MakeMenuItem();
std::unique_ptr<ListBox> MakeListBox();
std::unique_ptr<Timer> MakeTimer();
// The real save dialog, message boxes and shell.
std::unique_ptr<TDesktop> MakeDesktop();
// The Find dialog, or with replace the Replace dialog.
std::unique_ptr<FindDialog> MakeFindDialog(bool replace);

}  // namespace vcl::peer
