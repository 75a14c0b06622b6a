#include "vcl/forms.h"

#include <algorithm>
#include <optional>

#include "vcl/dialogs.h"
#include "vcl/menus.h"

namespace vcl {

TApplication* Application = nullptr;

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, peer::MakeForm()) {
  PeerAs<peer::Form>().SetStyle({});
}

// The controls go first, while the window they sit in still exists.
TForm::~TForm() {
  DestroyComponents();
  if (Application != nullptr) {
    Application->FormDestroyed(this);
  }
}

void TForm::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  StoreBounds(Left(), Top(), width, height);
  PeerAs<peer::Form>().SetClientSize(width, height);
}

void TForm::SetPosition(int left, int top) {
  StoreBounds(left, top, Width(), Height());
  PeerAs<peer::Form>().SetPosition(left, top);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  PeerAs<peer::Form>().SetStyle({icons.biMinimize, stayOnTop_});
}

void TForm::SetStayOnTop(bool stayOnTop) {
  stayOnTop_ = stayOnTop;
  SetBorderIcons(borderIcons_);
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  PeerAs<peer::Form>().SetMenu(menu->Peer());
  menu->RethinkHotkeys();
}

std::vector<TWinControl*> TForm::TabChain() const {
  std::vector<TWinControl*> chain;
  auto visit = [&chain](const TWinControl& parent, auto& self) -> void {
    for (TWinControl* child : parent.TabList()) {
      chain.push_back(child);
      self(*child, self);
    }
  };
  visit(*this, visit);
  return chain;
}

TWinControl* TForm::FocusedControl() const {
  for (TWinControl* control : TabChain()) {
    if (control->Focused()) {
      return control;
    }
  }
  return nullptr;
}

void TForm::TabChainChanged() {
  if (!shownBefore_) {
    return;
  }
  std::vector<peer::Control*> chain;
  for (TWinControl* control : TabChain()) {
    chain.push_back(&control->Peer());
  }
  PeerAs<peer::Form>().SetTabChain(chain);
}

void TForm::Show() {
  const bool wasVisible = Visible();
  ShowOnScreen();
  if (!wasVisible && OnShow) {
    OnShow(this);
  }
}

void TForm::ShowOnScreen() {
  auto& form = PeerAs<peer::Form>();
  if (!shownBefore_) {
    shownBefore_ = true;
    TabChainChanged();
    const TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    if (placement_ == TPosition::poMainFormCenter && main != nullptr && main != this) {
      const peer::FrameRect over = main->PeerAs<peer::Form>().SettleFrame();
      const peer::FrameRect mine = form.FrameOf(clientWidth_, clientHeight_);
      SetPosition(std::max(0, over.left + (over.width - mine.width) / 2),
                  std::max(0, over.top + (over.height - mine.height) / 2));
    }
    if (placement_ == TPosition::poBesideMainForm && main != nullptr && main != this) {
      const peer::FrameRect place =
          PlaceBeside(main->PeerAs<peer::Form>().SettleFrame(),
                      form.FrameOf(clientWidth_, clientHeight_), form.WorkArea());
      SetPosition(place.left, place.top);
    }
    form.Show();
    if (activeControl_ != nullptr) {
      activeControl_->SetFocus();
    }
    return;
  }
  form.Show();
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) {
    OnCloseQuery(this, canClose);
  }
  return canClose;
}

bool TForm::Close() {
  if (!CloseQuery()) {
    return false;
  }
  Hide();
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  }
  return true;
}

bool TForm::PeerCloseRequested() {
  // A close while a dialog of ours is up would take the window from under
  // the code still waiting on the dialog's answer.
  if (Waiting()) {
    return false;
  }
  bool closed = false;
  RunHandler([&] { closed = Close(); }, this);
  return closed;
}

void TForm::PeerFilesDropped(const std::vector<text::FilePath>& files) {
  if (OnDropFiles && !files.empty()) {
    // A drop is a command like any other: none while a dialog of ours is up.
    RunCommand(*this, [&] { OnDropFiles(this, files); });
  }
}

