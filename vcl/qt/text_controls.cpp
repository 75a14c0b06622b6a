// The single-line input and the document area, which take in only what the
// code page holds and what will be saved.

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "vcl/qt/control.h"
#include "vcl/qt/document_view.h"
#include "vcl/qt/keys.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {
namespace {

bool ClipboardHoldsText() {
  return !QGuiApplication::clipboard()->text().isEmpty();
}

// Lets in what an input holds: text pasted with line breaks keeps its first
// line, as a single-line input on the desktop does, without control
// characters or what the code page lacks, and the text that stood after the
// caret stays where it was.
class LineValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    QString before = input.left(pos);
    QString after = input.mid(pos);
    // Both halves are always cleaned, so neither call may be skipped.
    const bool changedBefore = CleanForInput(before);
    const bool changedAfter = CleanForInput(after);
    if (changedBefore || changedAfter) {
      input = before + after;
      pos = int(before.size());
    }
    return Acceptable;
  }
};

class LineEdit final : public QLineEdit {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!HandleCommand(event, [this](QKeyEvent* command) { QLineEdit::keyPressEvent(command); })) {
      QLineEdit::keyPressEvent(event);
    }
  }
};

class QtEdit final : public QtControl<peer::Edit, LineEdit> {
 public:
  QtEdit() {
    // The toolkit's own default maximum would cut long names silently.
    Q()->setMaxLength(std::numeric_limits<int>::max());
    Q()->setValidator(new LineValidator(Q()));
  }
  std::string Text() const override { return ToBytes(Q()->text()); }
  void Undo() override { Q()->undo(); }
  void CutToClipboard() override { Q()->cut(); }
  void CopyToClipboard() override { Q()->copy(); }
  // Through the validator, as the paste key goes.
  void PasteFromClipboard() override { Q()->paste(); }
  void DeleteForward() override { Q()->del(); }
  void SelectAll() override { Q()->selectAll(); }
  bool CanUndo() const override { return Q()->isUndoAvailable(); }
  bool HasChosenText() const override { return Q()->hasSelectedText(); }
  bool CanPaste() const override { return ClipboardHoldsText(); }
  void SetText(std::string_view text) override {
    QString shown = FromBytes(text);
    CleanForInput(shown);
    Q()->setText(shown);
  }
};

// The document area. Every way text comes in (keys, input methods, paste,
// drops) passes through here, so the area only ever holds what will be saved,
// with every line break a paragraph break.
class DocumentEdit final : public DocumentView {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Shift+Enter would insert a soft line break that no file holds.
      QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, QStringLiteral("\r"));
      QPlainTextEdit::keyPressEvent(&plain);
      event->setAccepted(plain.isAccepted());
      return;
    }
    if (HandleCommand(event,
                      [this](QKeyEvent* command) { QPlainTextEdit::keyPressEvent(command); })) {
      return;
    }
    QString text = event->text();
    if (CleanForDocument(text)) {
      insertPlainText(text);
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    QString commit = event->commitString();
    if (CleanForDocument(commit)) {
      QInputMethodEvent fixed(event->preeditString(), event->attributes());
      fixed.setCommitString(commit, event->replacementStart(), event->replacementLength());
      QPlainTextEdit::inputMethodEvent(&fixed);
      return;
    }
    QPlainTextEdit::inputMethodEvent(event);
  }

  void insertFromMimeData(const QMimeData* source) override {
    QString text = source->text();
    CleanForDocument(text);
    insertPlainText(text);
  }
};

