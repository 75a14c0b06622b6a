#pragma once

// What a person can do on a display and what they can see there: find a
// window by its title, move the mouse and click, press keys and type, take a
// screenshot and read the text in it. Every action goes through the X server
// as real input, so the program cannot tell it from a person.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace e2e {

using WindowId = unsigned long;

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int CenterX() const { return x + width / 2; }
  int CenterY() const { return y + height / 2; }
  bool operator==(const Rect&) const = default;
};

// How much the window manager's frame adds on each side of a window: nothing
// when no window manager framed it, as when the program draws its own frame.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

class Desktop {
 public:
  explicit Desktop(Environment toolEnv) : env_(std::move(toolEnv)) {}

  // Mapped windows whose title matches the regular expression, oldest first.
  std::vector<WindowId> FindVisible(const std::string& titlePattern) const;
  // The one mapped window with that title other than `besides`, once there.
  WindowId WaitForWindow(const std::string& titlePattern, WindowId besides = 0) const;
  bool IsVisible(WindowId window) const;
  // Until the window is unmapped or destroyed.
  void WaitUntilGone(WindowId window, const std::string& what) const;
  std::string Title(WindowId window) const;
  // The window with the keyboard: the one the window manager made active, or
  // on a screen without one, the window that holds the input focus.
  std::optional<WindowId> ActiveWindow() const;
  // Until the window has the keyboard.
  void WaitUntilActive(WindowId window, const std::string& what) const;
  // Whether Wine, with no window manager, drew the window's title bar as
  // the active one's.
  bool CaptionDrawnActive(WindowId window) const;

  // The window's own area, in screen coordinates, without the frame.
  Rect Area(WindowId window) const;
  // The area once it has stopped moving: a window manager may still be
  // putting a window back in place after it was mapped.
  Rect SettledArea(WindowId window) const;
  FrameExtents Extents(WindowId window) const;
  // The window with its frame: title bar and borders.
  Rect Frame(WindowId window) const;

  // Moves the window's outer frame there, as a person dragging its title bar.
  void MoveWindow(WindowId window, int x, int y) const;
  // Clicks the minimise button the window manager draws in the title bar.
  void Minimise(WindowId window) const;

  void Click(int x, int y) const;
  void DoubleClick(int x, int y) const;
  // Parks the pointer in a corner, so no hover effect or tooltip is on screen.
  void MovePointerAway() const;
  // Keys as xdotool names them, e.g. "alt+f", "Return", "ctrl+a"; several
  // separated by blanks are pressed one after the other.
  void Key(const std::string& keys) const;
  // Switches the keyboard to one layout, e.g. "ru", as a person's desktop
  // settings do.
  void SetKeyboardLayout(const std::string& layout) const;
  // Text as typed on the keyboard, one character after the other.
  void Type(const std::string& text) const;

  // Saves that part of the screen as a PNG.
  void Screenshot(const Rect& area, const std::filesystem::path& png) const;
  // Reads the text shown in that part of the screen, line by line.
  std::vector<std::string> ReadText(const Rect& area, const std::filesystem::path& scratch) const;
  // How many colours that part of the screen shows: a window that has not been
  // drawn yet is a single flat colour.
  int ColourCount(const Rect& area, const std::filesystem::path& scratch) const;

  const Environment& ToolEnvironment() const { return env_; }

 private:
  std::string Xdotool(const std::vector<std::string>& args) const;

  Environment env_;
};

// Whether text read from the screen holds `expected`, allowing the reader
// one character misread in it (an l taken for a k, an O for a 0): how well
// a name is read depends on where the box happens to break its line.
bool ReadsAs(std::string_view read, std::string_view expected);

}  // namespace e2e
