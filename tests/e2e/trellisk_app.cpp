#include "trellisk_app.h"

#include <sys/stat.h>

#include <unistd.h>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "polling.h"

namespace e2e {

namespace fs = std::filesystem;

namespace layout {
namespace {

// Check boxes sit in rows 16 pixels apart; their square is 13 pixels wide at
// their left edge.
constexpr int kRowStep = 16;
constexpr int kBoxHeight = 17;
constexpr Rect kGameTypesGroup{304, 8, 105, 121};
constexpr Rect kBotsGroup{8, 128, 401, 201};
constexpr Rect kBotsPanel{8, 160, 385, 33};

Rect Inside(const Rect& parent, const Rect& child) {
  return {parent.x + child.x, parent.y + child.y, child.width, child.height};
}

}  // namespace

Rect GameTypeBox(GameType type) {
  return Inside(kGameTypesGroup, {8, 16 + kRowStep * int(type), 89, kBoxHeight});
}

Rect BotBox(std::string_view caption) {
  const auto found = std::find(kBots.begin(), kBots.end(), caption);
  if (found == kBots.end()) {
    throw std::invalid_argument("no bot called " + std::string(caption));
  }
  const int index = int(found - kBots.begin());
  const bool dark = index < kDarkSideBots;
  // Each side fills columns of four, top to bottom, then left to right.
  const int n = dark ? index : index - kDarkSideBots;
  const int top = (dark ? 16 : 88) + kRowStep * (n % 4);
  return Inside(kBotsGroup, {8 + 96 * (n / 4), top, 97, kBoxHeight});
}

Rect NoBotsBox() {
  return Inside(kBotsGroup, Inside(kBotsPanel, {312, 8, 65, kBoxHeight}));
}
Rect AllDarkSideBox() {
  return Inside(kBotsGroup, Inside(kBotsPanel, {8, 8, 105, kBoxHeight}));
}
Rect AllLightSideBox() {
  return Inside(kBotsGroup, Inside(kBotsPanel, {96, 8, 105, kBoxHeight}));
}

}  // namespace layout

namespace {

struct CloseNames {
  const char* description;
  const char* testName;
};

CloseNames NamesOf(CloseBy way) {
  switch (way) {
    case CloseBy::kExitCommand:
      return {"File > Exit", "ExitCommand"};
    case CloseBy::kTitleBarButton:
      return {"the title bar's close button", "TitleBarButton"};
    case CloseBy::kAltF4:
      return {"Alt+F4", "AltF4"};
    case CloseBy::kSystemMenu:
      return {"Close in the system menu", "SystemMenu"};
  }
  return {"?", "Unknown"};
}

}  // namespace

const char* Describe(CloseBy way) {
  return NamesOf(way).description;
}

const char* TestName(CloseBy way) {
  return NamesOf(way).testName;
}

std::string WindowsPath(const fs::path& path) {
  std::string name = "Z:" + fs::absolute(path).string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

Launch LinuxProgram(const fs::path& binary) {
  return {Platform::kLinux, {binary.string()}, {}};
}

Trellisk::Trellisk(const XSession& session, const Desktop& desktop, const Launch& launch,
                   const Folders& folders)
    : desktop_(desktop), platform_(launch.platform), scratch_(folders.scratch) {
  const fs::path home = Home(folders);
  const fs::path runtime = folders.scratch / "runtime";
  fs::create_directories(home / ".config");
  fs::create_directories(runtime);
  fs::create_directories(folders.work);
  // The toolkit refuses a runtime folder that others may read.
  ::chmod(runtime.c_str(), 0700);
  std::vector<std::string> argv = launch.argv;
  if (folders.readOnlyWork) {
    ::chmod(folders.work.c_str(), 0555);
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      for (const fs::path& ours : {folders.scratch.parent_path(), folders.scratch}) {
        ::chmod(ours.c_str(), 0755);
      }
      for (const fs::path& own : {home, home / ".config", runtime}) {
        if (::chown(own.c_str(), kNobody, kNobody) != 0) {
          throw std::runtime_error("cannot hand " + own.string() + " to nobody");
        }
      }
      argv.insert(argv.begin(),
                  {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    }
  }

  // Only what a desktop session would set, so nothing of the machine's
  // settings (style, scaling, platform) reaches the program.
  Environment env = {{"PATH", Variable("PATH")},
                     {"DISPLAY", session.Display()},
                     {"HOME", home.string()},
                     {"XDG_RUNTIME_DIR", runtime.string()},
                     {"XDG_CONFIG_HOME", (home / ".config").string()},
                     {"XDG_CACHE_HOME", (home / ".cache").string()},
                     {"XDG_DATA_HOME", (home / ".local/share").string()},
                     {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                     {"LANG", "C.UTF-8"}};
  env.insert(launch.env.begin(), launch.env.end());
  process_ = std::make_unique<ChildProcess>(ChildProcess::Options{
      .argv = argv,
      .env = env,
      .cwd = folders.work,
      .log = folders.scratch / "trellisk.log",
  });

  const auto found = PollFor([&]() -> std::optional<WindowId> {
    if (!process_->Running()) {
      throw std::runtime_error("the program ended at start with status " +
                               std::to_string(*process_->Poll()) + ": " + process_->Log());
    }
    const auto windows = desktop_.FindVisible(std::string("^") + kMainTitle + "$");
    if (windows.empty()) {
      return std::nullopt;
    }
    return windows.front();
  });
  if (!found) {
    throw std::runtime_error(
        "the main window did not come up; the program printed: " + process_->Log() +
        "\nwhere it waits: " + ReadFile("/proc/" + std::to_string(process_->Id()) + "/wchan") +
        "\nthe windows on the display:\n" +
        Run({"xwininfo", "-root", "-tree"}, desktop_.ToolEnvironment()).out);
  }
  main_ = *found;
}

Rect Trellisk::ClientAreaOf(WindowId window, int width, int height) const {
  const Rect area = desktop_.Area(window);
  const int border = (area.width - width) / 2;
  return {area.x + border, area.y + area.height - border - height, width, height};
}

void Trellisk::Click(const Rect& control) const {
  const Rect client = ClientArea();
  desktop_.Click(client.x + control.CenterX(), client.y + control.CenterY());
}

void Trellisk::ToggleCheckBox(const Rect& box) const {
  const Rect client = ClientArea();
  desktop_.Click(client.x + box.x + 7, client.y + box.y + box.height / 2);
}

void Trellisk::SelectLine() const {
  switch (platform_) {
    case Platform::kLinux:
      desktop_.Key("ctrl+a");
      return;
    case Platform::kWine:
      // Windows' own one-line inputs take no Ctrl+A.
      desktop_.Key("End shift+Home");
      return;
  }
}

void Trellisk::Fill(const Rect& field, const std::string& text) const {
  Click(field);
  SelectLine();
  desktop_.Type(text);
}

void Trellisk::TypeAtEndOfDocument(const std::string& text) const {
  Click(layout::kDocument);
  desktop_.Key("ctrl+End");
  desktop_.Type(text);
}

void Trellisk::PressEnter() const {
  desktop_.Key("Return");
}

void Trellisk::FocusMainWindow() const {
  if (desktop_.ActiveWindow() == main_) {
    return;
  }
  const auto hasKeyboard = [&] { return desktop_.ActiveWindow() == main_; };
  // A blank spot beside the first label: clicking it only activates the window.
  Click({200, 4, 8, 8});
  if (PollFor(hasKeyboard, 5s)) {
    return;
  }
  // Without a window manager a window can look active while the keyboard went
  // nowhere (the window that had it closed), and only a change of focus inside
  // it hands the keyboard over again: a person clicks into a field.
  for (const Rect& field : {layout::kIngameMapName, layout::kBspFileName}) {
    Click(field);
    if (PollFor(hasKeyboard, 3s)) {
      return;
    }
  }
  desktop_.WaitUntilActive(main_, "the main window");
}

void Trellisk::MenuCommand(char menu, char item) const {
  FocusMainWindow();
  desktop_.Key(std::string("alt+") + menu);
  desktop_.Key(std::string(1, item));
}

std::string Trellisk::DialogName(const fs::path& path) const {
  switch (platform_) {
    case Platform::kLinux:
      return path.string();
    case Platform::kWine:
      return WindowsPath(path);
  }
  return path.string();
}

// The file dialogs' titles, as the backend of each program declares them,
// as patterns that match them whole.
std::string Trellisk::DialogTitlePattern(Dialog dialog) const {
  const bool save = dialog == Dialog::kSave;
  const char* title =
      platform_ == Platform::kWine
          ? (save ? TRELLISK_WINDOWS_SAVE_DIALOG_TITLE : TRELLISK_WINDOWS_OPEN_DIALOG_TITLE)
          : (save ? TRELLISK_SAVE_DIALOG_TITLE : TRELLISK_OPEN_DIALOG_TITLE);
  std::string pattern = "^";
  for (const char c : std::string_view(title)) {
    if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern + "$";
}

void Trellisk::ChooseInSaveDialog(const fs::path& name) const {
  ChooseInFileDialog(DialogTitlePattern(Dialog::kSave), name);
}

void Trellisk::ChooseInOpenDialog(const fs::path& name) const {
  ChooseInFileDialog(DialogTitlePattern(Dialog::kOpen), name);
}

void Trellisk::ChooseInFileDialog(const std::string& titlePattern, const fs::path& name) const {
  const WindowId dialog = desktop_.WaitForWindow(titlePattern);
  desktop_.WaitUntilActive(dialog, "the file dialog");
  // The file name field has the keyboard when the dialog opens; it may offer
  // the name chosen last time, which a person selects and types over. Keys
  // pressed while a loaded machine is still setting the dialog up can go
  // nowhere; a person who sees the dialog still open types the name again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (platform_ == Platform::kWine || attempt > 0) {
      SelectLine();
    }
    desktop_.Type(DialogName(name));
    desktop_.Key("Return");
    if (PollFor([&] { return !desktop_.IsVisible(dialog); }, 5s)) {
      return;
    }
  }
  desktop_.WaitUntilGone(dialog, "the file dialog");
}

void Trellisk::CancelSaveDialog() const {
  const WindowId dialog = desktop_.WaitForWindow(DialogTitlePattern(Dialog::kSave));
  desktop_.WaitUntilActive(dialog, "the file dialog");
  desktop_.Key("Escape");
  desktop_.WaitUntilGone(dialog, "the file dialog");
}

void Trellisk::Save(const fs::path& name) const {
  MenuCommand('f', 's');
  ChooseInSaveDialog(name);
}

void Trellisk::Export(const fs::path& name) const {
  MenuCommand('f', 'e');
  ChooseInSaveDialog(name);
}

void Trellisk::SaveUnderOfferedName() const {
  MenuCommand('f', 's');
  const WindowId dialog = desktop_.WaitForWindow(DialogTitlePattern(Dialog::kSave));
  desktop_.WaitUntilActive(dialog, "the file dialog");
  desktop_.Key("Return");
  desktop_.WaitUntilGone(dialog, "the file dialog");
}

WindowId Trellisk::WaitForMessageBox(const std::string& titlePattern) const {
  const WindowId box = desktop_.WaitForWindow(titlePattern, main_);
  desktop_.WaitUntilActive(box, "the message box");
  return box;
}

Rect Trellisk::MessageArea(WindowId box) const {
  // The icon is 32 pixels wide inside the box's margin; the buttons and the
  // margin below them take about 40 pixels.
  constexpr int kIconColumn = 52;
  constexpr int kButtonRow = 40;
  const Rect area = desktop_.Area(box);
  return {area.x + kIconColumn, area.y, area.width - kIconColumn, area.height - kButtonRow};
}

void Trellisk::AnswerMessageBox(WindowId box, const std::string& keys) const {
  desktop_.Key(keys);
  desktop_.WaitUntilGone(box, "the message box");
}

void Trellisk::Close(CloseBy way) const {
  switch (way) {
    case CloseBy::kExitCommand:
      MenuCommand('f', 'x');
      return;
    case CloseBy::kAltF4:
      // The window manager, or under Wine the program's own frame, takes
      // Alt+F4 as closing the active window.
      FocusMainWindow();
      desktop_.Key("alt+F4");
      return;
    case CloseBy::kSystemMenu:
      // Alt+Space opens the menu of the window's title bar; C is its Close.
      FocusMainWindow();
      desktop_.Key("alt+space");
      desktop_.Key("c");
      return;
    case CloseBy::kTitleBarButton: {
      // The close button is the last one at the right end of the title bar.
      const Rect window = desktop_.Area(main_);
      switch (platform_) {
        case Platform::kLinux: {
          const FrameExtents frame = desktop_.Extents(main_);
          desktop_.Click(window.x + window.width + frame.right - 11, window.y - frame.top / 2);
          return;
        }
        case Platform::kWine: {
          // Inside the border, a button 16 pixels wide in a title bar 18 high.
          const int border = (window.width - layout::kClientWidth) / 2;
          desktop_.Click(window.x + window.width - border - 10, window.y + border + 9);
          return;
        }
      }
      return;
    }
  }
}

void Trellisk::Screenshot(WindowId window, const fs::path& png) const {
  if (window == main_) {
    // Shown as a person works in it, with an active title bar.
    FocusMainWindow();
  }
  desktop_.MovePointerAway();
  WaitFor("the window to be drawn",
          [&] { return desktop_.ColourCount(desktop_.Frame(window), scratch_) > 16; });
  desktop_.Screenshot(desktop_.Frame(window), png);
}

}  // namespace e2e
