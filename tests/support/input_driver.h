#pragma once

// Input as a person gives it, for tests that run the form layer on a real
// backend. Each backend implements these once (vcl/<backend>/test_input.cpp),
// through its own input path: real mouse and key events, the real clipboard.
// Tests written against this file hold every backend to the same behaviour.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace testing_support {

enum class Key {
  Return,
  KeypadEnter,
  Tab,
  Space,
  Left,
  Right,
  Home,
  End,
  Escape,
  Backspace,
  Delete,
  F3
};

struct Modifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// Sets the process up for the backend before the application starts (for
// example, no display needed). Every test program's main calls it first.
void PrepareBackend();

// A left click in the middle of the control.
void Click(const vcl::TControl& control);
// A left click at a point of the control, in its own 96-dpi pixels.
void ClickAt(const vcl::TControl& control, int x, int y);
// Two left clicks there within the double-click time.
void DoubleClickAt(const vcl::TControl& control, int x, int y);
void PressKey(const vcl::TControl& control, Key key, Modifiers modifiers = {});
// The key that produces `text` on the person's keyboard layout, pressed with
// `modifiers` held: Ctrl with a letter of a layout outside the code page, say.
void PressTextKey(const vcl::TControl& control, std::u16string_view text, Modifiers modifiers = {});
// Keys pressed one after another, each as PressTextKey presses it: the first
// into the control, each later one wherever the keyboard is by then, a menu
// the keys before it opened included.
struct TextKey {
  std::u16string_view text;
  Modifiers modifiers;
};
void PressTextKeys(const vcl::TControl& control, std::initializer_list<TextKey> keys);
// One key press per character (a surrogate pair is one), into the control
// after giving it the focus.
void Type(const vcl::TControl& control, std::u16string_view text);
// One key press per character into whichever control of the window has the
// keyboard focus, with the window brought to the front first.
void TypeIntoWindow(const vcl::TForm& form, std::u16string_view text);
// Puts text on the clipboard and pastes it into the control with the
// platform's paste key.
void Paste(const vcl::TControl& control, std::u16string_view text);
// Puts text on the clipboard, as another program's copy does; empty text
// leaves it with nothing to paste.
void SetClipboardText(std::u16string_view text);
std::u16string ClipboardText();
// The menu at `index` of the window's menu bar opened, as a click on its
// title opens it, and closed again unchosen.
void OpenMenu(const vcl::TForm& form, int index);
// What the control shows, with every line break as CR LF.
std::u16string Shown(const vcl::TControl& control);
// Answers the next save dialog the program shows, as a person does once it
// is up: the name typed into its file name field, then Enter. Called before
// the dialog is asked for; the answer waits for it.
void AnswerSaveDialog(std::u16string_view name);
// The close button of the window's title bar.
void RequestClose(const vcl::TForm& form);
// The window's border dragged until its client area is this large (in the
// layer's units), as the window manager resizes it.
void DragBorderTo(const vcl::TForm& form, int clientWidth, int clientHeight);
// Files dragged from the desktop and dropped in the middle of the control.
// No desktop is there to drag from, so this delivers what the desktop's
// drag and drop delivers at the end of a drag, to the window the desktop
// would pick for that spot. Returns whether the window took the files.
bool DropFiles(const vcl::TControl& control, const std::vector<std::filesystem::path>& files);
// The window's minimise button, and its restoring from the task bar.
void Minimize(const vcl::TForm& form);
void Restore(const vcl::TForm& form);
// Another program's window made active over ours, as a click on it does;
// Activate brings ours back the same way, by a click on its title bar.
void ActivateAnotherProgram();
void Activate(const vcl::TForm& form);
// A drag of addresses rather than file names ("file:///tmp/a.arena",
// "https://example.org/a.arena"), dropped in the middle of the control, as a
// web browser gives them. Returns whether the window took them.
bool DropAddresses(const vcl::TControl& control, const std::vector<std::string>& addresses);
// The desktop session is ending, put to the program as the platform puts it;
// `mayAsk` false is an end during which the program may ask the person
// nothing (a session manager that allows no interaction, a forced end).
// Returns whether the program let the session end.
bool RequestEndSession(bool mayAsk);

}  // namespace testing_support
