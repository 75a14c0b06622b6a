// The program's side of the window part: finds the library beside the
// program (in the build folder) or where the install put it, loads it, and
// runs its windows.

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "ui/check_command.h"
#include "ui/console.h"
#include "ui/window_part.h"

namespace ui {
namespace {

constexpr const char* kLibraryName = "libtrellisk-window.so";

// The folder of the running program, with its final "/".
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    return {};
  }
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

int RunWindowPart(const text::FilePath* fileToOpen) {
  const std::string folder = ProgramFolder();
  std::string library = folder + kLibraryName;
  if (::access(library.c_str(), F_OK) != 0) {
    library = folder + TRELLISK_WINDOW_PART_FROM_PROGRAM + "/" + kLibraryName;
  }
  void* const loaded = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = int (*)(const text::FilePath*);
  const auto entry = loaded == nullptr
                         ? nullptr
                         : reinterpret_cast<Entry>(::dlsym(loaded, "trellisk_run_window_part"));
  if (entry == nullptr) {
    // Nothing else can show this: there is no window without the library.
    const char* const reason = ::dlerror();
    WriteStandardError(ReportLine("trellisk: error: Cannot load the windows from \"" + library +
                                  "\". " + (reason != nullptr ? reason : "")));
    return kExitCannotRead;
  }
  return entry(fileToOpen);
}

}  // namespace ui
