/*
 * Implements the windows, the application object and the rules that hold while a dialog is up. A
 * form keeps its own record of size, style, owner and tab order and pushes changes to its peer;
 * the peer's events come back through the Peer methods, which run handlers under RunHandler or
 * RunCommand. TWaitScope counts the dialogs a form waits on, and that count makes commands, drops,
 * closes and the end of the session hold off. The geometry helpers at the end work on whole
 * frames, while a form records its client size.
 */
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
  SetOwnerForm(nullptr);
  // Owned forms are let go, not destroyed. Each SetOwnerForm(nullptr) erases its form from
  // ownedForms_, which is what ends the loop.
  while (!ownedForms_.empty()) {
    ownedForms_.back()->SetOwnerForm(nullptr);
  }
  DestroyComponents();
  if (Application != nullptr) {
    Application->FormDestroyed(this);
  }
}

void TForm::SetClientSize(int width, int height) {
  // Stored before the peer is told, so that if it reports this same size back, PeerResized sees no
  // change and OnResize stays quiet. Width and Height of a form are its client size.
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
  ApplyStyle();
}

void TForm::SetStayOnTop(bool stayOnTop) {
  stayOnTop_ = stayOnTop;
  ApplyStyle();
}

void TForm::SetClosesOnEscape(bool closes) {
  closesOnEscape_ = closes;
  ApplyStyle();
}

void TForm::SetSizeable(bool sizeable) {
  sizeable_ = sizeable;
  ApplyStyle();
}

void TForm::ApplyStyle() {
  // The peer takes the style as a whole, so each setter resends all four settings and leaves the
  // other three as they were.
  PeerAs<peer::Form>().SetStyle({borderIcons_.biMinimize, stayOnTop_, closesOnEscape_, sizeable_});
}

void TForm::PeerResized(int clientWidth, int clientHeight) {
  if (clientWidth == clientWidth_ && clientHeight == clientHeight_) {
    return;
  }
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  StoreBounds(Left(), Top(), clientWidth, clientHeight);
  if (OnResize) {
    RunHandler([this] { OnResize(this); }, this);
  }
}

void TForm::SetOwnerForm(TForm* owner) {
  if (ownerForm_ == owner) {
    return;
  }
  // Both directions of the link change together: the old owner's list drops this form before the
  // new one gains it, so a form is in one list at most.
  if (ownerForm_ != nullptr) {
    std::erase(ownerForm_->ownedForms_, this);
  }
  ownerForm_ = owner;
  if (owner != nullptr) {
    owner->ownedForms_.push_back(this);
  }
  PeerAs<peer::Form>().SetOwner(owner != nullptr ? &owner->PeerAs<peer::Form>() : nullptr);
}

void TForm::SetMenu(TMainMenu* menu) {
  // The menu must not be null: it is dereferenced at once.
  menu_ = menu;
  PeerAs<peer::Form>().SetMenu(menu->Peer());
  menu->RethinkHotkeys();
}

std::vector<TWinControl*> TForm::TabChain() const {
  std::vector<TWinControl*> chain;
  // Walks depth first, a parent ahead of its children: a panel holding A and B, followed by C,
  // gives panel, A, B, C. The lambda receives itself as a parameter in order to recurse.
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
  // Changes made while the form is being built are skipped; the first showing sends the finished
  // chain once.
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
  ShowOnScreen(true);
}

void TForm::ShowInactive() {
  ShowOnScreen(false);
}

