#pragma once

// The document as the main window holds it: the text lives only in the text
// area, and the document's rules run on it through this adapter.

#include "document/arena_document.h"
#include "vcl/stdctrls.h"

namespace ui {

class MemoDocument final : public document::ArenaDocument {
 public:
  explicit MemoDocument(vcl::TMemo& memo) : memo_(memo) {}

  void Clear() override { memo_.Clear(); }
  std::string Text() const override { return memo_.Text(); }
  void ReadText(const std::function<void(std::string_view)>& sink) const override {
    memo_.ReadText(sink);
  }
  bool Modified() const override { return memo_.Modified(); }
  void SetModified(bool modified) override { memo_.SetModified(modified); }

 protected:
  bool AtLineStart() const override { return memo_.Empty() || memo_.EndsWithLineBreak(); }
  // The text area reports the change, and the window's change handler sets Modified.
  void AppendRaw(std::string_view bytes) override { memo_.AppendText(bytes); }

 private:
  vcl::TMemo& memo_;
};

}  // namespace ui
