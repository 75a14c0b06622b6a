#include "vcl/controls.h"

#include <algorithm>
#include <exception>
#include <new>

#include "text/failure.h"
#include "vcl/forms.h"

namespace vcl {
namespace {

// The window a control sits in learns of every change to its tab order.
void TellForm(TWinControl* parent) {
  for (TWinControl* at = parent; at != nullptr; at = at->Parent()) {
    if (auto* form = dynamic_cast<TForm*>(at)) {
      form->TabChainChanged();
      return;
    }
  }
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_ != nullptr) {
    owner_->components_.push_back(this);
  }
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_ != nullptr) {
    std::erase(owner_->components_, this);
  }
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    delete components_.back();  // unregisters itself
  }
}

TControl::TControl(TComponent* AOwner, std::unique_ptr<peer::Control> peer)
    : TComponent(AOwner), peer_(std::move(peer)) {
  peer_->SetEvents(*this);
}

// What a control owns goes first, while the native window it may sit in
// still exists.
TControl::~TControl() {
  DestroyComponents();
  SetParent(nullptr);
}

// What it owns goes while it is still a TWinControl: those children leave
// its tab list as they go.
TWinControl::~TWinControl() {
  DestroyComponents();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) {
    return;
  }
  if (parent_ != nullptr) {
    std::erase(parent_->tabList_, this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    if (auto* win = dynamic_cast<TWinControl*>(this)) {
      parent_->tabList_.push_back(win);
    }
  }
  peer_->SetParent(parent_ != nullptr ? &parent_->Peer() : nullptr);
  if (dynamic_cast<TWinControl*>(this) != nullptr) {
    TellForm(parent_);
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  StoreBounds(left, top, width, height);
  peer_->SetBounds(left, top, width, height);
}

void TControl::StoreBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void TControl::SetCaption(std::string_view caption) {
  dynamic_cast<peer::Captioned&>(*peer_).SetCaption(caption);
}

std::string TControl::Caption() const {
  return dynamic_cast<const peer::Captioned&>(*peer_).Caption();
}

void TControl::SetFont(const TFont& font) {
  font_ = std::make_unique<TFont>(font);
  peer_->SetFont(font);
}

TFont TControl::Font() const {
  if (font_) {
    return *font_;
  }
  return parent_ != nullptr ? parent_->Font() : TFont{};
}

void TControl::SetHint(std::string_view hint) {
  hint_ = hint;
  peer_->SetHint(hint_, showHint_);
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  peer_->SetHint(hint_, showHint_);
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* parent = Parent();
  if (parent == nullptr) {
    return;
  }
  auto& list = parent->tabList_;
  std::erase(list, this);
  const auto at = std::clamp<std::size_t>(order < 0 ? list.size() : order, 0, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  TellForm(parent);
}

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) {
    return -1;
  }
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void RunHandler(const std::function<void()>& handler, const TComponent* source) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    // The library's own name for it means nothing to a person. Commands
    // build what they need before they change the document, so a failure
    // leaves it as it was.
    Application->ShowException(text::Failure("There is not enough memory to finish this command"),
                               FormOf(source));
  } catch (const std::exception& error) {
    Application->ShowException(error, FormOf(source));
  } catch (...) {
    Application->ShowException(text::Failure("Unexpected error"), FormOf(source));
  }
}

}  // namespace vcl
