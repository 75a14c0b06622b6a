// The floor for the Windows program's start-up: the same two windows written
// directly on the Win32 API, with the same controls, places, fonts, menu and
// icon, but no form layer and no logic. Nothing it shows reacts to anything
// beyond what Windows itself does; closing the main window ends it.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <array>

namespace {

// Builds two windows from fixed tables and coordinates, then runs one message loop until the main
// window is destroyed. wWinMain sets up the common controls, classes, icon and fonts first,
// because the window builders use them. Both builders place their controls through Put, while the
// hints go to one tooltip window. The About window is owned by the main one and is created but not
// shown.
constexpr wchar_t kMainClass[] = L"TrelliskBaselineMain";
constexpr wchar_t kAboutClass[] = L"TrelliskBaselineAbout";

struct Box {
  const wchar_t* caption;
  const wchar_t* hint = nullptr;
};

constexpr std::array<Box, 6> kGameTypes{{
    {L"FFA", L"Free For All"},
    {L"Holocron FFA", L"Holocron FFA"},
    {L"Jedi Master"},
    {L"Team FFA", L"Team Free For All"},
    {L"CTF", L"Capture The Flag"},
    {L"CTY", L"Capture The Ysalamiri"},
}};

// Fifteen of one side, then thirteen of the other.
constexpr int kDarkSideCount = 15;
// The index decides the place: entries below kDarkSideCount fill the upper block in MakeMainWindow
// and the rest the lower, so lengthening the first side means raising that count too.
constexpr std::array<Box, 28> kBots{{
    {L"Desann"},
    {L"Tavion"},
    {L"ShadowTrooper"},
    {L"Reborn"},
    {L"Galak"},
    {L"Reelo"},
    {L"Chiss"},
    {L"Krussk"},
    {L"Ak-Buz"},
    {L"Beedo"},
    {L"Lt. Cabbel"},
    {L"IW-323", L"Imperial Worker"},
    {L"SP-597", L"Imperial Pilot"},
    {L"SW-967", L"Swamp Trooper"},
    {L"TK-421", L"Stormtrooper"},
    {L"Luke"},
    {L"Kyle"},
    {L"Jedi Trainer"},
    {L"Morgan"},
    {L"Jedi"},
    {L"Jan"},
    {L"Mon Mothma"},
    {L"Prisoner"},
    {L"Bespin Officer"},
    {L"Rebel"},
    {L"Ree-Yees"},
    {L"Lando"},
    {L"Ugnaught"},
}};

// Windows use these handles without owning them, so the fonts have to stay alive as long as the
// controls do.
struct Fonts {
  HFONT window;
  HFONT bold;
  HFONT input;
};

HFONT MakeFont(const wchar_t* face, int pixels, int weight) {
  // A negative height asks for a character height rather than a cell height with internal leading,
  // so 11 gives an 11-pixel em.
  return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

// Creation order matters to callers: IsDialogMessageW moves the focus through WS_TABSTOP controls
// in sibling order, which here is the order of the Put calls.
HWND Put(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, DWORD exStyle,
         int left, int top, int width, int height, HFONT font) {
  HWND control =
      CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height,
                      parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
  return control;
}

HWND CheckBox(HWND parent, const wchar_t* caption, int left, int top, int width, HFONT font) {
  return Put(parent, L"BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, left, top, width, 17,
             font);
}

// The pop-up hints of the check boxes that have one, as the program shows them.
void AddHint(HWND tips, HWND window, HWND box, const wchar_t* hint) {
  if (hint == nullptr) {
    return;
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The tool is identified by the check box's handle, and TTF_SUBCLASS lets the tooltip see its
  // mouse messages itself, so the message loop has nothing to relay.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = UINT_PTR(box);
  tool.lpszText = const_cast<wchar_t*>(hint);
  SendMessageW(tips, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

// A raised outer bevel around a lowered inner one, as the program's panels.
HWND Panel(HWND parent, int left, int top, int width, int height, HFONT font) {
  return Put(parent, L"STATIC", L"", SS_NOTIFY, WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE, left, top,
             width, height, font);
}

// The window given this bar destroys it along with its submenus. MainProc handles none of the
// command numbers.
HMENU MakeMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 1, L"&New");
  AppendMenuW(file, MF_STRING, 2, L"&Save");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 3, L"&Export To Text File");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 4, L"E&xit");
  HMENU help = CreatePopupMenu();
  AppendMenuW(help, MF_STRING, 5, L"&Read Me");
  AppendMenuW(help, MF_STRING, 6, L"&Go To Website");
  AppendMenuW(help, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(help, MF_STRING, 7, L"&About");
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, UINT_PTR(file), L"&File");
  AppendMenuW(bar, MF_POPUP, UINT_PTR(help), L"&Help");
  return bar;
}

// The outer size of a window whose client area has the given size.
SIZE OuterSize(DWORD style, DWORD exStyle, bool menu, int width, int height) {
  // The rectangle grows outwards, so left and top turn negative and the size is the difference.
  // With a 3-pixel frame and 45 pixels of caption and menu above, 697 by 378 becomes (-3, -45,
  // 700, 381), hence 703 by 426.
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, style, menu, exStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

HWND MakeMainWindow(const Fonts& fonts, HWND* firstFocus) {
  // Without WS_VISIBLE the controls are added while the window is hidden; without a sizing frame
  // the user cannot drag it away from the fixed layout.
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const SIZE outer = OuterSize(kStyle, 0, true, 697, 378);
  HWND window = CreateWindowExW(0, kMainClass, L"Quorlin's Trellisk", kStyle, 216, 127, outer.cx,
                                outer.cy, nullptr, MakeMenu(), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(window, WM_SETFONT, WPARAM(fonts.window), FALSE);

  Put(window, L"EDIT", L"",
      ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_HSCROLL | WS_VSCROLL |
          WS_TABSTOP,
      WS_EX_CLIENTEDGE, 416, 8, 273, 361, fonts.input);

  const struct {
    const wchar_t* caption;
    int top;
    int width;
  } fields[] = {
      {L"BSP File Name:", 8, 74}, {L"Ingame Map Name:", 48, 93}, {L"Frag Limit:", 88, 48}};
  // The edit starts 16 pixels below its label's top: for top 48 the label is at 48 and the edit
  // spans 64 to 85, just short of the next label at 88.
  for (const auto& field : fields) {
    Put(window, L"STATIC", field.caption, 0, 0, 8, field.top, field.width, 13, fonts.window);
    Put(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 8, field.top + 16, 289,
        21, fonts.input);
  }

  HWND tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              window, nullptr, GetModuleHandleW(nullptr), nullptr);
  Put(window, L"BUTTON", L"Game Types", BS_GROUPBOX, 0, 304, 8, 105, 121, fonts.window);
  for (int i = 0; i < int(kGameTypes.size()); ++i) {
    AddHint(tips, window,
            CheckBox(window, kGameTypes[i].caption, 304 + 8, 8 + 16 + 16 * i, i == 0 ? 81 : 89,
                     fonts.window),
            kGameTypes[i].hint);
  }

  constexpr int kBotsLeft = 8;
  constexpr int kBotsTop = 128;
  Put(window, L"BUTTON", L"Bots", BS_GROUPBOX, 0, kBotsLeft, kBotsTop, 401, 201, fonts.window);
  for (int i = 0; i < int(kBots.size()); ++i) {
    const bool dark = i < kDarkSideCount;
    // n counts within a side, and a column holds four. Index 20 is on the second side with n = 5:
    // column 1, row 1, so left is 8 + 8 + 96 = 112 and top is 128 + 88 + 16 = 232.
    const int n = dark ? i : i - kDarkSideCount;
    AddHint(tips, window,
            CheckBox(window, kBots[i].caption, kBotsLeft + 8 + 96 * (n / 4),
                     kBotsTop + (dark ? 16 : 88) + 16 * (n % 4), 97, fonts.window),
            kBots[i].hint);
  }
  constexpr int kPanelLeft = kBotsLeft + 8;
  constexpr int kPanelTop = kBotsTop + 160;
  // The panel is a sibling of the check boxes on it, not their parent, so their places stay
  // relative to the window: "No Bots" lies at (328, 296).
  Panel(window, kPanelLeft, kPanelTop, 385, 33, fonts.window);
  HWND noBots = CheckBox(window, L"No Bots", kPanelLeft + 312, kPanelTop + 8, 65, fonts.bold);
  SendMessageW(noBots, BM_SETCHECK, BST_CHECKED, 0);
  CheckBox(window, L"All Dark Side", kPanelLeft + 8, kPanelTop + 8, 105, fonts.window);
  CheckBox(window, L"All Light Side", kPanelLeft + 96, kPanelTop + 8, 105, fonts.window);

  *firstFocus = Put(window, L"BUTTON", L"Add Map", BS_PUSHBUTTON | WS_TABSTOP, 0, 304, 336, 105, 33,
                    fonts.window);
  Put(window, L"BUTTON", L"Clear", BS_PUSHBUTTON | WS_TABSTOP, 0, 8, 336, 105, 33, fonts.window);
  return window;
}

HWND MakeAboutWindow(const Fonts& fonts, HWND owner, HICON icon) {
  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
  const SIZE outer = OuterSize(kStyle, kExStyle, false, 250, 127);
  HWND window = CreateWindowExW(kExStyle, kAboutClass, L"About", kStyle, 0, 0, outer.cx, outer.cy,
                                owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  Panel(window, 8, 8, 233, 81, fonts.window);
  // Places are relative to the panel at (8, 8), which is added back below: the version label, at
  // top 32, lands at 40.
  const struct {
    const wchar_t* caption;
    int left, top, width;
    bool bold;
  } labels[] = {
      {L"Author:", 8, 8, 42, true},   {L"Version:", 8, 32, 47, true},
      {L"Website:", 8, 56, 51, true}, {L"The Author", 64, 8, 113, false},
      {L"0.3", 64, 32, 15, false},    {L"The author's website", 64, 56, 113, false},
  };
  for (const auto& row : labels) {
    Put(window, L"STATIC", row.caption, 0, 0, 8 + row.left, 8 + row.top, row.width, 13,
        row.bold ? fonts.bold : fonts.window);
  }
  Put(window, L"BUTTON", L"OK", BS_PUSHBUTTON | WS_TABSTOP, 0, 160, 96, 81, 25, fonts.window);
  HWND image = Put(window, L"STATIC", L"", SS_ICON, 0, 8, 92, 41, 33, fonts.window);
  SendMessageW(image, STM_SETICON, WPARAM(icon), 0);
  return window;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the main class comes through here, so destroying that window is what ends the loop; the
  // About class uses DefWindowProcW directly.
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Register(const wchar_t* name, WNDPROC proc, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // Registers the tooltip class that MakeMainWindow creates a window of, so it has to come first.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HICON icon = LoadIconW(instance, L"MAINICON");
  Register(kMainClass, MainProc, icon);
  Register(kAboutClass, DefWindowProcW, icon);
  const Fonts fonts{MakeFont(L"MS Sans Serif", 11, FW_NORMAL),
                    MakeFont(L"MS Sans Serif", 11, FW_BOLD),
                    MakeFont(L"Lucida Console", 13, FW_NORMAL)};

  HWND firstFocus = nullptr;
  HWND main = MakeMainWindow(fonts, &firstFocus);
  MakeAboutWindow(fonts, main, icon);
  ShowWindow(main, show);
  // Comes after ShowWindow, because activating the window gives it the focus itself and would undo
  // an earlier choice.
  SetFocus(firstFocus);

  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; testing for more than 0 ends the loop on
  // both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A message IsDialogMessageW accepts, such as Tab moving the focus, is already processed;
    // dispatching it again would handle it twice.
    if (!IsDialogMessageW(main, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return int(message.wParam);
}
