#pragma once

// The base of every component of our form layer: ownership by components,
// parents, geometry in 96-dpi pixels, fonts, hints and the tab order.
// Windows are written against these classes and never see the toolkit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/peer.h"

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

using TFont = peer::Font;
inline constexpr std::uint32_t clBlue = 0x0000FF;

// A component is owned by another and destroyed with it, the last created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return components_; }

 protected:
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

class TWinControl;

class TControl : public TComponent, protected peer::ControlEvents {
 public:
  ~TControl() override;

  void SetParent(TWinControl* parent);
  TWinControl* Parent() const { return parent_; }

  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // A control without a font of its own shows its parent's.
  void SetFont(const TFont& font);
  TFont Font() const;
  bool ParentFont() const { return !font_; }

  void SetHint(std::string_view hint);
  const std::string& Hint() const { return hint_; }
  void SetShowHint(bool show);
  bool ShowHint() const { return showHint_; }

  // What a screen reader calls the control; labels set it for the control
  // they stand beside (TLabel::SetFocusControl).
  void SetAccessibleName(std::string_view name) { peer_->SetAccessibleName(name); }

  void SetVisible(bool visible) { peer_->SetVisible(visible); }
  bool Visible() const { return peer_->Visible(); }

  peer::Control& Peer() const { return *peer_; }
  template <typename P>
  P& PeerAs() const {
    return static_cast<P&>(*peer_);
  }

 protected:
  TControl(TComponent* AOwner, std::unique_ptr<peer::Control> peer);
  // Only controls that show a caption make these public: inputs, the memo,
  // panels and images have none.
  void SetCaption(std::string_view caption);
  std::string Caption() const;
  // Records the geometry without moving the control (windows place themselves).
  void StoreBounds(int left, int top, int width, int height);

 private:
  std::unique_ptr<peer::Control> peer_;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::unique_ptr<TFont> font_;
  std::string hint_;
  bool showHint_ = false;
};

// A control that can hold others and take the keyboard focus.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  // Position among the parent's focusable children; moving one shifts the others.
  void SetTabOrder(int order);
  int TabOrder() const;
  const std::vector<TWinControl*>& TabList() const { return tabList_; }

  void SetFocus() { Peer().SetFocus(); }
  bool Focused() const { return Peer().Focused(); }

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  std::vector<TWinControl*> tabList_;
};

// Runs a person's handler; an exception that escapes it is reported by the
// application, in a box that belongs to the window of `source` when given,
// and goes no further, so the event loop never sees one.
void RunHandler(const std::function<void()>& handler, const TComponent* source = nullptr);

}  // namespace vcl
