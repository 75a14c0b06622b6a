// The application object, fonts, and the real desktop: save dialog, message
// boxes and the shell.

#include <unistd.h>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "vcl/dialogs.h"
#include "vcl/peer.h"
#include "vcl/qt/text.h"
#include "vcl/qt/widgets.h"

namespace vcl::qt {
namespace {

// Without a display the toolkit would abort with a core dump; say what is
// wrong in the program's own words and stop cleanly instead.
void RequireDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool x11 = platform.isEmpty() || platform.startsWith("xcb");
  if (x11 && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fputs(
        "Quorlin's Trellisk needs a graphical display, and none is set (DISPLAY is empty).\n",
        stderr);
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
  std::fputs("Quorlin's Trellisk could not open its window.\n", stderr);
  std::_Exit(1);
}

class QtApplication final : public peer::Application {
 public:
  QtApplication() {
    RequireDisplay();
    previousHandler_ = qInstallMessageHandler(OnStartupMessage);
    app_ = std::make_unique<QApplication>(argc_, argv_);
    qInstallMessageHandler(previousHandler_);
    QApplication::setQuitOnLastWindowClosed(false);
    // The classic look the windows' geometry was laid out for: group box
    // captions sit on the frame line, 13-pixel check boxes.
    QApplication::setStyle(QStringLiteral("Windows"));
    // Menus, message boxes, tooltips and the file dialog take the windows'
    // own font, the desktop's 8 point sans serif they were drawn for, so the
    // program reads as one piece and starts with fewer fonts to load.
    QApplication::setFont(ToQFont({"MS Sans Serif", -11}));
    // The program keeps nothing between runs, but the toolkit's file dialog
    // would read and write its folders and history in the person's settings.
    // The toolkit's settings go where nothing can be read or written.
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(QSettings::NativeFormat, scope, QStringLiteral("/dev/null"));
      QSettings::setPath(QSettings::IniFormat, scope, QStringLiteral("/dev/null"));
    }
    QObject::connect(app_.get(), &QGuiApplication::commitDataRequest,
                     [this](QSessionManager& manager) {
                       // The session may end only when the close query allows it, as for any
                       // other way of closing the main window.
                       if (!manager.allowsInteraction()) {
                         return;
                       }
                       const bool allowed = events_->PeerCloseRequested();
                       manager.release();
                       if (!allowed) {
                         manager.cancel();
                       }
                     });
  }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void Run() override {
    if (!quit_) {
      QApplication::exec();
    }
    quit_ = false;
  }
  // The toolkit would forget a quit asked for while no loop runs.
  void Quit() override {
    quit_ = true;
    if (QThread::currentThread()->loopLevel() > 0) {
      QApplication::quit();
    }
  }
  void ProcessEvents() override { QApplication::processEvents(); }

 private:
  bool quit_ = false;
  // The program takes no command line; the toolkit gets only its name.
  inline static char name_[] = "trellisk";
  inline static char* argv_[] = {name_, nullptr};
  inline static int argc_ = 1;

  QtMessageHandler previousHandler_ = nullptr;
  std::unique_ptr<QApplication> app_;
  peer::ControlEvents* events_ = nullptr;
};

// The link the kernel keeps to our current folder, whatever its name.
constexpr char kCurrentFolderLink[] = "/proc/self/cwd";

// Where the save dialog opens, and what a name accepted there means.
struct DialogStart {
  QString folder;
  // The current folder has no name the dialog can show: it was deleted, its
  // path is longer than the system allows, or its name is not valid in the
  // file system's encoding. The dialog shows it through the kernel's link,
  // and a name accepted there stays relative, so the file lands in the
  // current folder or the write fails with the usual message.
  bool throughLink = false;
};

DialogStart StartOfSaveDialog() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  const QString name = error ? QString() : QFile::decodeName(current.c_str());
  if (error || current.native().size() >= PATH_MAX ||
      QFile::encodeName(name) != QByteArray(current.c_str())) {
    return {QString::fromLatin1(kCurrentFolderLink), true};
  }
  // Started from a menu, the current folder may be one the person cannot
  // write, such as the folder of the program's own files; the dialog then
  // opens at home, and a name typed there is saved where the dialog shows.
  if (::access(".", W_OK | X_OK) != 0) {
    return {QDir::homePath(), false};
  }
  return {name, false};
}

class QtDesktop final : public TDesktop {
 public:
  std::optional<text::FilePath> ExecuteSaveDialog(const text::FilePath& offered) override {
    QFileDialog dialog(QApplication::activeWindow());
    // The desktop's own dialog keeps a list of recent files; ours keeps nothing.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const DialogStart start = StartOfSaveDialog();
    dialog.setDirectory(start.folder);
    if (!offered.empty()) {
      dialog.selectFile(QFile::decodeName(offered.c_str()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    const std::filesystem::path chosen(
        QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
    if (start.throughLink && chosen.parent_path() == kCurrentFolderLink) {
      return text::FilePath(chosen.filename().native());
    }
    return text::FilePath(chosen.native());
  }

  TModalResult ShowMessageBox(const MessageRequest& request) override {
    QMessageBox box;
    box.setWindowTitle(FromBytes(request.caption));
    box.setText(FromBytes(request.text));
    box.setTextFormat(Qt::PlainText);
    switch (request.type) {
      case TMsgDlgType::mtError:
        box.setIcon(QMessageBox::Critical);
        break;
      case TMsgDlgType::mtConfirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (request.buttons) {
      case TMsgDlgButtons::mbOK: {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return TModalResult::mrOk;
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

  void ShellOpen(const std::string& target, TForm*) override {
    const QString text = FromBytes(target);
    const QUrl url = text.contains(QStringLiteral("://"))
                         ? QUrl(text)
                         : QUrl::fromLocalFile(QDir::current().absoluteFilePath(text));
    QDesktopServices::openUrl(url);
  }
};

}  // namespace
}  // namespace vcl::qt

namespace vcl::peer {

std::unique_ptr<Application> MakeApplication() {
  return std::make_unique<qt::QtApplication>();
}

std::unique_ptr<TDesktop> MakeDesktop() {
  return std::make_unique<qt::QtDesktop>();
}

}  // namespace vcl::peer
