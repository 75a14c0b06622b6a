#pragma once

// Windows and the application object.

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_path.h"
#include "vcl/controls.h"

namespace vcl {

class TMainMenu;
class TForm;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TDropFilesEvent =
    std::function<void(TObject* Sender, const std::vector<text::FilePath>& Files)>;

// poNearMainForm: where it covers nothing of the main window, below it
// when there is room, else right of it, else left of it, else below it made
// shorter when its least height fits there, else where it covers least;
// never past the edges of the work area (see PlaceNear).
enum class TPosition { poDesigned, poMainFormCenter, poNearMainForm };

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
  // poNearMainForm: how short the client area may be made for the window to
  // open below the main window rather than over it.
  void SetLeastClientHeight(int height) { leastClientHeight_ = height; }

  // A single fixed border: the person cannot resize the window.
  void SetBorderIcons(TBorderIcons icons);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetStayOnTop(bool stayOnTop);
  bool StayOnTop() const { return stayOnTop_; }
  // Escape closes the window, as its close button does.
  void SetClosesOnEscape(bool closes);
  // The person may make the window larger than its client size, never
  // smaller; OnResize follows each new size (ClientWidth, ClientHeight).
  void SetSizeable(bool sizeable);
  TNotifyEvent OnResize;
  // A tool window of `owner` (nullptr: a window of its own): above it,
  // without a task bar button, and running no command while its owner
  // waits on a dialog of ours (see Waiting).
  void SetOwnerForm(TForm* owner);
  TForm* OwnerForm() const { return ownerForm_; }
  const std::vector<TForm*>& OwnedForms() const { return ownedForms_; }
  // A tool window that steps aside while a file dialog of its owner is up:
  // hidden, and shown again after without taking the keyboard. The dialog
  // opens over the owner at a size each system chooses, so no place beside
  // the owner is sure to stay clear of it.
  void SetStepsAsideForFileDialogs(bool stepsAside) { stepsAside_ = stepsAside; }
  bool StepsAsideForFileDialogs() const { return stepsAside_; }
  void SetIconPng(std::span<const unsigned char> png) { PeerAs<peer::Form>().SetIconPng(png); }

  void SetMenu(TMainMenu* menu);
  TMainMenu* Menu() const { return menu_; }
  // The control that has the focus when the window first shows.
  void SetActiveControl(TWinControl* control) { activeControl_ = control; }
  TWinControl* ActiveControl() const { return activeControl_; }

  void Show();
  void Hide() { PeerAs<peer::Form>().Hide(); }
  // Shows the window without taking the keyboard from the active window.
  void ShowInactive();
  // Asks OnCloseQuery; when it allows, hides the window, and when this is the
  // main window, ends the program. Returns whether the window closed.
  bool Close();
  // OnCloseQuery's answer alone, without closing.
  bool CloseQuery();

  TCloseQueryEvent OnCloseQuery;
  // The window has just come onto the screen from hidden.
  TNotifyEvent OnShow;

  // Files dragged from the desktop may be dropped on the window, and
  // OnDropFiles gets their full names, in the desktop's order.
  void SetAcceptFiles(bool accept) { PeerAs<peer::Form>().SetAcceptFiles(accept); }
  TDropFilesEvent OnDropFiles;

  // Every focusable control in the order Tab visits them.
  std::vector<TWinControl*> TabChain() const;
  // The control of this window that has the keyboard focus, or will have it
  // when the window is next active; nullptr when none has.
  TWinControl* FocusedControl() const;

  // Whether a dialog or message box of ours that belongs to this window, or
  // to the window that owns it, is open. The window then runs none of its
  // commands and refuses to close: the code that opened the dialog is still
  // waiting on its answer.
  bool Waiting() const {
    return waitingOn_ > 0 || (ownerForm_ != nullptr && ownerForm_->Waiting());
  }
  // Hands the window the chain again after a control came, went or moved
  // in the tab order; before the first showing there is nothing to redo.
  void TabChainChanged();

 protected:
  bool PeerCloseRequested() override;
  void PeerResized(int clientWidth, int clientHeight) override;
  void PeerFilesDropped(const std::vector<text::FilePath>& files) override;

 private:
  void ShowOnScreen(bool activate);
  void ApplyStyle();

  friend class TWaitScope;
  int waitingOn_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  int leastClientHeight_ = 0;
  TPosition placement_ = TPosition::poDesigned;
  TBorderIcons borderIcons_;
  bool stayOnTop_ = false;
  bool closesOnEscape_ = false;
  bool sizeable_ = false;
  bool stepsAside_ = false;
  bool shownBefore_ = false;
  TForm* ownerForm_ = nullptr;
  std::vector<TForm*> ownedForms_;
  TMainMenu* menu_ = nullptr;
  TWinControl* activeControl_ = nullptr;
};

class TApplication : public TComponent, private peer::ControlEvents {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the toolkit, telling it what it needs to know of the program
  // (its title becomes the application's). Nothing can be shown before this.
  void Initialize(const peer::Program& program = {});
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
  // the message ends in a character whose code is above that of ".". It
  // belongs to `owner`, or when that is nullptr, to the active window of ours.
  void ShowException(const std::exception& error, TForm* owner = nullptr);

  // The window of ours that is active now: one of the application's forms
  // that is shown and has the activation, else the main window when shown.
  TForm* ActiveForm() const;

  // The desktop session is about to end; returns whether it may. Without
  // leave to ask, no box or dialog shows (TUnaskedScope), so a main window
  // with unsaved work, whose question would be answered Cancel, keeps the
  // session from ending.
  bool QueryEndSession(bool mayAsk = true);

 private:
  bool PeerSessionEnding(bool mayAsk) override { return QueryEndSession(mayAsk); }

  std::unique_ptr<peer::Application> peer_;
  std::string title_;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// Where a window of frame size `mine` goes near the frame `main`, within
// `area` (see poNearMainForm). Below and beside, it lines up with the main
// window's left edge or top. The height is mine's, or less, down to
// `leastHeight`, where that lets it open below the main window; a least
// height of 0 keeps it whole.
peer::FrameRect PlaceNear(const peer::FrameRect& main, const peer::FrameRect& mine,
                          const peer::FrameRect& area, int leastHeight = 0);

// `frame` moved the least way onto `area`: pulled back from the right and
// bottom edges first, so a frame larger than the area keeps its title bar
// and left edge on it. Every backend places a form's frame so.
peer::FrameRect KeptOnArea(const peer::FrameRect& frame, const peer::FrameRect& area);

// While one lives, `form` waits on a dialog of ours (nullptr: on none).
// When it ends, a window that was active before is active again, with the
// control that had the focus, whatever the dialog did with the keyboard.
class TWaitScope {
 public:
  // kLeaveFocus: nothing took the keyboard meanwhile (no dialog was shown),
  // so the window is not made active again when the wait ends.
  enum Ending { kGiveFocusBack, kLeaveFocus };
  explicit TWaitScope(TForm* form, Ending ending = kGiveFocusBack);
  ~TWaitScope();
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;

 private:
  TForm* form_;
  bool wasActive_ = false;
  TWinControl* focused_ = nullptr;
};

// The window a component belongs to: the form its parents end in, or, for
// one without a parent (a menu item, a dialog), the form that owns it.
TForm* FormOf(const TComponent* component);

// Runs a person's command given through `source`: nothing runs while the
// window it belongs to waits on a dialog of ours.
void RunCommand(const TComponent& source, const std::function<void()>& handler);

// The text the error box shows for a message.
std::string ExceptionMessageText(std::string_view message);

}  // namespace vcl
