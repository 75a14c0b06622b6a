#pragma once

// The program as a person meets it: started from a folder with a home of its
// own, its main window's controls at the places the window shows them, its
// menus reached by their access letters, its file dialog and message boxes.
// Nothing here looks inside the program; it only uses the screen and keyboard.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop.h"
#include "process.h"
#include "x_session.h"

namespace e2e {

// Where the main window's controls are, relative to the client area (the part
// below the menu bar), as left, top, width and height.
namespace layout {

inline constexpr int kClientWidth = 697;
inline constexpr int kClientHeight = 378;

inline constexpr Rect kBspFileName{8, 24, 289, 21};
inline constexpr Rect kIngameMapName{8, 64, 289, 21};
inline constexpr Rect kFragLimit{8, 104, 289, 21};
inline constexpr Rect kDocument{416, 8, 273, 361};
inline constexpr Rect kAddMap{304, 336, 105, 33};
inline constexpr Rect kClear{8, 336, 105, 33};

enum class GameType { kFfa, kHolocronFfa, kJediMaster, kTeamFfa, kCtf, kCty };
inline constexpr int kGameTypeCount = 6;

// In the order of the catalogue: the dark side, then the light side.
inline constexpr std::array<std::string_view, 28> kBots{
    "Desann",     "Tavion",   "ShadowTrooper",  "Reborn",       "Galak",    "Reelo",  "Chiss",
    "Krussk",     "Ak-Buz",   "Beedo",          "Lt. Cabbel",   "IW-323",   "SP-597", "SW-967",
    "TK-421",     "Luke",     "Kyle",           "Jedi Trainer", "Morgan",   "Jedi",   "Jan",
    "Mon Mothma", "Prisoner", "Bespin Officer", "Rebel",        "Ree-Yees", "Lando",  "Ugnaught"};
inline constexpr int kDarkSideBots = 15;

Rect GameTypeBox(GameType type);
Rect BotBox(std::string_view caption);
Rect NoBotsBox();
Rect AllDarkSideBox();
Rect AllLightSideBox();

// The About window's OK button, relative to that window's client area.
inline constexpr Rect kAboutOk{160, 96, 81, 25};

}  // namespace layout

inline constexpr const char* kMainTitle = "Quorlin's Trellisk";

// Ways a person closes the main window.
enum class CloseBy { kExitCommand, kTitleBarButton, kAltF4, kSystemMenu };
const char* Describe(CloseBy way);
// The same as a name for a parameterised test.
const char* TestName(CloseBy way);
inline void PrintTo(CloseBy way, std::ostream* os) {
  *os << Describe(way);
}

// Where the program runs. On Linux the window manager draws the frames and
// the file dialog takes Linux paths; under Wine the program draws its own
// frames, inside its X windows, and its file dialog names files by drive.
enum class Platform { kLinux, kWine };

// How the program is started.
struct Launch {
  Platform platform = Platform::kLinux;
  std::vector<std::string> argv;
  // Variables it gets besides those of a plain desktop session.
  Environment env;
};

// The name Windows programs under Wine give a Linux path: Wine shows the
// Linux root as drive Z:.
std::string WindowsPath(const std::filesystem::path& path);

// The Linux program, started by itself.
Launch LinuxProgram(const std::filesystem::path& binary);

class Trellisk {
 public:
  struct Folders {
    // The folder the program is started in; its file dialog opens there.
    std::filesystem::path work;
    // Receives the program's own home, runtime and configuration folders and its log.
    std::filesystem::path scratch;
    // The work folder is one the program cannot write, as the folder of its
    // own files is when a menu starts it. Root may write anywhere, so when
    // the tests run as root the program then runs as the ordinary user
    // "nobody".
    bool readOnlyWork = false;
  };
  // The program's home folder.
  static std::filesystem::path Home(const Folders& folders) { return folders.scratch / "home"; }

  // Starts the program and waits until its main window is on screen and drawn.
  Trellisk(const XSession& session, const Desktop& desktop, const Launch& launch,
           const Folders& folders);
  Trellisk(const XSession& session, const Desktop& desktop, const std::filesystem::path& binary,
           const Folders& folders)
      : Trellisk(session, desktop, LinuxProgram(binary), folders) {}

  WindowId MainWindow() const { return main_; }
  // The main window's outer frame: title bar, menu bar, client area and borders.
  Rect OuterFrame() const { return desktop_.Frame(main_); }
  // The main window's client area in screen coordinates.
  Rect ClientArea() const {
    return ClientAreaOf(main_, layout::kClientWidth, layout::kClientHeight);
  }
  // The client area of a window of ours whose client area has that size:
  // at the bottom of the window's own area, below its menu bar and, where
  // the program draws its own frame, inside a border as wide at the bottom
  // as at the sides.
  Rect ClientAreaOf(WindowId window, int width, int height) const;

  void Click(const Rect& control) const;
  // Clicks the box itself, the small square at the left of a check box.
  void ToggleCheckBox(const Rect& box) const;
  // Clicks into a one-line field, selects what is there and types over it.
  void Fill(const Rect& field, const std::string& text) const;
  // Clicks into the document, goes to its end and types.
  void TypeAtEndOfDocument(const std::string& text) const;
  void PressEnter() const;

  // Opens a menu and picks an item by their access letters, e.g. 'f', 's'.
  void MenuCommand(char menu, char item) const;

  // Answers the file dialog that a command opened: types the full name into
  // its file name field and presses Enter, or presses Escape.
  void ChooseInSaveDialog(const std::filesystem::path& name) const;
  void ChooseInOpenDialog(const std::filesystem::path& name) const;
  void CancelSaveDialog() const;
  void Save(const std::filesystem::path& name) const;
  void Export(const std::filesystem::path& name) const;
  // File > Save, taking the name the dialog offers with Enter.
  void SaveUnderOfferedName() const;

  // Waits for a message box and for it to have the keyboard.
  WindowId WaitForMessageBox(const std::string& titlePattern) const;
  // The part of a message box that holds its message: right of the icon and
  // above the row of buttons.
  Rect MessageArea(WindowId box) const;
  // Presses keys in a message box and waits until it has closed.
  void AnswerMessageBox(WindowId box, const std::string& keys) const;

  void Close(CloseBy way) const;

  // Waits until the window manager has drawn the window's frame, then saves
  // the window with its title bar.
  void Screenshot(WindowId window, const std::filesystem::path& png) const;

  // The name a person types into the file dialog for a file at `path`.
  std::string DialogName(const std::filesystem::path& path) const;

  bool Running() { return process_->Running(); }
  std::optional<ExitStatus> WaitForExit() { return process_->WaitForExit(kExitPatience); }
  std::string Log() const { return process_->Log(); }

  static constexpr std::chrono::milliseconds kExitPatience = 20s;

  // A pattern matching the title of the program's save or open dialog whole.
  enum class Dialog { kSave, kOpen };
  std::string DialogTitlePattern(Dialog dialog) const;

 private:
  void FocusMainWindow() const;
  void ChooseInFileDialog(const std::string& titlePattern, const std::filesystem::path& name) const;

  // Selects all of a one-line input that has the keyboard.
  void SelectLine() const;

  const Desktop& desktop_;
  Platform platform_;
  std::filesystem::path scratch_;
  std::unique_ptr<ChildProcess> process_;
  WindowId main_ = 0;
};

}  // namespace e2e
