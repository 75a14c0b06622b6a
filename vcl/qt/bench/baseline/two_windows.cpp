/*
 * Builds a main form and an About box from hard-coded pixel positions and returns both unshown.
 * Each builder sets the frame, font and icon first, then adds a fixed-size client widget and hangs
 * the controls below it. Qt's parent ownership then frees those controls with their window, while
 * the caller has to delete the window itself. A QApplication must exist before either builder
 * runs, since both create widgets and a pixmap. No signal is connected here, so choosing a menu
 * item or pressing a button triggers nothing further.
 */
#include "vcl/qt/bench/baseline/two_windows.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "resources/app_icon.h"

namespace baseline {
namespace {

// The fonts the program maps its window and input fonts to.
QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  // Stretch is a percentage of the normal character width, so 92 narrows the text slightly without
  // changing its height.
  font.setStretch(92);
  font.setPixelSize(11);
  return font;
}

QFont InputFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setPixelSize(13);
  return font;
}

// The pixmap is decoded on the first call and shared by both windows afterwards. A function-local
// static delays that work until the application object exists, which QPixmap needs; a
// namespace-level object would be built before main.
const QPixmap& Icon() {
  static const QPixmap icon = [] {
    QPixmap pixmap;
    const auto png = resources::AppIconPng();
    pixmap.loadFromData(png.data(), uint(png.size()), "PNG");
    return pixmap;
  }();
  return icon;
}

Qt::WindowFlags Frame(bool minimize, bool stayOnTop) {
  // CustomizeWindowHint switches off the default title bar hints, so the frame asks just for what
  // is listed. No maximize button is requested, which suits windows of fixed size.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  flags.setFlag(Qt::WindowMinimizeButtonHint, minimize);
  flags.setFlag(Qt::WindowStaysOnTopHint, stayOnTop);
  return flags;
}

// Returns the widget with its own type, so a call can create, place and configure a control in one
// expression. Positions are relative to the parent.
template <typename W>
W* Put(W* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  return widget;
}

// A null hint means that the check box gets no tooltip.
struct Box {
  const char* caption;
  const char* hint;
};

constexpr std::array<Box, 6> kGameTypes{{
    {"FFA", "Free For All"},
    {"Holocron FFA", "Holocron FFA"},
    {"Jedi Master", nullptr},
    {"Team FFA", "Team Free For All"},
    {"CTF", "Capture The Flag"},
    {"CTY", "Capture The Ysalamiri"},
}};

// Fifteen of one side, then thirteen of the other.
constexpr int kDarkSideCount = 15;
constexpr std::array<Box, 28> kBots{{
    {"Desann", nullptr},
    {"Tavion", nullptr},
    {"ShadowTrooper", nullptr},
    {"Reborn", nullptr},
    {"Galak", nullptr},
    {"Reelo", nullptr},
    {"Chiss", nullptr},
    {"Krussk", nullptr},
    {"Ak-Buz", nullptr},
    {"Beedo", nullptr},
    {"Lt. Cabbel", nullptr},
    {"IW-323", "Imperial Worker"},
    {"SP-597", "Imperial Pilot"},
    {"SW-967", "Swamp Trooper"},
    {"TK-421", "Stormtrooper"},
    {"Luke", nullptr},
    {"Kyle", nullptr},
    {"Jedi Trainer", nullptr},
    {"Morgan", nullptr},
    {"Jedi", nullptr},
    {"Jan", nullptr},
    {"Mon Mothma", nullptr},
    {"Prisoner", nullptr},
    {"Bespin Officer", nullptr},
    {"Rebel", nullptr},
    {"Ree-Yees", nullptr},
    {"Lando", nullptr},
    {"Ugnaught", nullptr},
}};

QCheckBox* CheckBox(const Box& box, QWidget* parent, int left, int top, int width) {
  auto* check = Put(new QCheckBox(QString::fromLatin1(box.caption), parent), left, top, width, 17);
  if (box.hint != nullptr) {
    check->setToolTip(QString::fromLatin1(box.hint));
  }
  return check;
}

void MakeMenu(QMenuBar* bar) {
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&New"));
  file->addAction(QStringLiteral("&Save"));
  file->addSeparator();
  file->addAction(QStringLiteral("&Export To Text File"));
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"));
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&Read Me"));
  help->addAction(QStringLiteral("&Go To Website"));
  help->addSeparator();
  help->addAction(QStringLiteral("&About"));
}

// A client area of fixed size below the menu bar, as the program's windows have.
QWidget* FixedClient(QMainWindow* window, int width, int height) {
  auto* client = new QWidget(window);
  client->setFixedSize(width, height);
  window->setCentralWidget(client);
  // The layout holds the window at its size hint, which is the fixed client plus the menu bar if
  // there is one. The user can't resize it, and the client keeps its exact size.
  window->layout()->setSizeConstraint(QLayout::SetFixedSize);
  return client;
}

