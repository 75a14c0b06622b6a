// trellisk.com, the console side of the Windows program. cmd looks for .com
// before .exe, so "trellisk --check ..." typed at a prompt runs this console
// program: the prompt waits for it, its report prints in place and its exit
// code becomes %ERRORLEVEL%. Anything that shows a window is handed to
// trellisk.exe beside it, which the prompt does not wait for.

#include <windows.h>

#include <string>

#include "ui/check_command.h"
#include "ui/console.h"

namespace {

// The command line after the program's name, as it was typed, by the rule
// the C runtime splits it with: a name in quotes runs to the closing quote,
// any other to the first blank.
std::wstring ArgumentsAsTyped() {
  const wchar_t* rest = ::GetCommandLineW();
  if (*rest == L'"') {
    ++rest;
    while (*rest != L'\0' && *rest != L'"') {
      ++rest;
    }
    if (*rest == L'"') {
      ++rest;
    }
  } else {
    while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') {
      ++rest;
    }
  }
  return rest;
}

int StartWindowProgram() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) {
      return ui::kExitCannotRead;
    }
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  program.replace(program.rfind(L'.'), std::wstring::npos, L".exe");
  std::wstring commandLine = L"\"" + program + L"\"" + ArgumentsAsTyped();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
    const DWORD error = ::GetLastError();
    ui::WriteStandardError(
        ui::ReportLine("trellisk: error: Cannot start the window program. "
                       "System error " +
                       std::to_string(error) + "."));
    return ui::kExitCannotRead;
  }
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ui::CommandLine asTyped = ui::ParseCommandLine(ui::ProgramArguments(argc, argv));
  if (!ui::RunsWithoutWindow(asTyped.action)) {
    return StartWindowProgram();
  }
  // Wildcards are expanded as console programs on Windows do: cmd leaves that
  // to the program.
  return ui::RunCommandOnConsole(
      ui::ParseCommandLine(ui::ProgramArguments(argc, argv, /*expandWildcards=*/true)));
}
