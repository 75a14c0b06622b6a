#pragma once

// A document held in memory, for the tests, fuzzers and benches that need
// the document's rules without a window: its appends set Modified directly,
// as the window's change handler does for the text area.

#include <string>
#include <string_view>
#include <utility>

#include "document/arena_document.h"

namespace testing_support {

class TextDocument final : public document::ArenaDocument {
 public:
  TextDocument() = default;
  explicit TextDocument(std::string text) : text_(std::move(text)) {}

  void Clear() override {
    text_.clear();
    modified_ = true;
  }
  std::string Text() const override { return text_; }
  bool Modified() const override { return modified_; }
  void SetModified(bool modified) override { modified_ = modified; }

 protected:
  bool AtLineStart() const override {
    return text_.empty() || text_.ends_with(document::kLineBreak);
  }
  void AppendRaw(std::string_view bytes) override {
    text_.append(bytes);
    modified_ = true;
  }

 private:
  std::string text_;
  bool modified_ = false;
};

// One line appended, as AppendLines appends each of its lines.
inline void AppendLine(document::ArenaDocument& document, std::string_view line) {
  const std::string one(line);
  document.AppendLines({&one, 1});
}

}  // namespace testing_support