QFrame* Panel(QWidget* parent, int left, int top, int width, int height) {
  auto* panel = Put(new QFrame(parent), left, top, width, height);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

}  // namespace

MainWindow MakeMainWindow() {
  auto* window = new QMainWindow;
  window->setWindowTitle(QStringLiteral("Quorlin's Trellisk"));
  window->setWindowFlags(Frame(true, false));
  // Set on the window so that child controls inherit it; those needing another font, such as the
  // inputs, set their own.
  window->setFont(WindowFont());
  window->setWindowIcon(QIcon(Icon()));
  window->move(216, 127);
  QWidget* client = FixedClient(window, 697, 378);
  MakeMenu(window->menuBar());

  auto* memo = Put(new QPlainTextEdit(client), 416, 8, 273, 361);
  memo->setFont(InputFont());
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves to the next control instead of inserting a tab character.
  memo->setTabChangesFocus(true);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  const struct {
    const char* caption;
    int top, width;
  } fields[] = {{"BSP File Name:", 8, 74}, {"Ingame Map Name:", 48, 93}, {"Frag Limit:", 88, 48}};
  for (const auto& field : fields) {
    Put(new QLabel(QString::fromLatin1(field.caption), client), 8, field.top, field.width, 13);
    // The input starts 16 below its label's top, clearing the label's height of 13. For the second
    // field, the label is at 48 and the input covers 64 to 84, just above the next label at 88.
    Put(new QLineEdit(client), 8, field.top + 16, 289, 21)->setFont(InputFont());
  }

  auto* gameTypes = Put(new QGroupBox(QStringLiteral("Game Types"), client), 304, 8, 105, 121);
  for (int i = 0; i < int(kGameTypes.size()); ++i) {
    CheckBox(kGameTypes[i], gameTypes, 8, 16 + 16 * i, i == 0 ? 81 : 89);
  }

  auto* bots = Put(new QGroupBox(QStringLiteral("Bots"), client), 8, 128, 401, 201);
  for (int i = 0; i < int(kBots.size()); ++i) {
    const bool dark = i < kDarkSideCount;
    const int n = dark ? i : i - kDarkSideCount;
    // Each side fills columns of four from top to bottom, and n restarts at 0 for the second side.
    // Entry 14 gives column 3, row 2, so left 296 and top 48; entry 15 becomes n = 0 at left 8,
    // top 88, below the first side's last row at 64.
    CheckBox(kBots[i], bots, 8 + 96 * (n / 4), (dark ? 16 : 88) + 16 * (n % 4), 97);
  }
  QFrame* panel = Panel(bots, 8, 160, 385, 33);
  QFont bold = WindowFont();
  bold.setBold(true);
  auto* noBots = CheckBox({"No Bots", nullptr}, panel, 312, 8, 65);
  noBots->setFont(bold);
  noBots->setChecked(true);
  CheckBox({"All Dark Side", nullptr}, panel, 8, 8, 105);
  CheckBox({"All Light Side", nullptr}, panel, 96, 8, 105);

  auto* addMap = Put(new QPushButton(QStringLiteral("Add Map"), client), 304, 336, 105, 33);
  addMap->setAutoDefault(false);
  Put(new QPushButton(QStringLiteral("Clear"), client), 8, 336, 105, 33)->setAutoDefault(false);
  return {window, addMap};
}

QWidget* MakeAboutWindow() {
  auto* window = new QMainWindow;
  window->setWindowTitle(QStringLiteral("About"));
  window->setWindowFlags(Frame(false, true));
  window->setFont(WindowFont());
  window->setWindowIcon(QIcon(Icon()));
  QWidget* client = FixedClient(window, 250, 127);

  QFrame* panel = Panel(client, 8, 8, 233, 81);
  QFont bold = WindowFont();
  bold.setBold(true);
  const struct {
    const char* caption;
    int left, top, width;
    bool bold;
  } labels[] = {
      {"Author:", 8, 8, 42, true},   {"Version:", 8, 32, 47, true},
      {"Website:", 8, 56, 51, true}, {"The Author", 64, 8, 113, false},
      {"0.3", 64, 32, 15, false},    {"The author's website", 64, 56, 113, false},
  };
  for (const auto& row : labels) {
    auto* label =
        Put(new QLabel(QString::fromLatin1(row.caption), panel), row.left, row.top, row.width, 13);
    if (row.bold) {
      // The other labels keep the regular font inherited from the window.
      label->setFont(bold);
    }
  }
  Put(new QPushButton(QStringLiteral("OK"), client), 160, 96, 81, 25)->setAutoDefault(false);
  Put(new QLabel(client), 8, 92, 41, 33)->setPixmap(Icon());
  return window;
}

}  // namespace baseline