class QtMemo final : public QtControl<peer::Memo, DocumentEdit> {
 public:
  ~QtMemo() override { WaitForFreeing(); }
  QtMemo() {
    Q()->setLineWrapMode(QPlainTextEdit::NoWrap);
    Q()->setTabChangesFocus(true);
    Q()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Q()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(Q(), &QPlainTextEdit::textChanged, [this] {
      if (!quietChanges_) {
        Events().PeerChanged();
      }
    });
  }
  void ReadText(const std::function<void(std::string_view)>& sink) const override {
    ToDocumentBytes(*Q()->document(), sink);
  }
  // Each line break is one unit in the toolkit and two bytes in the text;
  // the count leaves out the ending unit every document has.
  std::size_t Length() const override {
    const QTextDocument* doc = Q()->document();
    return std::size_t(doc->characterCount() - 1 + doc->blockCount() - 1);
  }
  int LineCount() const override { return Q()->document()->blockCount(); }
  // Line by line from the start, so a large document costs what the head costs.
  void ReadHead(std::size_t count, std::string& into) const override {
    QString head;
    for (QTextBlock block = Q()->document()->begin();
         block.isValid() && std::size_t(head.size()) < count; block = block.next()) {
      if (block != Q()->document()->begin()) {
        head += QChar::ParagraphSeparator;
      }
      head += block.text();
    }
    into.clear();
    ToDocumentBytes(head, [&](std::string_view piece) { into += piece; });
    into.resize(std::min(into.size(), count));
  }
  void SetText(std::string_view text) override {
    // Emptying a large document in place walks all its lines in the
    // window's turn; a fresh one is shown instead and the old freed aside.
    if (Q()->document()->characterCount() >= kFreeAside) {
      quietChanges_ = true;
      FreeLater(ShowFreshDocument());
      quietChanges_ = false;
    }
    if (text.size() < kSetTextInPieces) {
      Q()->setPlainText(FromDocumentBytes(text));
      return;
    }
    SetTextInPieces(text);
  }
  // The staged text goes into a new document that the area shows as it
  // fills, while the one it held waits aside, whole, with its undo history.
  // A document laid out for the view as it fills is the toolkit's cheapest
  // way in: one handed to the view full would have a layout made for every
  // line at once, which costs seconds and the memory of the text again.
  void BeginStaged(std::size_t) override {
    DropStaged();
    const QTextCursor caret = Q()->textCursor();
    aside_ = {caret.anchor(), caret.position(), Q()->horizontalScrollBar()->value(),
              Q()->verticalScrollBar()->value()};
    quietChanges_ = true;
    previous_ = ShowFreshDocument();
    Q()->document()->setUndoRedoEnabled(false);
    stagedEnd_ = QTextCursor(Q()->document());
  }
  void AppendStaged(std::string_view piece) override {
    if (previous_) {
      stagedEnd_.insertText(FromDocumentBytes(piece));
    }
  }
  void ShowStaged() override {
    if (!previous_) {
      return;
    }
    stagedEnd_ = QTextCursor();
    FreeLater(std::move(previous_));
    Q()->document()->setUndoRedoEnabled(true);
    Q()->moveCursor(QTextCursor::Start);
    quietChanges_ = false;
    Events().PeerChanged();
  }
  void DropStaged() override {
    if (!previous_) {
      return;
    }
    stagedEnd_ = QTextCursor();
    std::unique_ptr<QTextDocument> staged(Q()->document());
    staged->setParent(nullptr);
    previous_->setParent(Q());
    Q()->setDocument(previous_.release());
    FreeLater(std::move(staged));
    QTextCursor caret(Q()->document());
    caret.setPosition(aside_.anchor);
    caret.setPosition(aside_.position, QTextCursor::KeepAnchor);
    Q()->setTextCursor(caret);
    Q()->horizontalScrollBar()->setValue(aside_.scrollX);
    Q()->verticalScrollBar()->setValue(aside_.scrollY);
    quietChanges_ = false;
  }
  void SetReadOnly(bool readOnly) override { Q()->setReadOnly(readOnly); }

  // Outside the undo history, which the toolkit empties when it is switched
  // off: Undo could otherwise take back an entry's last line alone.
  //
  // The toolkit moves a caret or a chosen end that stands where text is
  // inserted along with it; only a bare caret at the end is left to go.
  void Append(std::string_view text) override {
    QTextDocument* document = Q()->document();
    const QTextCursor caret = Q()->textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    const bool follows = !caret.hasSelection() && caret.atEnd();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(FromDocumentBytes(text));
    document->setUndoRedoEnabled(true);
    const QTextCursor moved = Q()->textCursor();
    if (!follows && (moved.anchor() != anchor || moved.position() != position)) {
      QTextCursor kept(document);
      kept.setPosition(anchor);
      kept.setPosition(position, QTextCursor::KeepAnchor);
      Q()->setTextCursor(kept);
    }
  }
  bool Empty() const override { return Q()->document()->isEmpty(); }
  bool EndsWithLineBreak() const override {
    const QTextDocument* doc = Q()->document();
    return doc->blockCount() > 1 && doc->lastBlock().length() == 1;
  }
  // Every line is a block of its own: the area never wraps.
  void SetCaretLine(int line) override {
    const QTextDocument* doc = Q()->document();
    QTextBlock block = doc->findBlockByNumber(std::max(0, line));
    if (!block.isValid()) {
      block = doc->lastBlock();
    }
    // The lines around first, then the line itself, so it shows with them.
    const int around = peer::Memo::kLinesAround;
    for (const QTextBlock& shown :
         {doc->findBlockByNumber(std::max(0, block.blockNumber() - around)),
          doc->findBlockByNumber(std::min(doc->blockCount() - 1, block.blockNumber() + around)),
          block}) {
      Q()->setTextCursor(QTextCursor(shown.isValid() ? shown : block));
      Q()->ensureCursorVisible();
    }
  }
  int CaretLine() const override { return Q()->textCursor().blockNumber(); }

  void Undo() override { Q()->undo(); }
  void CutToClipboard() override { Q()->cut(); }
  void CopyToClipboard() override { Q()->copy(); }
  // Through insertFromMimeData, as the paste key goes.
  void PasteFromClipboard() override { Q()->paste(); }
  void DeleteForward() override {
    QTextCursor caret = Q()->textCursor();
    caret.deleteChar();
    Q()->setTextCursor(caret);
  }
  void SelectAll() override { Q()->selectAll(); }
  bool CanUndo() const override { return Q()->document()->isUndoAvailable(); }
  bool HasChosenText() const override { return Q()->textCursor().hasSelection(); }
  bool CanPaste() const override { return ClipboardHoldsText(); }

