// The application object, fonts, and the real desktop: file dialogs, message
// boxes and the shell.

#include <unistd.h>
#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSpacerItem>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "text/long_runs.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/peer.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/peers.h"
#include "vcl/qt/session.h"
#include "vcl/qt/text.h"
#include "vcl/qt/widgets.h"

namespace vcl::qt {
namespace {

// The program's title, for what the backend says before it has a window.
std::string programTitle;

// Without a display the toolkit would abort with a core dump; say what is
// wrong in the program's own words and stop cleanly instead.
void RequireDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool x11 = platform.isEmpty() || platform.startsWith("xcb");
  if (x11 && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s needs a graphical display, and none is set (DISPLAY is empty).\n",
                 programTitle.c_str());
    std::exit(1);
  }
}

// While the toolkit starts, its warnings say what went wrong (for example
// "could not connect to display"); its final fatal message only suggests
// reinstalling, so ours replaces it.
void OnStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return;
  }
  std::fprintf(stderr, "%s could not open its window.\n", programTitle.c_str());
  std::_Exit(1);
}

// The application's events, for the session's end.
peer::ControlEvents* sessionEvents = nullptr;

class ManagerSessionEnd final : public SessionEnd {
 public:
  explicit ManagerSessionEnd(QSessionManager& manager) : manager_(manager) {}
  bool MayAsk() override { return manager_.allowsInteraction(); }
  bool MayAskAboutAProblem() override { return manager_.allowsErrorInteraction(); }
  void Release() override { manager_.release(); }
  // Reported to the session manager as a save that failed, which stops the
  // session from ending.
  void Refuse() override { manager_.cancel(); }

 private:
  QSessionManager& manager_;
};

class QtApplication final : public peer::Application {
 public:
  explicit QtApplication(const peer::Program& program) {
    programTitle = program.title.empty() ? program.name : program.title;
    name_ = program.name;
    argv_[0] = name_.data();
    RequireDisplay();
    previousHandler_ = qInstallMessageHandler(OnStartupMessage);
    app_ = std::make_unique<QApplication>(argc_, argv_);
    qInstallMessageHandler(previousHandler_);
    QApplication::setQuitOnLastWindowClosed(false);
    // The classic look the windows' geometry was laid out for: group box
    // captions sit on the frame line, 13-pixel check boxes.
    QApplication::setStyle(QStringLiteral("Windows"));
    // Menus, message boxes, tooltips and the file dialog take the program's
    // font, so the program reads as one piece and starts with fewer fonts to
    // load.
    if (!program.font.name.empty()) {
      QApplication::setFont(ToQFont(program.font));
    }
    // The program keeps nothing between runs, but the toolkit's file dialog
    // would read and write its folders and history in the person's settings.
    // The toolkit's settings go where nothing can be read or written.
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(QSettings::NativeFormat, scope, QStringLiteral("/dev/null"));
      QSettings::setPath(QSettings::IniFormat, scope, QStringLiteral("/dev/null"));
    }
    QObject::connect(app_.get(), &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
      ManagerSessionEnd request(manager);
      AnswerSessionEnd(request);
    });
  }
  ~QtApplication() override { sessionEvents = nullptr; }

  void SetEvents(peer::ControlEvents& events) override { sessionEvents = &events; }
  void Run() override {
    if (!quit_) {
      QApplication::exec();
    }
    quit_ = false;
  }
  // The toolkit would forget a quit asked for while no loop runs. Its own
  // quit first asks every window shown to close and is given up when one
  // refuses; ours leave closing to the form, so with two shown besides the
  // main window (About and Check) the program would run on without it.
  void Quit() override {
    quit_ = true;
    if (QThread::currentThread()->loopLevel() > 0) {
      QCoreApplication::exit(0);
    }
  }
  void ProcessEvents() override { QApplication::processEvents(); }

 private:
  bool quit_ = false;
  // The program takes no command line; the toolkit gets only its name,
  // which it keeps by reference for the whole run.
  inline static std::string name_;
  inline static char* argv_[] = {nullptr, nullptr};
  inline static int argc_ = 1;

  QtMessageHandler previousHandler_ = nullptr;
  std::unique_ptr<QApplication> app_;
};

// The folder the dialog shows when the current folder has no name it can
// show: the link the kernel keeps to it, whatever its name. A name accepted
// there stays relative, so the file lands in the current folder or the write
// fails with the usual message.
constexpr char kCurrentFolderLink[] = "/proc/self/cwd";

