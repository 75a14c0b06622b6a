#include "desktop.h"

#include <unistd.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "polling.h"

namespace e2e {
namespace {

// ImageMagick by its full path: a stand-in of the same name may come first on PATH.
constexpr const char* kImport = "/usr/bin/import";
constexpr const char* kConvert = "/usr/bin/convert";

std::string Geometry(const Rect& area) {
  return std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
         std::to_string(area.x) + "+" + std::to_string(area.y);
}

int Field(const std::string& text, const std::string& label) {
  const std::regex pattern(label + R"(\s*(-?\d+))");
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) {
    throw std::runtime_error("no '" + label + "' in: " + text);
  }
  return std::stoi(match[1]);
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Text recognition reads straight quotes as typographic ones at times; a
// person would not tell them apart at this size either.
std::string StraightQuotes(std::string line) {
  for (const std::string curly : {"\u201C", "\u201D", "\u201E"}) {
    for (std::size_t at; (at = line.find(curly)) != std::string::npos;) {
      line.replace(at, curly.size(), "\"");
    }
  }
  return line;
}

}  // namespace

std::string Desktop::Xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunOrThrow(argv, env_);
}

std::vector<WindowId> Desktop::FindVisible(const std::string& titlePattern) const {
  // xdotool reports "none found" with status 1 and no output.
  const RunResult found = Run({"xdotool", "search", "--onlyvisible", "--name", titlePattern}, env_);
  std::vector<WindowId> windows;
  std::istringstream ids(found.out);
  for (WindowId id; ids >> id;) {
    windows.push_back(id);
  }
  std::sort(windows.begin(), windows.end());
  return windows;
}

WindowId Desktop::WaitForWindow(const std::string& titlePattern, WindowId besides) const {
  return *WaitFor("a window titled /" + titlePattern + "/", [&]() -> std::optional<WindowId> {
    for (const WindowId window : FindVisible(titlePattern)) {
      if (window != besides) {
        return window;
      }
    }
    return std::nullopt;
  });
}

bool Desktop::IsVisible(WindowId window) const {
  const RunResult info = Run({"xwininfo", "-id", std::to_string(window)}, env_);
  return info.ok() && info.out.find("IsViewable") != std::string::npos;
}

void Desktop::WaitUntilGone(WindowId window, const std::string& what) const {
  WaitFor(what + " to close", [&] { return !IsVisible(window); });
}

std::string Desktop::Title(WindowId window) const {
  return Trim(Xdotool({"getwindowname", std::to_string(window)}));
}

std::optional<WindowId> Desktop::ActiveWindow() const {
  RunResult active = Run({"xdotool", "getactivewindow"}, env_);
  if (!active.ok()) {
    // No window manager keeps _NET_ACTIVE_WINDOW; the program moves the
    // input focus itself then.
    active = Run({"xdotool", "getwindowfocus"}, env_);
  }
  if (!active.ok() || active.out.empty()) {
    return std::nullopt;
  }
  return std::stoul(active.out);
}

void Desktop::WaitUntilActive(WindowId window, const std::string& what) const {
  WaitFor(what + " to get the keyboard",
          [&] { return ActiveWindow() == window || CaptionDrawnActive(window); });
}

// Without a window manager, Wine moves the X input focus itself, and the
// request carries a time stamp that the server drops now and then when the
// machine is busy: the focus stays where it was although Wine made the new
// window active, and Wine still gives that window the keys. Wine draws the
// frame itself then, so the title bar in the active caption colour (blue,
// the inactive one is grey) tells which window is active.
bool Desktop::CaptionDrawnActive(WindowId window) const {
  if (Run({"xdotool", "getactivewindow"}, env_).ok()) {
    return false;  // a window manager draws the frames and says which is active
  }
  const Rect area = Area(window);
  constexpr int kIntoTheCaption = 5;
  const Rect point{area.x + area.width / 2, area.y + kIntoTheCaption, 1, 1};
  const RunResult pixel =
      Run({kImport, "-window", "root", "-crop", Geometry(point), "txt:-"}, env_);
  const std::regex colour(R"(\((\d+),(\d+),(\d+)\))");
  std::smatch match;
  if (!pixel.ok() || !std::regex_search(pixel.out, match, colour)) {
    return false;
  }
  const int red = std::stoi(match[1]);
  const int blue = std::stoi(match[3]);
  return blue > red + 64;
}

