#pragma once

// The line break a document is saved with. The text area holds CR LF
// whatever the file had; the file's own break is a property of the document,
// found when it is opened and put back as it is written, so a file goes out
// with the breaks it came in with.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace document {

enum class LineBreak { CrLf, Lf, Cr };

// The bytes of a break, and its name as the Check window shows it.
std::string_view LineBreakBytes(LineBreak lineBreak);
std::string_view LineBreakName(LineBreak lineBreak);

// The break a document is written with. `mixed`: the file it was opened
// from had more than one kind, and `kind` is the one it used most.
struct LineBreakStyle {
  LineBreak kind = LineBreak::CrLf;
  bool mixed = false;
  friend bool operator==(const LineBreakStyle&, const LineBreakStyle&) = default;
};

// How many breaks of each kind bytes hold: CR LF is one break, a CR or an
// LF alone another.
struct LineBreakCounts {
  std::size_t crLf = 0;
  std::size_t lf = 0;
  std::size_t cr = 0;
  std::size_t Total() const { return crLf + lf + cr; }
};
LineBreakCounts CountLineBreaks(std::string_view bytes);

// The breaks of a file's bytes: CR LF is one break, a CR or an LF alone
// another. The kind used most wins; on a tie CR LF, then LF, then CR. A
// file without breaks is CR LF, as a new document is.
LineBreakStyle FindLineBreaks(std::string_view bytes);
// The same from the counts of a file read in pieces.
LineBreakStyle LineBreakStyleOf(const LineBreakCounts& counts);

// Hands on text with CR LF breaks as text with `lineBreak`, piece by piece
// however the pieces cut it: a CR at the end of one piece and an LF at the
// start of the next are one break. Other bytes, a lone CR or LF among them,
// pass as they are. Finish hands on what a last piece left waiting.
class LineBreakWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  LineBreakWriter(LineBreak lineBreak, Sink sink);

  void Write(std::string_view piece);
  void Finish();

 private:
  LineBreak lineBreak_;
  Sink sink_;
  bool carriageReturnWaiting_ = false;
  // Reused for every piece, so a large text costs no allocation per piece.
  std::string converted_;
};

// The size of text with CR LF breaks once each pair is `lineBreak`.
std::size_t SizeWithLineBreak(std::string_view text, LineBreak lineBreak);
// The same from the text's size and its count of CR LF pairs, for a holder
// that knows both without the text being read.
std::size_t SizeWithLineBreak(std::size_t size, std::size_t pairs, LineBreak lineBreak);

// How many bytes of text with CR LF breaks give at least `count` bytes once
// each pair is `lineBreak`: a pair may become one byte.
std::size_t TextForHead(std::size_t count, LineBreak lineBreak);
// The first `count` bytes (all when fewer) of `text`, the start of a text
// with CR LF breaks at least TextForHead(count) long or the whole of it,
// once each pair is `lineBreak`, into `into`, whose storage is reused.
void HeadWithLineBreak(std::string_view text, LineBreak lineBreak, std::size_t count,
                       std::string& into);

}  // namespace document
