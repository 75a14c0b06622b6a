// Save and Export to places that cannot take the file, driven through the
// real main window: the person answers the save dialog, the command runs from
// the event loop's handler guard, and the program's error box must say what
// went wrong while the document and the window stay as they were.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "document/file_io.h"
#include "tests/ui/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WindowTest;
using namespace vcl;

enum class Command { Save, Export };

std::string CommandName(Command command) {
  return command == Command::Save ? "Save" : "Export";
}

void PrintTo(Command command, std::ostream* out) {
  *out << CommandName(command);
}

std::string Extension(Command command) {
  return command == Command::Save ? ".arena" : ".txt";
}

std::string CannotCreate(const std::string& path, const std::string& reason) {
  return "Cannot create file \"" + path + "\". " + reason + ".";
}

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return "Stream write error. Cannot write file \"" + path + "\". " + reason + ".";
}

// The system's words for a failure: the POSIX text here, the system's own
// description of the error code on Windows.
#ifdef _WIN32
std::string Why(const char*, DWORD windowsError) {
  return testing_support::SystemReason(windowsError);
}
#else
std::string Why(const char* posixText, unsigned long) {
  return posixText;
}
// The Windows error codes the rows name, which only Windows looks at.
constexpr unsigned long ERROR_PATH_NOT_FOUND = 3, ERROR_ACCESS_DENIED = 5, ERROR_DISK_FULL = 112,
                        ERROR_FILENAME_EXCED_RANGE = 206;
#endif

// The size limit sits far below the document, so the write fails after the
// first chunk has gone to disk rather than at the open.
constexpr std::uintmax_t kFileSizeLimit = 64 * 1024;
constexpr std::size_t kLargeDocumentLines = 16 * 1024;

// Where a case sends the file and what the person must then read.
struct Target {
  std::string chosen;   // the save dialog's answer
  std::string message;  // the error box text, to the byte
  // A file that was there before and must keep its bytes.
  std::optional<std::pair<std::string, std::string>> untouched;
  std::string skipReason;  // not empty: this machine cannot make the fault
};

class FileFaultTest;

struct FaultCase {
  const char* name;
  Target (*prepare)(FileFaultTest& test, const std::string& extension);
  // On a document many times the file size limit (so the text goes to the
  // disk in several writes).
  bool largeDocument = false;
  // Runs in a child process whose file size limit is lowered.
  bool underSizeLimit = false;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

class FileFaultTest : public WindowTest,
                      public ::testing::WithParamInterface<std::tuple<FaultCase, Command>> {
 public:
  using WindowTest::Path;

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

#ifdef _WIN32
  // Marks the file read-only, which Windows refuses to write; returns why
  // that failed (empty when it worked). Teardown lifts the mark again.
  std::string MakeImmutable(const std::string& path) {
    const std::wstring name = fs::path(path).wstring();
    if (!::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY)) {
      return "cannot make the file read-only: error " + std::to_string(::GetLastError());
    }
    immutable_.push_back(path);
    return {};
  }
#else
  // Marks the file immutable, which refuses writes even to root, and returns
  // why that failed (empty when it worked). Teardown lifts the mark again.
  std::string MakeImmutable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      return std::string("cannot open the file: ") + std::strerror(errno);
    }
    int flags = 0;
    std::string failure;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
      failure = std::string("the file system keeps no file flags: ") + std::strerror(errno);
    } else {
      flags |= FS_IMMUTABLE_FL;
      if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        failure = std::string("cannot make a file immutable here: ") + std::strerror(errno);
      } else {
        immutable_.push_back(path);
      }
    }
    ::close(fd);
    return failure;
  }
#endif

 protected:
  void TearDown() override {
    document::SetWriteFaultForTesting({});
    for (const std::string& path : immutable_) {
#ifdef _WIN32
      EXPECT_TRUE(::SetFileAttributesW(fs::path(path).wstring().c_str(), FILE_ATTRIBUTE_NORMAL))
          << path;
#else
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0) << path << ": " << std::strerror(errno);
      }
      if (fd >= 0) {
        ::close(fd);
      }