  peer::TextRange Selection() const override {
    const QTextCursor caret = Q()->textCursor();
    const std::size_t start = ByteOf(caret.selectionStart());
    return {start, ByteOf(caret.selectionEnd()) - start};
  }
  void Select(peer::TextRange range) override {
    QTextCursor chosen(Q()->document());
    chosen.setPosition(PositionOf(range.start));
    chosen.setPosition(PositionOf(range.start + range.length, true), QTextCursor::KeepAnchor);
    Q()->setTextCursor(chosen);
    Q()->ensureCursorVisible();
  }
  void ReplaceSelection(std::string_view text) override {
    QString put = FromDocumentBytes(text);
    CleanForDocument(put);
    QTextCursor caret = Q()->textCursor();
    caret.beginEditBlock();
    caret.insertText(put);
    caret.endEditBlock();
    Q()->setTextCursor(caret);
    Q()->ensureCursorVisible();
  }

 private:
  // The toolkit makes a block of every line, some 170 ms a megabyte: a large
  // text goes in by pieces that end after a line break, and the window
  // paints and runs its timers in between. The person's input is kept for
  // when the text is all in, so nothing is typed into half a document.
  void SetTextInPieces(std::string_view text) {
    constexpr std::size_t kPiece = 256 * 1024;
    quietChanges_ = true;
    Q()->clear();  // the undo history goes too, as with setPlainText
    QTextDocument* document = Q()->document();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t cut = std::min(text.size(), at + kPiece);
      if (cut < text.size()) {
        const std::size_t lf = text.find('\n', cut);
        cut = lf == std::string_view::npos ? text.size() : lf + 1;
      }
      end.movePosition(QTextCursor::End);
      end.insertText(FromDocumentBytes(text.substr(at, cut - at)));
      at = cut;
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    document->setUndoRedoEnabled(true);
    Q()->moveCursor(QTextCursor::Start);
    quietChanges_ = false;
    Events().PeerChanged();
  }

  // A line break is one position in the toolkit's text and two bytes in
  // ours: a block's bytes start its line count further on.
  std::size_t ByteOf(int position) const {
    return std::size_t(position) + std::size_t(Q()->document()->findBlock(position).blockNumber());
  }
  // The position of a byte; one inside a line break is taken to the end of
  // the line when `after`, else to its start.
  int PositionOf(std::size_t byte, bool after = false) const {
    const QTextDocument* doc = Q()->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
      const std::size_t start = std::size_t(block.position() + block.blockNumber());
      const std::size_t textEnd = start + std::size_t(block.length() - 1);
      if (byte <= textEnd || !block.next().isValid()) {
        return block.position() + int(std::min(byte, textEnd) - start);
      }
      if (byte < textEnd + 2) {
        return after ? block.next().position() : block.position() + block.length() - 1;
      }
    }
    return 0;
  }

  // An empty document made as the shown one is, which the view shows
  // instead; the one it showed is handed back, whole.
  std::unique_ptr<QTextDocument> ShowFreshDocument() {
    QTextDocument* shown = Q()->document();
    auto* fresh = new QTextDocument(Q());
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(shown->defaultFont());
    fresh->setDefaultTextOption(shown->defaultTextOption());
    fresh->setDocumentMargin(shown->documentMargin());
    // The view deletes a document of its own when given another.
    shown->setParent(nullptr);
    Q()->setDocument(fresh);
    return std::unique_ptr<QTextDocument>(shown);
  }

  // Freeing a document walks every one of its lines, most of a second for
  // a few million, so a document the area no longer shows is freed by a
  // thread of its own rather than in the window's turn.
  void FreeLater(std::unique_ptr<QTextDocument> document) {
    WaitForFreeing();
    QTextDocument* freed = document.release();
    freeing_.reset(QThread::create([freed] { delete freed; }));
    freed->moveToThread(freeing_.get());
    freeing_->start();
  }
  void WaitForFreeing() {
    if (freeing_) {
      freeing_->wait();
      freeing_.reset();
    }
  }

  // About a megabyte: freeing fewer characters costs less than a frame.
  static constexpr int kFreeAside = 1 << 20;
  bool quietChanges_ = false;
  // While a text is staged: the document held before, and where its caret
  // and scroll bars were.
  std::unique_ptr<QTextDocument> previous_;
  struct {
    int anchor = 0, position = 0, scrollX = 0, scrollY = 0;
  } aside_;
  QTextCursor stagedEnd_;
  std::unique_ptr<QThread> freeing_;
};

}  // namespace

std::unique_ptr<peer::Edit> NewEdit() {
  return std::make_unique<QtEdit>();
}

std::unique_ptr<peer::Memo> NewMemo() {
  return std::make_unique<QtMemo>();
}

}  // namespace vcl::qt
