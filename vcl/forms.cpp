#include "vcl/forms.h"

#include <algorithm>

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
  bool closed = false;
  RunHandler([&] { closed = Close(); });
  return closed;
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

void TApplication::Initialize() {
  if (!peer_) {
    peer_ = peer::MakeApplication();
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

void TApplication::ShowException(const std::exception& error) {
  Desktop().ShowMessageBox(
      {ExceptionMessageText(error.what()), title_, TMsgDlgType::mtError, TMsgDlgButtons::mbOK});
}

bool TApplication::QueryEndSession() {
  bool allowed = false;
  RunHandler([&] { allowed = mainForm_ == nullptr || mainForm_->CloseQuery(); });
  return allowed;
}

std::string ExceptionMessageText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text.push_back('.');
  }
  return text;
}

}  // namespace vcl