#endif
    }
    WindowTest::TearDown();
    // A parameterised test's name holds a slash, so the shared fixture's
    // folder sits inside one more folder of its own; it goes too.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code ignored;
    fs::remove(fs::temp_directory_path() / ("trellisk-test-" + std::to_string(getpid()) + "-" +
                                            name.substr(0, name.find('/'))),
               ignored);
  }

  // Fills the form with what a person types, code page characters included,
  // and adds the entry; returns the entry's bytes.
  std::string AddEntry() {
    Form1->Edit1->SetText("mp/keep me");
    Form1->Edit2->SetText("Caf\xE9 \x80 \"quoted\"");
    Form1->Edit3->SetText("20");
    Form1->CheckBox(2)->SetChecked(true);
    Form1->CheckBox35->SetChecked(false);
    Form1->CheckBox36->SetChecked(true);
    const std::string before = Form1->Memo1->Text();
    Form1->Button1->Click();
    return Form1->Memo1->Text().substr(before.size());
  }

  static std::string LargeText() {
    std::string text;
    const std::string line = "// " + std::string(61, 'x') + "\r\n";
    text.reserve(line.size() * kLargeDocumentLines);
    for (std::size_t i = 0; i < kLargeDocumentLines; ++i) {
      text += line;
    }
    return text;
  }

  void Run(Command command) {
    if (command == Command::Save) {
      Form1->Save1->Click();
    } else {
      Form1->Exporttotxt1->Click();
    }
  }

  // The failing command, then proof that nothing was lost: the same error
  // box the program shows, the document as it was, another entry added and a
  // save somewhere that works. liftFault runs before the recovery.
  void FailThenRecover(Command command, const Target& target, const std::string& entry,
                       const std::function<void()>& liftFault) {
    const std::string text = Form1->Memo1->Text();
    desktop.saveAnswers.push_back(target.chosen);
    // A file that is there is written over only after Yes to the question.
    const std::size_t questions = target.untouched ? 1 : 0;
    if (target.untouched) {
      desktop.messageAnswers.push_back(TModalResult::mrYes);
    }
    // As a menu choice arrives from the event loop: inside the handler guard.
    RunHandler([&] { Run(command); });

    ASSERT_EQ(desktop.messages.size(), questions + 1);
    const MessageRequest& box = desktop.messages.back();
    EXPECT_EQ(box.caption, "Quorlin's Trellisk");
    EXPECT_EQ(box.type, TMsgDlgType::mtError);
    EXPECT_EQ(box.buttons, TMsgDlgButtons::mbOK);
    EXPECT_EQ(box.text, target.message);
    EXPECT_EQ(Form1->Memo1->Text(), text);
    EXPECT_TRUE(Form1->Document().Modified());
    EXPECT_TRUE(Form1->Visible());
    if (target.untouched) {
      EXPECT_EQ(ReadFile(target.untouched->first), target.untouched->second);
      // Nothing else is left in the folder of the file.
      EXPECT_EQ(
          std::distance(fs::directory_iterator(fs::path(target.untouched->first).parent_path()),
                        fs::directory_iterator()),
          1);
    }

    liftFault();
    document::SetWriteFaultForTesting({});
    Form1->Button1->Click();
    const std::string more = Form1->Memo1->Text();
    EXPECT_EQ(more, text + entry);
    desktop.saveAnswers.push_back(Path("good"));
    RunHandler([] { Form1->Save1->Click(); });
    EXPECT_EQ(desktop.messages.size(), questions + 1) << desktop.messages.back().text;
    EXPECT_EQ(ReadFile(Path("good.arena")), more);
    EXPECT_FALSE(Form1->Document().Modified());
  }

#ifndef _WIN32
  // Runs the body in a child process with a lowered file size limit; the
  // child reports its failures on the shared output and its verdict in its
  // exit status. The body receives the way to restore the limit.
  void InChildUnderSizeLimit(const std::function<void(const std::function<void()>&)>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1) << std::strerror(errno);
    if (pid == 0) {
      rlimit original{};
      ::getrlimit(RLIMIT_FSIZE, &original);
      const rlimit lowered{kFileSizeLimit, original.rlim_max};
      if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
        std::fprintf(stderr, "setrlimit: %s\n", std::strerror(errno));
        std::fflush(stderr);
        ::_exit(2);
      }
      body([&] { ::setrlimit(RLIMIT_FSIZE, &original); });
      std::fflush(stdout);
      std::fflush(stderr);
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }

    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the child did not finish within a minute";
    }
    ASSERT_EQ(done, pid) << std::strerror(errno);
    ASSERT_FALSE(WIFSIGNALED(status)) << "child killed by " << ::strsignal(WTERMSIG(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a check failed in the child (printed above), "
                                         "2: the limit could not be set";
  }
#endif

 private:
  std::vector<std::string> immutable_;
};

Target AbsentFolder(FileFaultTest& test, const std::string& ext) {
  const std::string chosen = test.Path("missing/maps");
  return {chosen,
          CannotCreate(chosen + ext, Why("No such file or directory", ERROR_PATH_NOT_FOUND)),
          {},
          {}};
}

Target NameIsAFolder(FileFaultTest& test, const std::string& ext) {
  fs::create_directory(test.Path("maps" + ext));
  const std::string chosen = test.Path("maps");
  return {chosen, CannotCreate(chosen + ext, Why("Is a directory", ERROR_ACCESS_DENIED)), {}, {}};
}

