#include "vcl/qt/widgets.h"

#include <QtWidgets/qdrawutil.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "vcl/keyboard_layout.h"
#include "vcl/qt/drop.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/text.h"

namespace vcl::qt {

QWidget* ContainerOf(peer::Control* control) {
  auto* qt = dynamic_cast<QtPeer*>(control);
  return qt != nullptr ? qt->Container() : nullptr;
}

QWidget* WidgetOf(peer::Control* control) {
  auto* qt = dynamic_cast<QtPeer*>(control);
  return qt != nullptr ? qt->Widget() : nullptr;
}

const QPixmap& PixmapFromPng(std::span<const unsigned char> png) {
  static std::map<const unsigned char*, QPixmap> decoded;
  auto [it, inserted] = decoded.try_emplace(png.data());
  if (inserted) {
    it->second.loadFromData(png.data(), uint(png.size()), "PNG");
  }
  return it->second;
}

namespace {

// The fonts the windows were drawn with do not ship with Linux. These come
// with the system's font packages; the sans serif is narrowed a little so
// its captions take the widths the windows give them.
struct FontMapping {
  std::string_view name;
  const char* family;
  int stretch;
};
constexpr FontMapping kFontMappings[] = {
    {"MS Sans Serif", "Liberation Sans", 92},
    {"Lucida Console", "Liberation Mono", QFont::Unstretched},
};

}  // namespace

QFont ToQFont(const peer::Font& font) {
  QFont q(QString::fromStdString(font.name));
  for (const FontMapping& mapping : kFontMappings) {
    if (mapping.name == font.name) {
      q.setFamily(QString::fromLatin1(mapping.family));
      q.setStretch(mapping.stretch);
    }
  }
  q.setPixelSize(font.height < 0 ? -font.height : font.height);
  q.setBold(font.bold);
  return q;
}

namespace {

// What every peer does the same way, over the widget type it wraps.
template <typename Base, typename W>
class QtControl : public Base, public QtPeer {
 public:
  QtControl() : widget_(new W) {}
  ~QtControl() override { delete widget_.data(); }

  QWidget* Widget() const override { return widget_; }
  W* Q() const { return widget_; }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }

  void SetParent(peer::Control* parent) override {
    QWidget* container = parent != nullptr ? ContainerOf(parent) : nullptr;
    widget_->setParent(container);
    if (visible_ && container != nullptr && container->isVisible()) {
      widget_->show();
    }
  }
  void SetBounds(int left, int top, int width, int height) override {
    widget_->setGeometry(left, top, width, height);
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    widget_->setVisible(visible);
  }
  bool Visible() const override { return visible_; }
  // The toolkit passes a font on to the children that have none of their own.
  void SetFont(const peer::Font& font) override { widget_->setFont(ToQFont(font)); }
  void SetHint(std::string_view hint, bool show) override {
    widget_->setToolTip(show ? FromBytes(hint) : QString());
  }
  void SetAccessibleName(std::string_view name) override {
    widget_->setAccessibleName(FromBytes(name));
  }
  void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  // The control that has, or will have when its window is active, the focus.
  bool Focused() const override { return widget_->window()->focusWidget() == widget_; }

 protected:
  peer::ControlEvents& Events() const { return *events_; }

