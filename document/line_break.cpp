/*
 * Counts the line breaks in bytes, picks the kind used most, and turns CR LF text into text with
 * another break. Finding a style is counting followed by choosing, and both steps can be called
 * alone. The writer remembers a CR that ends a piece until the next non-empty piece shows whether
 * an LF follows, so Finish must come after the last Write or that CR is lost. The size functions
 * foretell the converted length from one fact: each pair loses one byte when it becomes LF or CR.
 */
#include "document/line_break.h"

#include <algorithm>
#include <array>
#include <utility>

namespace document {

std::string_view LineBreakBytes(LineBreak lineBreak) {
  switch (lineBreak) {
    case LineBreak::CrLf:
      return "\r\n";
    case LineBreak::Lf:
      return "\n";
    case LineBreak::Cr:
      return "\r";
  }
  return "\r\n";
}

std::string_view LineBreakName(LineBreak lineBreak) {
  switch (lineBreak) {
    case LineBreak::CrLf:
      return "CR LF";
    case LineBreak::Lf:
      return "LF";
    case LineBreak::Cr:
      return "CR";
  }
  return "CR LF";
}

LineBreakCounts CountLineBreaks(std::string_view bytes) {
  // Counting a byte is the library's fast loop; pairs are few lookups more.
  const auto crs = std::size_t(std::count(bytes.begin(), bytes.end(), '\r'));
  const auto lfs = std::size_t(std::count(bytes.begin(), bytes.end(), '\n'));
  std::size_t pairs = 0;
  // A pair needs both bytes, so text with only one kind skips the search.
  if (crs != 0 && lfs != 0) {
    for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos;
         cr = bytes.find('\r', cr + 1)) {
      pairs += cr + 1 < bytes.size() && bytes[cr + 1] == '\n';
    }
  }
  // Each pair was counted among the CRs and again among the LFs, so it is taken off both:
  // "a\r\nb\n" has 1 CR, 2 LFs and 1 pair, giving {1, 1, 0}.
  return {pairs, lfs - pairs, crs - pairs};
}

LineBreakStyle FindLineBreaks(std::string_view bytes) {
  return LineBreakStyleOf(CountLineBreaks(bytes));
}

LineBreakStyle LineBreakStyleOf(const LineBreakCounts& counts) {
  // In the order that wins a tie.
  const std::array<std::pair<LineBreak, std::size_t>, 3> byKind{
      {{LineBreak::CrLf, counts.crLf}, {LineBreak::Lf, counts.lf}, {LineBreak::Cr, counts.cr}}};
  LineBreakStyle style;
  std::size_t most = 0;
  int kinds = 0;
  for (const auto& [kind, count] : byKind) {
    kinds += count != 0;
    // Strictly more, so a tie keeps the earlier kind, and no breaks at all leaves the default CR
    // LF.
    if (count > most) {
      most = count;
      style.kind = kind;
    }
  }
  style.mixed = kinds > 1;
  return style;
}

LineBreakWriter::LineBreakWriter(LineBreak lineBreak, Sink sink)
    : lineBreak_(lineBreak), sink_(std::move(sink)) {}

void LineBreakWriter::Write(std::string_view piece) {
  if (lineBreak_ == LineBreak::CrLf) {
    sink_(piece);
    return;
  }
  const std::string_view replacement = LineBreakBytes(lineBreak_);
  converted_.clear();
  std::size_t from = 0;
  // An empty piece tells nothing about the next byte, so the CR goes on waiting.
  if (carriageReturnWaiting_ && !piece.empty()) {
    carriageReturnWaiting_ = false;
    if (piece.front() == '\n') {
      converted_.append(replacement);
      from = 1;
    } else {
      converted_.push_back('\r');
    }
  }
  for (std::size_t cr = piece.find('\r', from); cr != std::string_view::npos;
       cr = piece.find('\r', from)) {
    converted_.append(piece.substr(from, cr - from));
    if (cr + 1 == piece.size()) {
      carriageReturnWaiting_ = true;
      from = piece.size();
      break;
    }
    const bool pair = piece[cr + 1] == '\n';
    converted_.append(pair ? replacement : std::string_view("\r"));
    from = cr + (pair ? 2 : 1);
  }
  converted_.append(piece.substr(std::min(from, piece.size())));
  if (!converted_.empty()) {
    sink_(converted_);
  }
}

void LineBreakWriter::Finish() {
  if (carriageReturnWaiting_) {
    carriageReturnWaiting_ = false;
    sink_("\r");
  }
}

std::size_t SizeWithLineBreak(std::string_view text, LineBreak lineBreak) {
  if (lineBreak == LineBreak::CrLf) {
    return text.size();
  }
  return text.size() - CountLineBreaks(text).crLf;
}

std::size_t SizeWithLineBreak(std::size_t size, std::size_t pairs, LineBreak lineBreak) {
  // Text of `size` bytes holds at most size / 2 pairs; the cap keeps the subtraction from wrapping
  // below zero.
  return lineBreak == LineBreak::CrLf ? size : size - std::min(size / 2, pairs);
}

std::size_t TextForHead(std::size_t count, LineBreak lineBreak) {
  // One byte more for a CR whose LF was cut off: it is held back, not written.
  return lineBreak == LineBreak::CrLf ? count : 2 * count + 1;
}

void HeadWithLineBreak(std::string_view text, LineBreak lineBreak, std::size_t count,
                       std::string& into) {
  into.clear();
  LineBreakWriter writer(lineBreak, [&](std::string_view piece) {
    // The room left shrinks to 0 once `into` holds `count` bytes, and later pieces then add
    // nothing.
    into.append(piece.substr(0, count - std::min(count, into.size())));
  });
  writer.Write(text);
  // A CR left waiting ends a whole text; at a cut it falls past `count`.
  writer.Finish();
}

}  // namespace document