// The window a dialog of ours belongs to.
QWidget* DialogParent(TForm* owner) {
  return owner != nullptr ? WidgetOf(&owner->Peer())->window() : nullptr;
}

// How wide a window must be for the window manager to show `window`'s
// caption whole: the caption in the desktop's title font, bold as most
// frames draw it, beside an icon and three buttons about a title bar high
// each, with a margin.
int CaptionRoom(const QWidget& window) {
  QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  title.setBold(true);
  const int frame = 5 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(title).horizontalAdvance(window.windowTitle()) + frame;
}

// A message box is only as wide as its text, so a short message left the
// window manager room for "Qu...isk" of the caption. The caption is drawn in
// the desktop's title font, not ours, beside the frame's icon and buttons: a
// spacer row that wide keeps it whole, and the box still grows for a longer
// text.
void KeepCaptionWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) {
    return;
  }
  grid->addItem(new QSpacerItem(CaptionRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// A message box that stands whole in the middle of the screen, frame and
// all. The toolkit would centre it over the window it belongs to, and over
// the screen's corner when that window was shown a moment before and the
// window manager had not yet said where it put it. And it wraps text only at
// blanks, so a long path ran on past the box's edge and was cut off.
class WholeMessageBox final : public QMessageBox {
 protected:
  void showEvent(QShowEvent* event) override {
    // The box takes its size here; it is fitted and placed after, before it
    // is mapped, so it never shows otherwise.
    QMessageBox::showEvent(event);
    BreakLongRuns();
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
      return;
    }
    const QMargins frame = AskFrameExtents(*this).value_or(QMargins());
    const QRect area = screen->availableGeometry();
    const QSize outer = size().grownBy(frame);
    const QPoint corner(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                        area.y() + std::max(0, (area.height() - outer.height()) / 2));
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
  }

 private:
  // Runs wider than the room the box gives its text are broken where they
  // fit; setting the text lays the box out again.
  void BreakLongRuns() {
    const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
      return;
    }
    const QString text = label->text();
    // Widths rounded up, as rounded ones add up to less than the line takes.
    const QFontMetricsF metrics(label->font());
    const std::u16string broken = text::BreakLongRuns(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()),
        label->contentsRect().width(),
        [&metrics](char16_t c) { return int(std::ceil(metrics.horizontalAdvance(QChar(c)))); });
    if (broken.size() != std::size_t(text.size())) {
      setText(QString::fromStdU16String(broken));
    }
  }
};

// Shows a file dialog where the request says and returns the accepted name,
// as the program's file module takes it.
std::optional<text::FilePath> RunFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
  // The desktop's own dialog keeps a list of recent files; ours keeps nothing.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool throughLink = request.folder.empty();
  dialog.setDirectory(throughLink ? QString::fromLatin1(kCurrentFolderLink)
                                  : QFile::decodeName(request.folder.c_str()));
  if (!request.offered.empty()) {
    dialog.selectFile(QFile::decodeName(request.offered.c_str()));
  }
  QStringList names;
  for (const TFileFilter& filter : request.filters) {
    // The toolkit reads the patterns from the parentheses that end a name;
    // a name without them gets them.
    QString name = FromBytes(filter.name);
    if (!name.endsWith(u')')) {
      name += QStringLiteral(" (") + FromBytes(filter.pattern).replace(u';', u' ') + u')';
    }
    names.append(name);
  }
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const std::filesystem::path chosen(
      QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
  if (throughLink && chosen.parent_path() == kCurrentFolderLink) {
    return text::FilePath(chosen.filename().native());
  }
  return text::FilePath(chosen.native());
}

