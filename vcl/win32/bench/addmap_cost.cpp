// What Add Map, a keystroke and Save cost on the Windows program when the
// document is large. Built for Windows and run under Wine by
// bench/run-windows, which sets the variable the clock needs.
//
//   addmap_cost SIZE_MB ROUNDS FOLDER
//   addmap_cost SIZE_MB ROUNDS FOLDER line
//
// Four windows are filled in alike: the real main window empty and holding
// SIZE_MB of arena entries, and a bare window of the same multi-line EDIT
// (same styles, size and font, no form layer) empty and holding the same
// text. Each round clicks Add Map on each main window and appends the same
// entry to each bare EDIT the way one call to the control does; then types
// one character at the end of each of the four. Each is timed in CPU time of
// the main thread, with the messages that follow, repaint included. Then
// Save of the large document is alternated with one bare WriteFile of the
// same bytes to a file in FOLDER, flushed with FlushFileBuffers as Save
// flushes its own, and the text is read out of the control and converted
// without being written. Prints, one line each:
//   "clock busy_windows_ms=<ms> busy_linux_ms=<ms>"
//   "addmap size_mb=<n> empty_us= large_us= ratio= bare_empty_us= bare_large_us= bare_ratio=
//   vs_bare=" "key size_mb=<n> ...the same keys..." and bench/save_figures.h's "save ..."
// where a ratio is the median of the per-round ratios, and vs_bare is the
// program's large cost against the bare EDIT's large cost.
//
// With "line", the large text is one line of SIZE_MB, and only the keystroke
// at its end is timed, then the share of a core the idle thread uses over ten
// seconds with the caret blinking in that line, in the program's window and
// in the bare EDIT: "line_key ...the keys' fields..." and
// "line_idle size_mb=<n> program_percent= bare_percent=".

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/arena_documents.h"
#include "bench/linux_thread_clock.h"
#include "bench/save_figures.h"
#include "document/save.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/startup.h"
#include "vcl/win32/win32.h"

namespace {

// A position past any text, which the EDIT takes as its end.
constexpr int kEnd = 0x7FFFFFFF;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::wstring Widen(const std::string& bytes) {
  const int length = MultiByteToWideChar(1252, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  std::wstring wide(std::size_t(length), L'\0');
  MultiByteToWideChar(1252, 0, bytes.data(), int(bytes.size()), wide.data(), length);
  return wide;
}

// A window holding nothing but the main window's multi-line EDIT, made
// directly on the Win32 API.
class BareEdit {
 public:
  BareEdit(const std::wstring& text, int left) {
    static const ATOM kind = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
      windowClass.lpszClassName = L"TrelliskBareEdit";
      return RegisterClassExW(&windowClass);
    }();
    window_ = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(ULONG_PTR(kind)), L"Bare EDIT",
                              WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, left, 40, 300, 400, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL,
                            8, 8, 273, 361, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    const HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   FIXED_PITCH | FF_MODERN, L"Lucida Console");
    SendMessageW(edit_, WM_SETFONT, WPARAM(font), FALSE);
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(edit_, text.c_str());
  }
  BareEdit(const BareEdit&) = delete;
  BareEdit& operator=(const BareEdit&) = delete;

  // The same append as the program's: the caret kept, one replace at the end.
  void Append(const std::wstring& text) const {
    DWORD start = 0, end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    SendMessageW(edit_, EM_SETSEL, kEnd, kEnd);
    SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(edit_, EM_SETSEL, start, end);
  }
  HWND Edit() const { return edit_; }

 private:
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // What was invalidated is painted now, inside the timed span.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) {
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return TRUE;
      },
      0);
}

// Caret to the end, untimed, as a person's Ctrl+End would.
void CaretToEnd(HWND edit) {
  SendMessageW(edit, EM_SETSEL, kEnd, kEnd);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  Pump();
}

// One key as the keyboard delivers it: down, the character, up.
void Type(HWND edit) {
  PostMessageW(edit, WM_KEYDOWN, 'X', 0x002D0001);
  PostMessageW(edit, WM_CHAR, L'x', 0x002D0001);
  PostMessageW(edit, WM_KEYUP, 'X', 0xC02D0001);
}

struct Figures {
  std::vector<double> emptyUs, largeUs, ratio, bareEmptyUs, bareLargeUs, bareRatio, vsBare;
  void Add(double e, double l, double be, double bl) {
    emptyUs.push_back(e);
    largeUs.push_back(l);
    ratio.push_back(l / e);
    bareEmptyUs.push_back(be);
    bareLargeUs.push_back(bl);
    bareRatio.push_back(bl / be);
    vsBare.push_back(l / bl);
  }
  void Print(const char* what, double megabytes) const {
    std::printf(
        "%s size_mb=%g empty_us=%.1f large_us=%.1f ratio=%.3f bare_empty_us=%.1f "
        "bare_large_us=%.1f bare_ratio=%.3f vs_bare=%.3f\n",
        what, megabytes, Median(emptyUs), Median(largeUs), Median(ratio), Median(bareEmptyUs),
        Median(bareLargeUs), Median(bareRatio), Median(vsBare));
  }
};

double WallMicroseconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return double(now.QuadPart) * 1e6 / frequency;
}

void BareWrite(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (file == INVALID_HANDLE_VALUE ||
      !WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file) || !CloseHandle(file)) {
    std::fprintf(stderr, "addmap_cost: the bare write failed\n");
    std::exit(1);
  }
}

