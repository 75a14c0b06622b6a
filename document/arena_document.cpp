#include "document/arena_document.h"

namespace document {

namespace {

// Joins one line to `piece` as the rule has it for a text that does or does
// not end at a line start, and says whether the text ends at one afterwards.
// What is added is two bytes at least, so its own end tells.
bool JoinLine(std::string& piece, std::string_view line, bool atLineStart) {
  const std::size_t from = piece.size();
  if (atLineStart) {
    piece.append(line).append(kLineBreak);
  } else {
    piece.append(kLineBreak).append(line);
  }
  return std::string_view(piece).substr(from).ends_with(kLineBreak);
}

}  // namespace

void ArenaDocument::AppendLines(std::span<const std::string> lines) {
  if (lines.empty()) {
    return;
  }
  std::size_t size = 0;
  for (const std::string& line : lines) {
    size += line.size() + kLineBreak.size();
  }
  std::string piece;
  piece.reserve(size);
  bool atLineStart = AtLineStart();
  for (const std::string& line : lines) {
    atLineStart = JoinLine(piece, line, atLineStart);
  }
  AppendRaw(piece);
}

}  // namespace document