// Shows the box the request describes and returns the person's answer.
TModalResult AskInBox(const MessageRequest& request) {
  // Without a parent exec() keeps every window of ours waiting; the owner
  // is named to the window system alone, so the box stays above it and
  // gives it the keyboard back.
  WholeMessageBox box;
  if (QWidget* owner = DialogParent(request.owner); owner != nullptr && owner->isVisible()) {
    box.winId();
    box.windowHandle()->setTransientParent(owner->windowHandle());
  }
  box.setWindowTitle(QString::fromUtf8(request.caption));
  box.setText(QString::fromUtf8(request.text));
  box.setTextFormat(Qt::PlainText);
  switch (request.type) {
    case TMsgDlgType::mtError:
      box.setIcon(QMessageBox::Critical);
      break;
    case TMsgDlgType::mtConfirmation:
      box.setIcon(QMessageBox::Question);
      break;
    case TMsgDlgType::mtInformation:
      box.setIcon(QMessageBox::Information);
      break;
  }
  // After the icon: setting it lays the box out afresh.
  KeepCaptionWhole(box);
  switch (request.buttons) {
    case TMsgDlgButtons::mbOK: {
      QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      box.setDefaultButton(ok);
      box.setEscapeButton(ok);
      box.exec();
      return TModalResult::mrOk;
    }
    case TMsgDlgButtons::mbYesNo: {
      QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
      QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::ActionRole);
      box.setDefaultButton(yes);
      box.setEscapeButton(no);
      box.exec();
      return box.clickedButton() == yes ? TModalResult::mrYes : TModalResult::mrNo;
    }
    case TMsgDlgButtons::mbYesNoCancel: {
      // One role for all three keeps them in this order on every desktop.
      QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
      QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::ActionRole);
      QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::ActionRole);
      box.setDefaultButton(yes);
      box.setEscapeButton(cancel);
      box.exec();
      if (box.clickedButton() == yes) {
        return TModalResult::mrYes;
      }
      return box.clickedButton() == no ? TModalResult::mrNo : TModalResult::mrCancel;
    }
  }
  return TModalResult::mrCancel;
}

class QtDesktop final : public TDesktop {
 public:
  std::optional<text::FilePath> ExecuteSaveDialog(const FileDialogRequest& request) override {
    QFileDialog dialog(DialogParent(request.owner));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return RunFileDialog(dialog, request);
  }

  std::optional<text::FilePath> ExecuteOpenDialog(const FileDialogRequest& request) override {
    QFileDialog dialog(DialogParent(request.owner));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, request);
  }

  TModalResult ShowMessageBox(const MessageRequest& request) override {
    // The window manager gives the keyboard back to the box's owner, which
    // is not the window that asked when a dialog of its own did (Find): that
    // one gets it back, so the next key goes where it went before the box.
    const QPointer<QWidget> hadKeyboard = QApplication::activeWindow();
    const TModalResult answer = AskInBox(request);
    if (hadKeyboard != nullptr && hadKeyboard->isVisible() && !hadKeyboard->isActiveWindow()) {
      hadKeyboard->raise();
      hadKeyboard->activateWindow();
    }
    return answer;
  }

  bool ShellOpen(const std::string& target, TForm*) override {
    const QString text = FromBytes(target);
    if (text.contains(QStringLiteral("://"))) {
      return QDesktopServices::openUrl(QUrl(text));
    }
    // The desktop's opener starts on its own and says nothing back about a
    // file that is not there.
    const QString file = QDir::current().absoluteFilePath(text);
    return QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  }

  std::optional<int> ExecuteLineDialog(const LineRequest& request) override {
    bool accepted = false;
    const int line = QInputDialog::getInt(DialogParent(request.owner), QStringLiteral("Go To Line"),
                                          QStringLiteral("&Line number:"), request.line, 1,
                                          std::max(1, request.lineCount), 1, &accepted);
    return accepted ? std::optional<int>(line) : std::nullopt;
  }

  std::optional<text::FilePath> ShowableCurrentFolder() override {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error || current.native().size() >= PATH_MAX ||
        QFile::encodeName(QFile::decodeName(current.c_str())) != QByteArray(current.c_str())) {
      return std::nullopt;
    }
    return text::FilePath(current.native());
  }

  bool CanWriteIn(const text::FilePath& folder) override {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
  }

  text::FilePath DocumentsFolder() override {
    return text::FilePath(QFile::encodeName(QDir::homePath()).toStdString());
  }
};

}  // namespace

void AnswerSessionEnd(SessionEnd& request) {
  if (sessionEvents == nullptr) {
    return;
  }
  const bool mayAsk = request.MayAsk() || request.MayAskAboutAProblem();
  const bool allowed = sessionEvents->PeerSessionEnding(mayAsk);
  if (mayAsk) {
    request.Release();
  }
  if (!allowed) {
    request.Refuse();
  }
}

std::unique_ptr<peer::Application> NewApplication(const peer::Program& program) {
  return std::make_unique<QtApplication>(program);
}

std::unique_ptr<TDesktop> NewDesktop() {
  return std::make_unique<QtDesktop>();
}

}  // namespace vcl::qt