// The share of a core the thread uses while the caret blinks at the end of
// the text in `edit`, its window active, and nothing else happens.
double IdlePercent(const bench::LinuxThreadClock& clock, HWND edit, DWORD milliseconds) {
  SetForegroundWindow(GetAncestor(edit, GA_ROOT));
  SetFocus(edit);
  CaretToEnd(edit);
  Sleep(500);  // what the focus change asked for is not idle time
  Pump();
  const double start = clock.Microseconds();
  const DWORD begun = GetTickCount();
  for (DWORD passed = 0; passed < milliseconds; passed = GetTickCount() - begun) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
    Pump();
  }
  return (clock.Microseconds() - start) / (double(milliseconds) * 1e3) * 100;
}

}  // namespace

int main(int argc, char** argv) {
  const bool oneLine = argc == 5 && std::string_view(argv[4]) == "line";
  if (argc != 4 && !oneLine) {
    std::fputs("usage: addmap_cost SIZE_MB ROUNDS FOLDER [line]\n", stderr);
    return 2;
  }
  const double megabytes = std::atof(argv[1]);
  const int rounds = std::atoi(argv[2]);
  const std::wstring folder = Widen(argv[3]);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const bench::LinuxThreadClock clock;
  std::printf("clock busy_windows_ms=%.1f busy_linux_ms=%.1f\n", clock.busyWindowsMs,
              clock.busyLinuxMs);

  vcl::TApplication application;
  application.Initialize(ui::ProgramFacts());
  application.SetTitle(ui::ApplicationTitle);
  TForm1* empty = nullptr;
  TForm1* large = nullptr;
  application.CreateForm(empty);
  Form1 = empty;
  application.CreateForm(Form2);
  application.CreateForm(large);
  const std::string document =
      oneLine ? bench::OneLongLine(megabytes) : bench::MakeDocument(megabytes);
  bench::FillIn(*empty, {});
  bench::FillIn(*large, document);

  // The bytes one Add Map appends, taken from the program itself.
  empty->Button1->Click();
  const std::wstring entry = Widen(empty->Document().Text());
  const BareEdit bareEmpty(L"", 720);
  const BareEdit bareLarge(Widen(document), 1000);
  const HWND memos[4] = {vcl::win32::EnsureHwndOf(&empty->Memo1->Peer()),
                         vcl::win32::EnsureHwndOf(&large->Memo1->Peer()), bareEmpty.Edit(),
                         bareLarge.Edit()};

  const auto cost = [&clock](const std::function<void()>& action) {
    Pump();
    const double start = clock.Microseconds();
    action();
    Pump();
    return clock.Microseconds() - start;
  };

  // One key at the end of each of the four.
  const auto typeInEach = [&](Figures& key) {
    double typed[4];
    for (int i = 0; i < 4; ++i) {
      CaretToEnd(memos[i]);
      typed[i] = cost([&] { Type(memos[i]); });
    }
    key.Add(typed[0], typed[1], typed[2], typed[3]);
  };

  if (oneLine) {
    Figures key;
    for (int round = 0; round < rounds; ++round) {
      typeInEach(key);
    }
    key.Print("line_key", megabytes);
    constexpr DWORD kIdle = 10000;
    const double program = IdlePercent(clock, memos[1], kIdle);
    const double bare = IdlePercent(clock, memos[3], kIdle);
    std::printf("line_idle size_mb=%g program_percent=%.2f bare_percent=%.2f\n", megabytes, program,
                bare);
    return 0;
  }

  Figures addMap, key;
  for (int round = 0; round < rounds; ++round) {
    const double e = cost([&] { empty->Button1->Click(); });
    const double l = cost([&] { large->Button1->Click(); });
    const double be = cost([&] { bareEmpty.Append(entry); });
    const double bl = cost([&] { bareLarge.Append(entry); });
    addMap.Add(e, l, be, bl);
    typeInEach(key);
  }
  addMap.Print("addmap", megabytes);
  key.Print("key", megabytes);

  // Save against one WriteFile of the bytes the large window holds.
  const std::string held = large->Document().Text();
  const std::wstring saved = folder + L"\\bench-save";
  const std::wstring plain = folder + L"\\bench-plain";
  bench::SaveFigures figures;
  for (int pair = 0; pair < std::max(3, rounds / 3); ++pair) {
    DeleteFileW((saved + L".arena").c_str());
    DeleteFileW(plain.c_str());
    double wall = WallMicroseconds();
    double cpu = clock.Microseconds();
    document::SaveDocument(large->Document(), text::FilePath(saved));
    const double s = WallMicroseconds() - wall;
    const double sc = clock.Microseconds() - cpu;
    wall = WallMicroseconds();
    cpu = clock.Microseconds();
    BareWrite(plain, held);
    const double w = WallMicroseconds() - wall;
    const double wc = clock.Microseconds() - cpu;
    // What Save spends before the system's writes: the text read out of the
    // control and converted to bytes, which go nowhere here.
    cpu = clock.Microseconds();
    std::size_t converted = 0;
    large->Document().ReadText([&converted](std::string_view piece) { converted += piece.size(); });
    const double rc = clock.Microseconds() - cpu;
    if (converted != held.size()) {
      std::fprintf(stderr, "addmap_cost: the text read back has another length than saved\n");
      return 1;
    }
    figures.Add({s, sc, w, wc, rc});
  }
  WIN32_FILE_ATTRIBUTE_DATA savedFile{};
  const bool same =
      GetFileAttributesExW((saved + L".arena").c_str(), GetFileExInfoStandard, &savedFile) &&
      savedFile.nFileSizeLow == held.size() && savedFile.nFileSizeHigh == 0;
  DeleteFileW((saved + L".arena").c_str());
  DeleteFileW(plain.c_str());
  if (!same) {
    std::fprintf(stderr, "addmap_cost: Save wrote another length than the document's\n");
    return 1;
  }
  figures.Print(megabytes);
  return 0;
}
