#pragma once

// Windows and the application object.

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vcl/controls.h"

namespace vcl {

class TMainMenu;
class TForm;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum class TPosition { poDesigned, poMainFormCenter };

// A form's size is fixed, so its title bar offers no maximise button.
struct TBorderIcons {
  bool biMinimize = true;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  using TControl::Caption;
  using TControl::SetCaption;

  void SetClientSize(int width, int height);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // The outer frame's top-left corner on the screen.
  void SetPosition(int left, int top);
  void SetPlacement(TPosition placement) { placement_ = placement; }

  // A single fixed border: the person cannot resize the window.
  void SetBorderIcons(TBorderIcons icons);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetStayOnTop(bool stayOnTop);
  bool StayOnTop() const { return stayOnTop_; }
  void SetIconPng(std::span<const unsigned char> png) { PeerAs<peer::Form>().SetIconPng(png); }

  void SetMenu(TMainMenu* menu);
  TMainMenu* Menu() const { return menu_; }
  // The control that has the focus when the window first shows.
  void SetActiveControl(TWinControl* control) { activeControl_ = control; }
  TWinControl* ActiveControl() const { return activeControl_; }

  void Show();
  void Hide() { PeerAs<peer::Form>().Hide(); }
  // Asks OnCloseQuery; when it allows, hides the window, and when this is the
  // main window, ends the program. Returns whether the window closed.
  bool Close();
  // OnCloseQuery's answer alone, without closing.
  bool CloseQuery();

  TCloseQueryEvent OnCloseQuery;

  // Every focusable control in the order Tab visits them.
  std::vector<TWinControl*> TabChain() const;
  // Hands the window the chain again after a control came, went or moved
  // in the tab order; before the first showing there is nothing to redo.
  void TabChainChanged();

 protected:
  bool PeerCloseRequested() override;

 private:
  int clientWidth_ = 0, clientHeight_ = 0;
  TPosition placement_ = TPosition::poDesigned;
  TBorderIcons borderIcons_;
  bool stayOnTop_ = false;
  bool shownBefore_ = false;
  TMainMenu* menu_ = nullptr;
  TWinControl* activeControl_ = nullptr;
};

class TApplication : public TComponent, private peer::ControlEvents {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the toolkit. Nothing can be shown before this.
  void Initialize();
  void SetTitle(std::string_view title) { title_ = title; }
  const std::string& Title() const { return title_; }

  // Makes a window owned by the application; the first one made is the main window.
  template <typename T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (mainForm_ == nullptr) {
      mainForm_ = reference;
    }
  }
  TForm* MainForm() const { return mainForm_; }
  // A destroyed window stops being the main window; the next one made takes its place.
  void FormDestroyed(const TForm* form) {
    if (mainForm_ == form) {
      mainForm_ = nullptr;
    }
  }

  // Shows the main window and handles events until it has closed.
  void Run();
  void Terminate();
  void ProcessMessages();

  // The error box: caption the title, stop icon, OK. One period is added when
  // the message ends in a character whose code is above that of ".".
  void ShowException(const std::exception& error);

  // The desktop session is about to end; returns whether it may.
  bool QueryEndSession();

 private:
  bool PeerCloseRequested() override { return QueryEndSession(); }

  std::unique_ptr<peer::Application> peer_;
  std::string title_;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// The text the error box shows for a message.
std::string ExceptionMessageText(std::string_view message);

}  // namespace vcl
