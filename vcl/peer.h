#pragma once

// The face a toolkit backend shows the form layer. Each public control holds
// one peer made by the backend's factory functions below; a backend supplies
// every one of them, so a missing piece fails to build instead of silently
// doing nothing. Nothing here names a toolkit or an operating-system type.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TDesktop;
}

namespace vcl::peer {

struct Font {
  std::string name;
  int height = -11;  // negative: character height in pixels at 96 dpi
  bool bold = false;
  bool underline = false;
  std::uint32_t color = 0;  // 0xRRGGBB
};

// Events a peer reports. The form layer implements these and runs the
// person's handlers from them.
class ControlEvents {
 public:
  virtual void PeerClicked() {}
  virtual void PeerChanged() {}
  // A close request from the window manager or the session; return whether
  // the window may close.
  virtual bool PeerCloseRequested() { return true; }
  virtual void PeerMenuOpening() {}

 protected:
  ~ControlEvents() = default;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual void SetEvents(ControlEvents& events) = 0;
  virtual void SetParent(Control* parent) = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  virtual void SetFont(const Font& font) = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetHint(std::string_view hint, bool show) = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
};

class Edit : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
};

class Memo : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void ReadText(const std::function<void(std::string_view)>& sink) const = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual void Append(std::string_view text) = 0;
  virtual bool Empty() const = 0;
  virtual bool EndsWithLineBreak() const = 0;
};

class CheckBox : public Control {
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

class Image : public Control {
 public:
  virtual void SetPicturePng(std::span<const unsigned char> png) = 0;
};

class Label : public Control {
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
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void SetSeparator(bool separator) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void Add(MenuItem& child) = 0;
};

class MenuBar {
 public:
  virtual ~MenuBar() = default;
  virtual void Add(MenuItem& item) = 0;
};

struct FormStyle {
  bool resizable = false;
  bool minimizeButton = true;
  bool maximizeButton = false;
  bool stayOnTop = false;
};

class Form : public Control {
 public:
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SetPosition(int left, int top) = 0;
  virtual FrameRect Frame() const = 0;
  virtual FrameRect FrameOf(int clientWidth, int clientHeight) const = 0;
  virtual void SetStyle(const FormStyle& style) = 0;
  virtual void SetIconPng(std::span<const unsigned char> png) = 0;
  virtual void SetMenu(MenuBar& menu) = 0;
  // Keyboard focus moves through these in order.
  virtual void SetTabChain(const std::vector<Control*>& chain) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual void SetEvents(ControlEvents& events) = 0;
  virtual void Run() = 0;
  virtual void Quit() = 0;
  virtual void ProcessEvents() = 0;
};

// Made by the backend.
std::unique_ptr<Application> MakeApplication();
std::unique_ptr<Form> MakeForm();
std::unique_ptr<Label> MakeLabel();
std::unique_ptr<Edit> MakeEdit();
std::unique_ptr<Memo> MakeMemo();
std::unique_ptr<CheckBox> MakeCheckBox();
std::unique_ptr<Control> MakeGroupBox();
std::unique_ptr<Panel> MakePanel();
std::unique_ptr<Control> MakeButton();
std::unique_ptr<Image> MakeImage();
std::unique_ptr<MenuBar> MakeMenuBar();
std::unique_ptr<MenuItem> MakeMenuItem();
void ChangeDirectory(const std::string& folder);
// The real save dialog, message boxes and shell.
std::unique_ptr<TDesktop> MakeDesktop();

}  // namespace vcl::peer
