#include "document/arena_document.h"

namespace document {

void ArenaDocument::AppendLine(std::string_view line) {
  std::string piece;
  piece.reserve(line.size() + kLineBreak.size());
  if (AtLineStart()) {
    piece.append(line).append(kLineBreak);
  } else {
    piece.append(kLineBreak).append(line);
  }
  AppendRaw(piece);
}

void TextDocument::Clear() {
  text_.clear();
  modified_ = true;
}

bool TextDocument::AtLineStart() const {
  return text_.empty() || text_.ends_with(kLineBreak);
}

void TextDocument::AppendRaw(std::string_view bytes) {
  text_.append(bytes);
  modified_ = true;
}

}  // namespace document