 private:
  QPointer<W> widget_;
  peer::ControlEvents* events_ = nullptr;
  bool visible_ = true;
};

// Buttons and check boxes show their caption as the button text.
template <typename Base, typename W>
class QtButtonLike : public QtControl<Base, W> {
 public:
  QtButtonLike() {
    QObject::connect(this->Q(), &QAbstractButton::clicked,
                     [this] { this->Events().PeerClicked(); });
  }
  void SetCaption(std::string_view caption) override { this->Q()->setText(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(this->Q()->text()); }
};

class QtButton final : public QtButtonLike<peer::Captioned, QPushButton> {
 public:
  // Enter clicks the focused button, as Space does.
  QtButton() { Q()->setAutoDefault(true); }
};

class QtCheckBox final : public QtButtonLike<peer::CheckBox, QCheckBox> {
 public:
  bool Checked() const override { return Q()->isChecked(); }
  void SetChecked(bool checked) override { Q()->setChecked(checked); }
};

class ClickableLabel final : public QLabel {
 public:
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (clicked && rect().contains(event->position().toPoint())) {
      clicked();
    }
  }
};

class QtLabel final : public QtControl<peer::Label, ClickableLabel> {
 public:
  QtLabel() {
    Q()->setTextFormat(Qt::PlainText);
    Q()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Q()->clicked = [this] { Events().PeerClicked(); };
  }
  // Only a label draws its own font's colour; it keeps it from its children.
  void SetFont(const peer::Font& font) override {
    QtControl::SetFont(font);
    QPalette palette = Q()->palette();
    palette.setColor(QPalette::WindowText,
                     font.color != 0 ? QColor::fromRgb(font.color)
                                     : QApplication::palette(Q()).color(QPalette::WindowText));
    Q()->setPalette(palette);
  }
  void SetCaption(std::string_view caption) override { Q()->setText(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(Q()->text()); }
  void SetHandCursor(bool hand) override {
    Q()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
};

class QtGroupBox final : public QtControl<peer::Captioned, QGroupBox> {
 public:
  void SetCaption(std::string_view caption) override { Q()->setTitle(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(Q()->title()); }
};

// A panel with an outer and an inner bevel, one pixel each.
class BevelFrame final : public QFrame {
 public:
  peer::Bevel outer = peer::Bevel::Raised;
  peer::Bevel inner = peer::Bevel::None;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect area = rect();
    for (const peer::Bevel bevel : {outer, inner}) {
      if (bevel != peer::Bevel::None) {
        qDrawShadePanel(&painter, area, palette(), bevel == peer::Bevel::Lowered, 1);
        area.adjust(1, 1, -1, -1);
      }
    }
  }
};

// Screen readers announce a panel as a group of the controls inside it.
QAccessibleInterface* PanelAccessibility(const QString&, QObject* object) {
  auto* panel = dynamic_cast<BevelFrame*>(object);
  return panel != nullptr ? new QAccessibleWidget(panel, QAccessible::Grouping) : nullptr;
}

class QtPanel final : public QtControl<peer::Panel, BevelFrame> {
 public:
  QtPanel() {
    static const bool installed = [] {
      QAccessible::installFactory(PanelAccessibility);
      return true;
    }();
    (void)installed;
  }
  void SetBevels(peer::Bevel outer, peer::Bevel inner) override {
    Q()->outer = outer;
    Q()->inner = inner;
    Q()->update();
  }
};

class QtImage final : public QtControl<peer::Image, QLabel> {
 public:
  QtImage() { Q()->setAlignment(Qt::AlignLeft | Qt::AlignTop); }
  void SetPicturePng(std::span<const unsigned char> png) override {
    Q()->setPixmap(PixmapFromPng(png));
  }
};

// A key pressed with Ctrl or Alt held is a command (copy, paste, select
// all, a menu's letter), never text, and so is a letter pressed in an open
// menu. On a layout whose letters are not Latin, the toolkit names the key by
// that layout's letter, which no command matches; the desktop the windows
// were made for takes the letter a US keyboard has on the same key, and so do
// we, from the key's code. Nothing when the key is Latin or named already.
char UsLetterOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool latinOrNamed = key < 0x100 || key >= Qt::Key_Escape;
  return latinOrNamed ? 0 : keyboard::UsLetterOfXKeyCode(event.nativeScanCode());
}

bool IsCommand(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// The key press as a US keyboard gives it, with `text` to insert.
QKeyEvent AsUsKey(const QKeyEvent& event, const QString& text) {
  const char letter = UsLetterOf(event);
  return QKeyEvent(event.type(), letter != 0 ? int(letter) : event.key(), event.modifiers(),
                   event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers(), text,
                   event.isAutoRepeat(), event.count());
}

// The command a key press with Ctrl or Alt gives, with no text to insert.
QKeyEvent AsCommand(const QKeyEvent& event) {
  return AsUsKey(event, QString());
}

// Hands a command to the widget's own key handling; true when it was one.
template <typename Handle>
bool HandleCommand(QKeyEvent* event, Handle handle) {
  if (!IsCommand(*event)) {
    return false;
  }
  QKeyEvent command = AsCommand(*event);
  handle(&command);
  event->setAccepted(command.isAccepted());
  return true;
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
  void SetText(std::string_view text) override {
    QString shown = FromBytes(text);
    CleanForInput(shown);
    Q()->setText(shown);
  }
};

// The document area. Every way text comes in (keys, input methods, paste,
// drops) passes through here, so the area only ever holds what will be saved,
// with every line break a paragraph break.
class DocumentEdit final : public QPlainTextEdit {
 protected:
  // Qt shapes a line's whole text again at every paint unless the line's
  // layout keeps its glyphs, and the blinking caret repaints its line twice a
  // second: one long line kept a core busy while nobody typed. The line the
  // caret is in keeps its glyphs; the line it left lets them go.
  void paintEvent(QPaintEvent* event) override {
    const QTextBlock line = textCursor().block();
    if (line.blockNumber() != keptLine_) {
      const QTextBlock left = document()->findBlockByNumber(keptLine_);
      if (left.isValid() && left.layout() != nullptr) {
        left.layout()->setCacheEnabled(false);
      }
      keptLine_ = line.blockNumber();
    }
    if (line.layout() != nullptr) {
      line.layout()->setCacheEnabled(true);
    }
    QPlainTextEdit::paintEvent(event);
  }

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

 private:
  int keptLine_ = -1;
};

class QtMemo final : public QtControl<peer::Memo, DocumentEdit> {
 public:
  QtMemo() {
    Q()->setLineWrapMode(QPlainTextEdit::NoWrap);
    Q()->setTabChangesFocus(true);
    Q()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Q()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(Q(), &QPlainTextEdit::textChanged, [this] { Events().PeerChanged(); });
  }
  void ReadText(const std::function<void(std::string_view)>& sink) const override {
    ToDocumentBytes(Q()->document()->toRawText(), sink);
  }
  void SetText(std::string_view text) override { Q()->setPlainText(FromDocumentBytes(text)); }
  // Outside the undo history, which the toolkit empties when it is switched
  // off: Undo could otherwise take back an entry's last line alone.
  void Append(std::string_view text) override {
    QTextDocument* document = Q()->document();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(FromDocumentBytes(text));
    document->setUndoRedoEnabled(true);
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
    QTextCursor caret(block);
    Q()->setTextCursor(caret);
    Q()->ensureCursorVisible();
  }
  int CaretLine() const override { return Q()->textCursor().blockNumber(); }
};

// Enter chooses the selected item. The toolkit's own "activated" signal is
// not used: depending on the style it also follows a single click.
class ChoosingList final : public QListWidget {
 public:
  std::function<void()> chosen;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (currentRow() >= 0 && currentItem()->isSelected() && chosen) {
        chosen();
      }
      event->accept();
      return;
    }
    QListWidget::keyPressEvent(event);
  }
};

class QtListBox final : public QtControl<peer::ListBox, ChoosingList> {
 public:
  QtListBox() {
    Q()->setSelectionMode(QAbstractItemView::SingleSelection);
    Q()->setTextElideMode(Qt::ElideNone);
    Q()->setUniformItemSizes(true);
    Q()->chosen = [this] { Events().PeerItemChosen(); };
    QObject::connect(Q(), &QListWidget::itemDoubleClicked,
                     [this](QListWidgetItem*) { Events().PeerItemChosen(); });
  }
  void SetItems(const std::vector<std::string>& items) override {
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const std::string& item : items) {
      texts.push_back(FromBytes(item));
    }
    Q()->clear();
    Q()->addItems(texts);
    Q()->setCurrentRow(-1);
  }
  int Count() const override { return Q()->count(); }
  std::string Item(int index) const override {
    const QListWidgetItem* item = Q()->item(index);
    return item != nullptr ? ToBytes(item->text()) : std::string();
  }
  int ItemIndex() const override {
    const QListWidgetItem* item = Q()->currentItem();
    return item != nullptr && item->isSelected() ? Q()->currentRow() : -1;
  }
  void SetItemIndex(int index) override {
    if (index < 0 || index >= Q()->count()) {
      Q()->setCurrentRow(-1);
      Q()->clearSelection();
      return;
    }
    Q()->setCurrentRow(index);
    Q()->scrollToItem(Q()->item(index));
  }
};

