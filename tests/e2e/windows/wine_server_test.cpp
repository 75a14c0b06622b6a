// The fixture's Wine server: what a test started in the prefix ends with it,
// so runs of the Windows tests do not pile up Wine processes on the machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "polling.h"
#include "wine.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Processes whose WINEPREFIX is exactly `prefix`: Wine's own for that prefix
// carry it, whatever their command line says.
std::vector<std::string> ProcessesOfPrefix(const fs::path& prefix) {
  const std::string wanted = "WINEPREFIX=" + prefix.string();
  std::vector<std::string> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos ||
        pid == std::to_string(getpid())) {
      continue;
    }
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    const std::string variables{std::istreambuf_iterator<char>(environ), {}};
    std::size_t start = 0;
    while (start < variables.size()) {
      const std::size_t end = std::min(variables.find('\0', start), variables.size());
      if (variables.compare(start, end - start, wanted) == 0) {
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string command{std::istreambuf_iterator<char>(cmdline), {}};
        found.push_back(pid + " " + command.substr(0, command.find('\0')));
        break;
      }
      start = end + 1;
    }
  }
  return found;
}

TEST(WineServerFixture, EndsEveryProcessOfItsPrefixWithIt) {
  const fs::path log = WinePrefix().string() + "-server-test.log";
  {
    WineServer server(log);
    // Any program brings up the prefix's services, which outlive it.
    const RunResult run = RunWine({"cmd", "/c", "exit"}, "", log);
    ASSERT_TRUE(run.ok()) << run.out << run.err;
    ASSERT_FALSE(ProcessesOfPrefix(WinePrefix()).empty());
  }
  // Killed processes may take a moment to leave the process table.
  const bool gone = PollFor([&] { return ProcessesOfPrefix(WinePrefix()).empty(); }, 10s);
  EXPECT_TRUE(gone) << "still running:\n"
                    << [&] {
                         std::string list;
                         for (const std::string& process : ProcessesOfPrefix(WinePrefix())) {
                           list += process + "\n";
                         }
                         return list;
                       }();
}

}  // namespace
}  // namespace e2e
