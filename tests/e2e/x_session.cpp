#include "x_session.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "polling.h"

// Xlib last: its macros (None, Status, Bool) would clash with names above.
#include <X11/Xlib.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Numbers far above the ones people and other tests usually take; each test
// process starts at its own place in the range so parallel runs rarely meet.
constexpr int kFirstDisplay = 140;
constexpr int kDisplayRange = 400;

bool Taken(int number) {
  const std::string n = std::to_string(number);
  return fs::exists("/tmp/.X11-unix/X" + n) || fs::exists("/tmp/.X" + n + "-lock");
}

// The process id written in a display's lock file, or -1.
long LockOwner(int number) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long pid = -1;
  lock >> pid;
  return pid;
}

}  // namespace

XSession::XSession(const fs::path& scratch, WindowManager manager) {
  fs::create_directories(scratch);
  const int start = int(::getpid() % kDisplayRange);
  for (int i = 0; i < kDisplayRange; ++i) {
    const int number = kFirstDisplay + (start + i) % kDisplayRange;
    if (!Taken(number) && TryDisplay(number, scratch)) {
      // The first key sent through the test input device switches the
      // server's keyboard over to that device, and the window manager and
      // the program then reload their keymaps, dropping a key that arrives
      // meanwhile (Alt+F4, say). One harmless key now gets that over with.
      RunOrThrow({"xdotool", "key", "shift"}, ToolEnvironment());
      AddKeysBeyondAscii();
      if (manager == WindowManager::kOpenbox) {
        StartWindowManager(scratch);
      }
      return;
    }
  }
  throw std::runtime_error("no free X display number between " + std::to_string(kFirstDisplay) +
                           " and " + std::to_string(kFirstDisplay + kDisplayRange - 1));
}

XSession::~XSession() {
  // The window manager first, so it does not report a lost display.
  windowManager_.reset();
  server_.reset();
}

Environment XSession::ToolEnvironment() const {
  Environment env = InheritedEnvironment();
  env["DISPLAY"] = display_;
  return env;
}

bool XSession::TryDisplay(int number, const fs::path& scratch) {
  const std::string display = ":" + std::to_string(number);
  auto server = std::make_unique<ChildProcess>(ChildProcess::Options{
      .argv = {"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
      .env = InheritedEnvironment(),
      .cwd = scratch,
      .log = scratch / ("xvfb" + display.substr(1) + ".log"),
  });
  Environment env = InheritedEnvironment();
  env["DISPLAY"] = display;
  // Another process may have taken the number since we looked: then our
  // server gives up, or the lock names someone else, and we try the next one.
  const bool ours = PollFor([&] {
    return !server->Running() ||
           (LockOwner(number) == server->Id() && Run({"xdpyinfo"}, env, 10s).ok());
  });
  if (!ours || !server->Running()) {
    return false;
  }
  display_ = display;
  server_ = std::move(server);
  return true;
}

void XSession::AddKeysBeyondAscii() const {
  constexpr const char* kExtraKeys[] = {"eacute", "udiaeresis", "ssharp", "EuroSign",
                                        "Cyrillic_zhe"};
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) {
    throw std::runtime_error("cannot open display " + display_);
  }
  int first = 0;
  int last = 0;
  XDisplayKeycodes(x, &first, &last);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(x, KeyCode(first), last - first + 1, &perCode);
  // Free key codes, the ones with no symbol at all, get one letter each,
  // the same with and without Shift.
  std::size_t next = 0;
  for (int code = last; code >= first && next < std::size(kExtraKeys); --code) {
    const KeySym* symbols = map + (code - first) * perCode;
    if (std::all_of(symbols, symbols + perCode, [](KeySym s) { return s == NoSymbol; })) {
      std::vector<KeySym> row(std::size_t(perCode), NoSymbol);
      row[0] = row[1] = XStringToKeysym(kExtraKeys[next++]);
      XChangeKeyboardMapping(x, code, perCode, row.data(), 1);
    }
  }
  XFree(map);
  XSync(x, False);
  XCloseDisplay(x);
  if (next < std::size(kExtraKeys)) {
    throw std::runtime_error("not enough free key codes on " + display_);
  }
}

void XSession::StartWindowManager(const fs::path& scratch) {
  // Only the system's own openbox settings apply, never those of whoever
  // runs the tests.
  const fs::path home = scratch / "wm-home";
  fs::create_directories(home / ".config");
  windowManager_ = std::make_unique<ChildProcess>(ChildProcess::Options{
      .argv = {"openbox"},
      .env = {{"PATH", Variable("PATH")},
              {"DISPLAY", display_},
              {"HOME", home.string()},
              {"XDG_CONFIG_HOME", (home / ".config").string()},
              {"XDG_CACHE_HOME", (home / ".cache").string()},
              {"XDG_DATA_HOME", (home / ".local/share").string()},
              {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
              {"LANG", "C.UTF-8"}},
      .cwd = home,
      .log = scratch / "openbox.log",
  });
  // Openbox announces itself on the root window a moment before it handles
  // new windows: a window mapped in between stays unmapped and unframed for
  // good. So we wait until it has framed a window of ours, mapping a fresh
  // one now and then in case it missed the first.
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) {
    throw std::runtime_error("cannot open display " + display_);
  }
  const ::Window root = DefaultRootWindow(x);
  const auto framed = [&](::Window probe) {
    ::Window rootOfProbe = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(x, probe, &rootOfProbe, &parent, &children, &count);
    if (children != nullptr) {
      XFree(children);
    }
    return parent != root;
  };
  const bool managed = PollFor(
      [&] {
        if (!windowManager_->Running()) {
          throw std::runtime_error("openbox ended at start: " + windowManager_->Log());
        }
        const ::Window probe = XCreateSimpleWindow(x, root, 0, 0, 16, 16, 0, 0, 0);
        XMapWindow(x, probe);
        XSync(x, False);
        const bool done = PollFor([&] { return framed(probe); }, 1s);
        XDestroyWindow(x, probe);
        XSync(x, False);
        return done;
      },
      kPatience);
  XCloseDisplay(x);
  if (!managed) {
    throw std::runtime_error("openbox did not manage windows on " + display_ + ": " +
                             windowManager_->Log());
  }
}

}  // namespace e2e