// A menu or the menu bar, whose letters pick items by the US letter of the
// key, on every layout, as Alt with a letter does on the window below.
template <typename Menu>
class UsLetterMenu final : public Menu {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const char letter = UsLetterOf(*event);
    if (letter == 0 || (event->modifiers() & Qt::ControlModifier) != 0) {
      Menu::keyPressEvent(event);
      return;
    }
    QKeyEvent us = AsUsKey(*event, QString(QChar(letter)));
    Menu::keyPressEvent(&us);
    event->setAccepted(us.isAccepted());
  }
};

// A top-level window: a menu bar above a client area of fixed size.
class Window final : public QMainWindow {
 public:
  std::function<bool()> closeRequested;
  QWidget* client = new QWidget(this);

  Window() {
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }

 protected:
  // Alt with a letter reaches the window only when no menu took it: on a
  // layout without Latin letters the toolkit's own shortcuts miss, so the
  // menu whose access letter is the key's US letter is opened here.
  void keyPressEvent(QKeyEvent* event) override {
    if (!OpenMenuOfLetter(*event)) {
      QMainWindow::keyPressEvent(event);
    }
  }
  bool OpenMenuOfLetter(const QKeyEvent& event) {
    const char letter = UsLetterOf(event);
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if ((event.modifiers() & ~Qt::ShiftModifier) != Qt::AltModifier || letter == 0 ||
        bar == nullptr) {
      return false;
    }
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(letter)));
    for (QAction* action : bar->actions()) {
      if (action->isVisible() && action->isEnabled() &&
          QKeySequence::mnemonic(action->text()) == wanted) {
        bar->setActiveAction(action);
        return true;
      }
    }
    return false;
  }

  void closeEvent(QCloseEvent* event) override {
    // The form decides, and hides the window itself when it may close.
    event->ignore();
    if (closeRequested) {
      closeRequested();
    }
  }
};