TWaitScope::TWaitScope(TForm* form, Ending ending) : form_(form) {
  if (form_ == nullptr) {
    return;
  }
  ++form_->waitingOn_;
  wasActive_ = ending == kGiveFocusBack && form_->Visible() && form_->Focused();
  focused_ = form_->FocusedControl();
}

TWaitScope::~TWaitScope() {
  if (form_ == nullptr) {
    return;
  }
  --form_->waitingOn_;
  if (!wasActive_ || !form_->Visible()) {
    return;
  }
  if (!form_->Focused()) {
    form_->Show();
  }
  if (focused_ != nullptr && !focused_->Focused()) {
    focused_->SetFocus();
  }
}

TForm* FormOf(const TComponent* component) {
  if (const auto* control = dynamic_cast<const TControl*>(component)) {
    while (control->Parent() != nullptr) {
      control = control->Parent();
    }
    component = control;
  }
  for (; component != nullptr; component = component->Owner()) {
    if (auto* form = dynamic_cast<TForm*>(const_cast<TComponent*>(component))) {
      return form;
    }
  }
  return nullptr;
}

void RunCommand(const TComponent& source, const std::function<void()>& handler) {
  if (const TForm* form = FormOf(&source); form != nullptr && form->Waiting()) {
    return;
  }
  RunHandler(handler, &source);
}

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
}

// Windows go before the toolkit that draws them.
TApplication::~TApplication() {
  DestroyComponents();
  peer_.reset();
  Application = nullptr;
}

void TApplication::Initialize(const peer::Program& program) {
  if (!program.title.empty()) {
    title_ = program.title;
  }
  if (!peer_) {
    peer_ = peer::MakeApplication(program);
    peer_->SetEvents(*this);
  }
}

void TApplication::Run() {
  if (mainForm_ == nullptr) {
    return;
  }
  mainForm_->Show();
  peer_->Run();
}

void TApplication::Terminate() {
  peer_->Quit();
}

void TApplication::ProcessMessages() {
  peer_->ProcessEvents();
}

void TApplication::ShowException(const std::exception& error, TForm* owner) {
  ShowMessageBox({ExceptionMessageText(error.what()), title_, TMsgDlgType::mtError,
                  TMsgDlgButtons::mbOK, owner != nullptr ? owner : ActiveForm()});
}

TForm* TApplication::ActiveForm() const {
  for (TComponent* component : Components()) {
    auto* form = dynamic_cast<TForm*>(component);
    if (form != nullptr && form->Visible() && form->Focused()) {
      return form;
    }
  }
  return mainForm_ != nullptr && mainForm_->Visible() ? mainForm_ : nullptr;
}

bool TApplication::QueryEndSession(bool mayAsk) {
  // The session waits while a dialog of ours is open, as a close does.
  if (mainForm_ != nullptr && mainForm_->Waiting()) {
    return false;
  }
  std::optional<TUnaskedScope> unasked;
  if (!mayAsk) {
    unasked.emplace();
  }
  bool allowed = false;
  RunHandler([&] { allowed = mainForm_ == nullptr || mainForm_->CloseQuery(); }, mainForm_);
  return allowed;
}

peer::FrameRect PlaceBeside(const peer::FrameRect& main, const peer::FrameRect& mine,
                            const peer::FrameRect& area) {
  const int areaRight = area.left + area.width;
  const int areaBottom = area.top + area.height;
  int left = main.left + main.width;
  if (left + mine.width > areaRight && main.left - mine.width >= area.left) {
    left = main.left - mine.width;
  }
  // The title bar stays reachable: the top-left corner wins over the rest.
  left = std::max(area.left, std::min(left, areaRight - mine.width));
  const int top = std::max(area.top, std::min(main.top, areaBottom - mine.height));
  return {left, top, mine.width, mine.height};
}

peer::FrameRect KeptOnArea(const peer::FrameRect& frame, const peer::FrameRect& area) {
  peer::FrameRect kept = frame;
  kept.left = std::max(area.left, std::min(frame.left, area.left + area.width - frame.width));
  kept.top = std::max(area.top, std::min(frame.top, area.top + area.height - frame.height));
  return kept;
}

std::string ExceptionMessageText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text.push_back('.');
  }
  return text;
}

}  // namespace vcl
