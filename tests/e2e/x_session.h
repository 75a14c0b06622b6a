#pragma once

// A private X display for one test process: a virtual screen of its own and,
// for programs that leave their frames to the desktop, a real window manager
// on it, so title bars, their close button and Alt+F4 behave as on a desktop.
// Other displays on the machine are never touched.
//
// Its keyboard has keys for a few letters beyond ASCII (é ü ß € ж) besides
// the usual US layout, as a person's European keyboard would. Without them
// the typing tool would have to change the keyboard map for each such letter
// while the program runs, and the program can lose input around that change.

#include <filesystem>
#include <memory>
#include <string>

#include "process.h"

namespace e2e {

// Whether the display gets a window manager. Programs under Wine draw their
// own title bars and frames and place their windows themselves, as on
// Windows, so they are tested on a bare screen.
enum class WindowManager { kOpenbox, kNone };

class XSession {
 public:
  // Starts the screen and the window manager; `scratch` receives their logs
  // and the window manager's private home.
  explicit XSession(const std::filesystem::path& scratch,
                    WindowManager manager = WindowManager::kOpenbox);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // As in DISPLAY, e.g. ":123".
  const std::string& Display() const { return display_; }
  // This process's environment pointed at the private display, for X tools.
  Environment ToolEnvironment() const;

 private:
  bool TryDisplay(int number, const std::filesystem::path& scratch);
  void AddKeysBeyondAscii() const;
  void StartWindowManager(const std::filesystem::path& scratch);

  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
};

}  // namespace e2e