class QtForm final : public QtControl<peer::Form, Window> {
 public:
  QtForm() {
    Q()->closeRequested = [this] { return Events().PeerCloseRequested(); };
  }
  QWidget* Container() const override { return Q()->client; }

  void SetCaption(std::string_view caption) override { Q()->setWindowTitle(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(Q()->windowTitle()); }
  void SetBounds(int, int, int, int) override {}
  bool Visible() const override { return Q()->isVisible(); }
  void SetClientSize(int width, int height) override { Q()->client->setFixedSize(width, height); }
  void SetPosition(int left, int top) override {
    framePosition_ = QPoint(left, top);
    if (Q()->isVisible()) {
      // On the screen the toolkit knows the frame and places by it.
      Q()->move(framePosition_);
    } else {
      placePending_ = true;
    }
  }
  peer::FrameRect SettleFrame() override {
    if (Q()->isVisible()) {
      const QRect frame = Q()->frameGeometry();
      return {frame.x(), frame.y(), frame.width(), frame.height()};
    }
    const QSize client = Q()->client->size();
    peer::FrameRect frame = FrameOf(client.width(), client.height());
    frame.left = framePosition_.x();
    frame.top = framePosition_.y();
    return frame;
  }
  peer::FrameRect FrameOf(int clientWidth, int clientHeight) const override {
    const QMargins margins = Margins();
    const QWidget* menu = Q()->menuWidget();
    const int menuHeight = menu != nullptr ? menu->sizeHint().height() : 0;
    return {0, 0, clientWidth + margins.left() + margins.right(),
            clientHeight + menuHeight + margins.top() + margins.bottom()};
  }
  peer::FrameRect WorkArea() const override {
    const QScreen* screen = Q()->screen();
    if (screen == nullptr) {
      screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
      return {0, 0, 0, 0};
    }
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
  }
  void SetStyle(const peer::FormStyle& style) override {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, style.minimizeButton);
    flags.setFlag(Qt::WindowStaysOnTopHint, style.stayOnTop);
    Q()->setWindowFlags(flags);
  }
  void SetIconPng(std::span<const unsigned char> png) override {
    Q()->setWindowIcon(QIcon(PixmapFromPng(png)));
  }
  void SetMenu(peer::MenuBar& menu) override;
  // The toolkit mis-orders a chain that passes through widgets Tab never
  // stops at (group boxes, panels), so they are left out of it.
  void SetTabChain(const std::vector<peer::Control*>& chain) override {
    QWidget* previous = nullptr;
    for (peer::Control* control : chain) {
      QWidget* widget = WidgetOf(control);
      if (widget == nullptr || (widget->focusPolicy() & Qt::TabFocus) == 0) {
        continue;
      }
      if (previous != nullptr) {
        QWidget::setTabOrder(previous, widget);
      }
      previous = widget;
    }
  }
  void SetAcceptFiles(bool accept) override {
    AcceptFileDrops(*Q(), accept, [this](const auto& files) { Events().PeerFilesDropped(files); });
  }
  void Show() override {
    if (placePending_ && !Q()->isVisible()) {
      placePending_ = false;
      // Before its first showing the toolkit would take the position for
      // the client area's, so the client area goes inside the frame the
      // window manager is about to draw.
      Q()->layout()->activate();
      const QMargins margins = Margins();
      Q()->setGeometry(QRect(framePosition_ + QPoint(margins.left(), margins.top()), Q()->size()));
    }
    // A minimised window still counts as shown; the person gets it back in
    // front, with the keyboard, whatever state it was left in.
    Q()->setWindowState(Q()->windowState() & ~Qt::WindowMinimized);
    Q()->show();
    Q()->raise();
    Q()->activateWindow();
  }
  void Hide() override { Q()->hide(); }