void TForm::ShowOnScreen(bool activate) {
  // Read before the peer shows the window, so OnShow runs only when a hidden form appears and not
  // when a visible one is brought forward.
  const bool wasVisible = Visible();
  auto& form = PeerAs<peer::Form>();
  const bool first = !shownBefore_;
  if (first) {
    // Must be set before TabChainChanged, which does nothing while it is false. It also limits
    // placement and the initial focus to the first showing.
    shownBefore_ = true;
    TabChainChanged();
    const TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    if (placement_ == TPosition::poMainFormCenter && main != nullptr && main != this) {
      const peer::FrameRect over = main->PeerAs<peer::Form>().SettleFrame();
      const peer::FrameRect mine = form.FrameOf(clientWidth_, clientHeight_);
      // Centres frame on frame: a main window at left 100, 800 wide, puts a 300 wide form at 100 +
      // (800 - 300) / 2 = 350. Negative results become 0.
      SetPosition(std::max(0, over.left + (over.width - mine.width) / 2),
                  std::max(0, over.top + (over.height - mine.height) / 2));
    }
    if (placement_ == TPosition::poNearMainForm && main != nullptr && main != this) {
      const peer::FrameRect mine = form.FrameOf(clientWidth_, clientHeight_);
      // The least height is known for the client area, but PlaceNear needs it for the frame. With
      // a client height of 400, a least of 150 and a frame of 430, it gets 430 - (400 - 150) =
      // 180. Without a least height it gets 0, which rules out shortening.
      const int shortest = std::min(leastClientHeight_, clientHeight_);
      const peer::FrameRect place =
          PlaceNear(main->PeerAs<peer::Form>().SettleFrame(), mine, form.WorkArea(),
                    shortest > 0 ? mine.height - (clientHeight_ - shortest) : 0);
      if (place.height < mine.height) {
        // What the frame loses comes off the client height: a 430 frame placed at 300 turns a
        // client height of 400 into 270. OnResize is run by hand because SetClientSize has already
        // recorded the size and PeerResized would ignore it.
        SetClientSize(clientWidth_, clientHeight_ - (mine.height - place.height));
        if (OnResize) {
          RunHandler([this] { OnResize(this); }, this);
        }
      }
      SetPosition(place.left, place.top);
    }
  }
  if (activate) {
    form.Show();
  } else {
    form.ShowInactive();
  }
  if (first && activeControl_ != nullptr) {
    activeControl_->SetFocus();
  }
  if (!wasVisible && OnShow) {
    OnShow(this);
  }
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
  // Closing hides the form and does not destroy it, so it can be shown again; only closing the
  // main form ends the event loop.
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
  // Stays false when OnCloseQuery throws, so a failed question refuses the close.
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
  // A count and not a flag, so that with nested scopes the form waits until the last one ends. The
  // form must outlive the scope.
  ++form_->waitingOn_;
  wasActive_ = ending == kGiveFocusBack && form_->Visible() && form_->Focused();
  focused_ = form_->FocusedControl();
}

TWaitScope::~TWaitScope() {
  if (form_ == nullptr) {
    return;
  }
  --form_->waitingOn_;
  // Focus is given back only if the form was active at the start and the scope was asked to do so;
  // a form hidden meanwhile is not brought back.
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
  // A control is followed through its parents first, since it belongs to the window it sits in
  // whoever owns it. From the topmost control, or from a component that is no control, the search
  // goes up the owners.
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
    // The command is dropped, not queued. A source that belongs to no form is never held back.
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
  // Cleared last, because forms destroyed above still call FormDestroyed through it.
  Application = nullptr;
}

void TApplication::Initialize(const peer::Program& program) {
  if (!program.title.empty()) {
    title_ = program.title;
  }
  // A later call can change the title but keeps the first peer. Run, Terminate and ProcessMessages
  // use the peer unchecked, so Initialize has to come before them.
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
  // With no focused form, the visible main form stands in; nullptr means a box will have no owner.
  return mainForm_ != nullptr && mainForm_->Visible() ? mainForm_ : nullptr;
}

bool TApplication::QueryEndSession(bool mayAsk) {
  // The session waits while a dialog of ours is open, as a close does.
  if (mainForm_ != nullptr && mainForm_->Waiting()) {
    return false;
  }
  // Lives until the return, so it also silences the error box RunHandler would show. Questions
  // asked by CloseQuery are then answered Cancel.
  std::optional<TUnaskedScope> unasked;
  if (!mayAsk) {
    unasked.emplace();
  }
  // An exception leaves this false, which refuses the end of the session.
  bool allowed = false;
  RunHandler([&] { allowed = mainForm_ == nullptr || mainForm_->CloseQuery(); }, mainForm_);
  return allowed;
}

