#include "wine.h"

#include <stdexcept>

#include "polling.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

fs::path FromVariable(const char* name) {
  const std::string value = Variable(name);
  if (value.empty()) {
    throw std::runtime_error(std::string(name) + " is not set; run the tests through CTest");
  }
  return value;
}

// The server works in the folder that holds its socket, once it has made it.
bool Listening(ChildProcess& server) {
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/" + std::to_string(server.Id()) + "/cwd", error);
  return !error && folder.filename().string().rfind("server-", 0) == 0 &&
         fs::exists(folder / "socket", error);
}

}  // namespace

fs::path WindowsProgramUnderTest() {
  return FromVariable("TRELLISK_WINDOWS_EXE");
}

fs::path WinePrefix() {
  return TRELLISK_WINE_PREFIX;
}

Environment WineEnvironment() {
  return {{"WINEPREFIX", WinePrefix().string()},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
}

WineServer::WineServer(const fs::path& log) : env_(InheritedEnvironment()) {
  for (const auto& [name, value] : WineEnvironment()) {
    env_[name] = value;
  }
  RunOrThrow({"wineserver", "-w"}, env_);
  server_ = std::make_unique<ChildProcess>(ChildProcess::Options{
      .argv = {"wineserver", "--foreground", "--persistent"},
      .env = env_,
      .cwd = {},
      .log = log,
  });
  WaitFor("the Wine server to listen", [&] {
    if (!server_->Running()) {
      throw std::runtime_error("the Wine server ended at start: " + server_->Log());
    }
    return Listening(*server_);
  });
}

WineServer::~WineServer() {
  // A server ended by a signal leaves the prefix's services (services.exe,
  // winedevice, rpcss, ...) waiting on it for ever. Asked with -k, it ends
  // every process of its own prefix, and only those, then itself; the signal
  // stays for a server that does not answer.
  Run({"wineserver", "-k"}, env_, 30s);
  server_->WaitForExit(10s);
  server_.reset();
}

RunResult RunWine(const std::vector<std::string>& command, const std::string& display,
                  const fs::path& log, std::chrono::milliseconds timeout) {
  Environment env = InheritedEnvironment();
  for (const auto& [name, value] : WineEnvironment()) {
    env[name] = value;
  }
  env["DISPLAY"] = display;
  std::vector<std::string> argv{"wine"};
  argv.insert(argv.end(), command.begin(), command.end());
  ChildProcess program({.argv = argv, .env = env, .cwd = {}, .log = log});
  const std::optional<ExitStatus> status = program.WaitForExit(timeout);
  return {status.value_or(-1), program.Log(), status ? "" : "still running at the timeout"};
}

Launch WineProgram(const std::vector<std::string>& command) {
  Launch launch{Platform::kWine, {"wine"}, WineEnvironment()};
  launch.argv.insert(launch.argv.end(), command.begin(), command.end());
  return launch;
}

void WineTest::SetUp() {
  // One test at a time uses the prefix, so its server's log can sit beside it.
  server_ = std::make_unique<WineServer>(WinePrefix().string() + "-server.log");
  TrelliskTest::SetUp();
}

void WineTest::TearDown() {
  TrelliskTest::TearDown();
  server_.reset();
}

Launch WineTest::ProgramLaunch() const {
  return WineProgram({WindowsProgramUnderTest().string()});
}

}  // namespace e2e