 private:
  // The frame around the client area (menu bar excluded): as drawn when the
  // window is on the screen, else as the window manager says it will be,
  // else as it is around another of our windows, else none.
  QMargins Margins() const {
    if (Q()->isVisible()) {
      return FrameAround(*Q());
    }
    if (!asked_) {
      asked_ = true;
      // The window manager frames a window the person cannot resize without
      // a grip; it sees the fixed size only once the layout has set it.
      Q()->layout()->activate();
      margins_ = AskFrameExtents(*Q());
    }
    if (margins_) {
      return *margins_;
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other != Q() && other->isVisible() && qobject_cast<QMainWindow*>(other) != nullptr) {
        return FrameAround(*other);
      }
    }
    return {};
  }
  static QMargins FrameAround(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }

  QPoint framePosition_;
  bool placePending_ = false;
  mutable bool asked_ = false;
  mutable std::optional<QMargins> margins_;
};

class QtMenuItem final : public peer::MenuItem {
 public:
  QtMenuItem() : action_(new QAction) {
    QObject::connect(action_, &QAction::triggered, [this] { events_->PeerClicked(); });
  }
  ~QtMenuItem() override {
    delete menu_.data();
    delete action_.data();
  }
  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void SetCaption(std::string_view caption) override { action_->setText(FromBytes(caption)); }
  void SetSeparator(bool separator) override { action_->setSeparator(separator); }
  void SetVisible(bool visible) override { action_->setVisible(visible); }
  void Add(peer::MenuItem& child) override {
    if (!menu_) {
      menu_ = new UsLetterMenu<QMenu>;
      action_->setMenu(menu_);
      QObject::connect(menu_, &QMenu::aboutToShow, [this] { events_->PeerMenuOpening(); });
    }
    menu_->addAction(static_cast<QtMenuItem&>(child).action_);
  }
  QAction* Action() const { return action_; }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
  peer::ControlEvents* events_ = nullptr;
};

class QtMenuBar final : public peer::MenuBar {
 public:
  QtMenuBar() : bar_(new UsLetterMenu<QMenuBar>) {}
  ~QtMenuBar() override { delete bar_.data(); }
  void Add(peer::MenuItem& item) override {
    bar_->addAction(static_cast<QtMenuItem&>(item).Action());
  }
  QMenuBar* Bar() const { return bar_; }

 private:
  QPointer<QMenuBar> bar_;
};

void QtForm::SetMenu(peer::MenuBar& menu) {
  Q()->setMenuBar(static_cast<QtMenuBar&>(menu).Bar());
}

}  // namespace
}  // namespace vcl::qt

namespace vcl::peer {

std::unique_ptr<Form> MakeForm() {
  return std::make_unique<qt::QtForm>();
}
std::unique_ptr<Label> MakeLabel() {
  return std::make_unique<qt::QtLabel>();
}
std::unique_ptr<Edit> MakeEdit() {
  return std::make_unique<qt::QtEdit>();
}
std::unique_ptr<Memo> MakeMemo() {
  return std::make_unique<qt::QtMemo>();
}
std::unique_ptr<CheckBox> MakeCheckBox() {
  return std::make_unique<qt::QtCheckBox>();
}
std::unique_ptr<Captioned> MakeGroupBox() {
  return std::make_unique<qt::QtGroupBox>();
}
std::unique_ptr<Panel> MakePanel() {
  return std::make_unique<qt::QtPanel>();
}
std::unique_ptr<Captioned> MakeButton() {
  return std::make_unique<qt::QtButton>();
}
std::unique_ptr<Image> MakeImage() {
  return std::make_unique<qt::QtImage>();
}
std::unique_ptr<MenuBar> MakeMenuBar() {
  return std::make_unique<qt::QtMenuBar>();
}
std::unique_ptr<MenuItem> MakeMenuItem() {
  return std::make_unique<qt::QtMenuItem>();
}
std::unique_ptr<ListBox> MakeListBox() {
  return std::make_unique<qt::QtListBox>();
}

}  // namespace vcl::peer