Target ParentIsAFile(FileFaultTest& test, const std::string& ext) {
  FileFaultTest::WriteFile(test.Path("plain"), "x");
  const std::string chosen = test.Path("plain/maps");
  return {chosen, CannotCreate(chosen + ext, Why("Not a directory", ERROR_PATH_NOT_FOUND)), {}, {}};
}

Target NameTooLong(FileFaultTest& test, const std::string& ext) {
  const std::string chosen = test.Path(std::string(300, 'n'));
  return {chosen,
          CannotCreate(chosen + ext, Why("File name too long", ERROR_FILENAME_EXCED_RANGE)),
          {},
          {}};
}

const std::string kOldFile = "{\r\nold entry\r\n}\r\n";

// The disk fails part way through the text (injected at the file layer, on
// both systems): the file that was there keeps its bytes.
Target DiskFullMidWrite(FileFaultTest& test, const std::string& ext) {
  FileFaultTest::WriteFile(test.Path("maps" + ext), kOldFile);
#ifdef _WIN32
  constexpr int full = ERROR_DISK_FULL;
#else
  constexpr int full = ENOSPC;
#endif
  document::SetWriteFaultForTesting([](std::uint64_t written) { return written > 0 ? full : 0; });
  return {test.Path("maps"),
          CannotWrite(test.Path("maps" + ext), Why("No space left on device", ERROR_DISK_FULL)),
          {{test.Path("maps" + ext), kOldFile}},
          {}};
}

#ifndef _WIN32
Target DiskFull(FileFaultTest& test, const std::string& ext) {
  if (!fs::exists("/dev/full")) {
    return {{}, {}, {}, "this system has no /dev/full"};
  }
  fs::create_symlink("/dev/full", test.Path("maps" + ext));
  return {
      test.Path("maps"), CannotWrite(test.Path("maps" + ext), "No space left on device"), {}, {}};
}

Target SizeLimit(FileFaultTest& test, const std::string& ext) {
  FileFaultTest::WriteFile(test.Path("maps" + ext), kOldFile);
  return {test.Path("maps"),
          CannotWrite(test.Path("maps" + ext), "File too large"),
          {{test.Path("maps" + ext), kOldFile}},
          {}};
}
#endif

Target ReadOnlyFile(FileFaultTest& test, const std::string& ext) {
  const std::string chosen = test.Path("maps");
  const std::string old = "{\r\nold entry\r\n}\r\n";
  FileFaultTest::WriteFile(chosen + ext, old);
  std::string failure = test.MakeImmutable(chosen + ext);
  if (!failure.empty()) {
    return {{}, {}, {}, "no read-only file that holds for every user: " + failure};
  }
  return {chosen,
          CannotCreate(chosen + ext, Why("Operation not permitted", ERROR_ACCESS_DENIED)),
          {{chosen + ext, old}},
          {}};
}

const FaultCase kFaults[] = {
    {"FolderDoesNotExist", AbsentFolder},
    {"PathIsAFolder", NameIsAFolder},
    {"ParentIsAFile", ParentIsAFile},
    {"NameTooLong", NameTooLong},
    {"DiskFullMidWrite", DiskFullMidWrite, true},
// Windows has no device that is always full and no per-process limit on a
// file's size, so a write that fails part way is checked on POSIX alone.
#ifndef _WIN32
    {"DiskFull", DiskFull},
    {"FileSizeLimitMidWrite", SizeLimit, true, true},
#endif
    {"ReadOnlyFile", ReadOnlyFile},
};

TEST_P(FileFaultTest, ShowsTheErrorKeepsTheDocumentAndTheWindowGoesOn) {
  const FaultCase& fault = std::get<0>(GetParam());
  const Command command = std::get<1>(GetParam());
  Form1->Show();
  if (fault.largeDocument) {
    Form1->Memo1->SetText(LargeText());
  }
  const std::string entry = AddEntry();
  const Target target = fault.prepare(*this, Extension(command));
  if (!target.skipReason.empty()) {
    GTEST_SKIP() << target.skipReason;
  }

  if (!fault.underSizeLimit) {
    FailThenRecover(command, target, entry, [] {});
    return;
  }
#ifndef _WIN32
  ASSERT_GT(Form1->Memo1->Text().size(), 10 * kFileSizeLimit);
  InChildUnderSizeLimit(
      [&](const std::function<void()>& lift) { FailThenRecover(command, target, entry, lift); });
#endif
}

INSTANTIATE_TEST_SUITE_P(Faults, FileFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kFaults),
                                            ::testing::Values(Command::Save, Command::Export)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  CommandName(std::get<1>(info.param));
                         });

}  // namespace