Rect Desktop::Area(WindowId window) const {
  const std::string info = RunOrThrow({"xwininfo", "-id", std::to_string(window)}, env_);
  return {Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
          Field(info, "Width:"), Field(info, "Height:")};
}

Rect Desktop::SettledArea(WindowId window) const {
  return *WaitFor("a window to stop moving", [&]() -> std::optional<Rect> {
    const Rect before = Area(window);
    std::this_thread::sleep_for(200ms);
    const Rect after = Area(window);
    return before == after ? std::optional(after) : std::nullopt;
  });
}

FrameExtents Desktop::Extents(WindowId window) const {
  const std::string text =
      RunOrThrow({"xprop", "-id", std::to_string(window), "_NET_FRAME_EXTENTS"}, env_);
  const std::regex pattern(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))");
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) {
    return {};
  }
  return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
}

Rect Desktop::Frame(WindowId window) const {
  const Rect area = Area(window);
  const FrameExtents frame = Extents(window);
  return {area.x - frame.left, area.y - frame.top, area.width + frame.left + frame.right,
          area.height + frame.top + frame.bottom};
}

void Desktop::MoveWindow(WindowId window, int x, int y) const {
  Xdotool({"windowmove", std::to_string(window), std::to_string(x), std::to_string(y)});
}

void Desktop::Minimise(WindowId window) const {
  // Openbox's title bar ends in minimise, maximise and close, 16 pixels
  // apart, the close button 11 pixels in from the frame's right edge.
  const Rect frame = Frame(window);
  const FrameExtents extents = Extents(window);
  Click(frame.x + frame.width - 11 - 2 * 16, frame.y + extents.top / 2);
}

void Desktop::Click(int x, int y) const {
  // The server takes the motion and the click in order, so the click lands
  // where the pointer went; waiting for the motion would hang when the
  // pointer is already there.
  Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void Desktop::DoubleClick(int x, int y) const {
  Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "1"});
}

void Desktop::MovePointerAway() const {
  Xdotool({"mousemove", "1", "1"});
}

void Desktop::Key(const std::string& keys) const {
  std::vector<std::string> args{"key", "--delay", "40"};
  std::istringstream each(keys);
  for (std::string key; each >> key;) {
    args.push_back(key);
  }
  Xdotool(args);
}

void Desktop::SetKeyboardLayout(const std::string& layout) const {
  RunOrThrow({"setxkbmap", "-layout", layout}, env_);
  // Programs reload their keymaps on the change and may drop a key that
  // arrives meanwhile; a harmless one takes that place.
  Key("shift");
}

void Desktop::Type(const std::string& text) const {
  Xdotool({"type", "--delay", "15", "--", text});
}

void Desktop::Screenshot(const Rect& area, const std::filesystem::path& png) const {
  std::filesystem::create_directories(png.parent_path());
  RunOrThrow({kImport, "-window", "root", "-crop", Geometry(area), "+repage", png.string()}, env_);
}

std::vector<std::string> Desktop::ReadText(const Rect& area,
                                           const std::filesystem::path& scratch) const {
  const std::filesystem::path shot = scratch / "read-text.png";
  const std::filesystem::path enlarged = scratch / "read-text-large.png";
  Screenshot(area, shot);
  // The recogniser expects print-sized letters; screen text is a third of that.
  RunOrThrow({kConvert, shot.string(), "-resize", "300%", "-colorspace", "Gray", enlarged.string()},
             env_);
  if (::access("/usr/bin/tesseract", X_OK) != 0) {
    throw std::runtime_error(
        "reading text from the screen needs tesseract (Debian packages tesseract-ocr and "
        "tesseract-ocr-eng)");
  }
  const std::string text = RunOrThrow(
      {"/usr/bin/tesseract", enlarged.string(), "stdout", "--psm", "6", "-l", "eng"}, env_);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = StraightQuotes(Trim(line));
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

int Desktop::ColourCount(const Rect& area, const std::filesystem::path& scratch) const {
  const std::filesystem::path shot = scratch / "colours.png";
  Screenshot(area, shot);
  return std::stoi(RunOrThrow({kConvert, shot.string(), "-format", "%k", "info:"}, env_));
}

bool ReadsAs(std::string_view read, std::string_view expected) {
  for (std::size_t at = 0; at + expected.size() <= read.size(); ++at) {
    int misread = 0;
    for (std::size_t i = 0; i < expected.size() && misread <= 1; ++i) {
      misread += read[at + i] != expected[i] ? 1 : 0;
    }
    if (misread <= 1) {
      return true;
    }
  }
  return false;
}

}  // namespace e2e
