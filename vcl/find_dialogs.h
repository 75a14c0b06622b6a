#pragma once

// The modeless Find and Replace dialogs. They only ask: what to look for
// and how; the window that owns them searches its own text when OnFind or
// OnReplace runs, and the dialog stays up meanwhile.

#include <memory>
#include <string>

#include "vcl/controls.h"

namespace vcl {

class TFindDialog : public TComponent, private peer::FindEvents {
 public:
  explicit TFindDialog(TComponent* AOwner);
  ~TFindDialog() override;

  // Code page text; the dialog shows these when it opens and they follow
  // what the person types in it.
  std::string FindText;
  bool MatchCase = false;
  bool WholeWord = false;
  bool Down = true;

  // Shows the dialog over the form that owns it, or brings it forward.
  void Execute();
  void CloseDialog();
  bool Showing() const { return peer_->Showing(); }

  // Find Next was pressed.
  TNotifyEvent OnFind;

 protected:
  TFindDialog(TComponent* AOwner, bool replace);
  virtual peer::FindQuery Query() const;
  virtual void Take(const peer::FindQuery& query);
  virtual void Pressed(peer::FindAction action);

 private:
  void PeerFind(peer::FindAction action, const peer::FindQuery& query) override;

  std::unique_ptr<peer::FindDialog> peer_;
};

class TReplaceDialog : public TFindDialog {
 public:
  explicit TReplaceDialog(TComponent* AOwner);

  std::string ReplaceText;
  // Replace or Replace All was pressed; ReplaceAll says which.
  TNotifyEvent OnReplace;
  bool ReplaceAll = false;

 protected:
  peer::FindQuery Query() const override;
  void Take(const peer::FindQuery& query) override;
  void Pressed(peer::FindAction action) override;
};

}  // namespace vcl
