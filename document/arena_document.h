#pragma once

// The document: the text that collects the entries and whatever the person
// types, with its Modified flag. This class owns the document's rules (how a
// line is joined to the text); the text itself lives in a holder chosen by a
// subclass: the main window's text area in the program, a plain string in
// the tests (tests/support/text_document.h).

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace document {

inline constexpr std::string_view kLineBreak = "\r\n";

class ArenaDocument {
 public:
  virtual ~ArenaDocument() = default;

  // Adds lines (text without line breaks) at the end, in a single append to
  // the holder, which then shows and reports one change for them all. On an
  // empty text or one ending in CR LF each line is followed by CR LF; after
  // an unterminated last line the first is preceded by CR LF instead, so the
  // text ends with a line break exactly when it did before. Costs what the
  // lines cost, not the text.
  void AppendLines(std::span<const std::string> lines);

  virtual void Clear() = 0;
  // The whole text, byte for byte as held (code page 1252, CR LF breaks).
  virtual std::string Text() const = 0;
  // The same bytes handed to `sink` piece by piece, in order, so that a holder
  // that does not keep them as one string need not build one to be saved.
  virtual void ReadText(const std::function<void(std::string_view)>& sink) const { sink(Text()); }
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;

 protected:
  // True when the text is empty or ends with CR LF.
  virtual bool AtLineStart() const = 0;
  // Adds bytes at the end as they are. The holder reports the change the way
  // it reports any other edit, which is what sets Modified.
  virtual void AppendRaw(std::string_view bytes) = 0;
};

}  // namespace document