namespace {

int Overlap(int start, int length, int otherStart, int otherLength) {
  // Spans 0 to 10 and 6 to 16 share min(10, 16) - max(0, 6) = 4; spans that do not meet give a
  // negative difference, cut to 0.
  return std::max(0,
                  std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

}  // namespace

peer::FrameRect PlaceNear(const peer::FrameRect& main, const peer::FrameRect& mine,
                          const peer::FrameRect& area, int leastHeight) {
  const int areaRight = area.left + area.width;
  const int areaBottom = area.top + area.height;
  const int mainRight = main.left + main.width;
  const int mainBottom = main.top + main.height;
  // On the work area, the title bar first: a window larger than the area
  // keeps its top-left corner on it.
  const auto onArea = [&](int left, int top, int height) {
    // Also lets the corner candidates below pass areaRight or areaBottom: the clamp pulls them
    // back by the form's own size.
    return peer::FrameRect{std::max(area.left, std::min(left, areaRight - mine.width)),
                           std::max(area.top, std::min(top, areaBottom - height)), mine.width,
                           height};
  };
  // Below, then right, then left: the first that covers nothing.
  if (mainBottom + mine.height <= areaBottom) {
    return onArea(main.left, mainBottom, mine.height);
  }
  if (mainRight + mine.width <= areaRight) {
    return onArea(mainRight, main.top, mine.height);
  }
  if (main.left - mine.width >= area.left) {
    return onArea(main.left - mine.width, main.top, mine.height);
  }
  // Shorter below, when the room there takes its least height: a few lines
  // of it covering nothing are worth more than all of it over the form.
  if (const int room = areaBottom - std::max(mainBottom, area.top);
      leastHeight > 0 && room >= leastHeight) {
    // The only result shorter than asked. With the area ending at 1000, the main window at 800, a
    // height of 300 and a least of 150, the form gets top 800 and height 200.
    return onArea(main.left, areaBottom - room, room);
  }
  // Else, of the places along the main window and in the area's corners,
  // the one that covers least of it; the earlier wins a tie.
  const peer::FrameRect candidates[] = {
      onArea(main.left, mainBottom, mine.height),
      onArea(mainRight, main.top, mine.height),
      onArea(main.left - mine.width, main.top, mine.height),
      onArea(main.left, main.top - mine.height, mine.height),
      onArea(area.left, area.top, mine.height),
      onArea(areaRight, area.top, mine.height),
      onArea(area.left, areaBottom, mine.height),
      onArea(areaRight, areaBottom, mine.height),
  };
  const auto covered = [&](const peer::FrameRect& place) {
    return long(Overlap(place.left, place.width, main.left, main.width)) *
           Overlap(place.top, place.height, main.top, main.height);
  };
  const peer::FrameRect* best = &candidates[0];
  for (const peer::FrameRect& place : candidates) {
    if (covered(place) < covered(*best)) {
      best = &place;
    }
  }
  return *best;
}

peer::FrameRect KeptOnArea(const peer::FrameRect& frame, const peer::FrameRect& area) {
  peer::FrameRect kept = frame;
  // The size is kept and only the position moves: in an area from 0 to 1000, a 300 wide frame at
  // 900 goes to 700. A 1200 wide one goes to 0, since the outer max favours the left edge.
  kept.left = std::max(area.left, std::min(frame.left, area.left + area.width - frame.width));
  kept.top = std::max(area.top, std::min(frame.top, area.top + area.height - frame.height));
  return kept;
}

std::string ExceptionMessageText(std::string_view message) {
  std::string text(message);
  // Compares character codes: letters, digits and also '?' get a full stop, while '.', '!' and ')'
  // do not. The cast makes UTF-8 bytes above 127 count as large where char is signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text.push_back('.');
  }
  return text;
}

}  // namespace vcl
