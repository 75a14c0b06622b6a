// What the person meets through the real main window when the file on disk
// is not what the document left there, when a file is too large to open or
// memory runs out, and when the program is asked to end during a save.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "document/file_io.h"
#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WindowTest;
using namespace vcl;

class SafeSaveWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    document::SetWriteFaultForTesting({});
    WindowTest::TearDown();
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  void Open(const std::string& path) {
    desktop.openAnswers.push_back(path);
    RunHandler([] { Form1->Open1->Click(); });
  }
  // The window with one entry, saved so Open asks nothing first, and a
  // sparse file of that size (it costs no disk) to open; returns its path.
  std::string ShowASavedEntryAndASparseFile(std::uint64_t size) {
    Form1->Show();
    Form1->Button1->Click();
    Form1->Document().SetModified(false);
    const std::string big = Path("big.arena");
    WriteFile(big, "");
    fs::resize_file(big, size);
    return big;
  }
  // Several megabytes in the shown window, so a save takes many writes.
  std::string ShowALargeDocument() {
    Form1->Show();
    std::string text;
    const std::string line = "// " + std::string(61, 'x') + "\r\n";
    while (text.size() < (std::size_t(3) << 20)) {
      text += line;
    }
    Form1->Memo1->SetText(text);
    return text;
  }
  void Save(const std::string& chosen) {
    desktop.saveAnswers.push_back(chosen);
    RunHandler([] { Form1->Save1->Click(); });
  }
};

const std::string kOurs = "{\r\nmap \"mp/ours\"\r\n}\r\n";
const std::string kTheirs = "{\r\nmap \"mp/their\"\r\n}\r\n";

// Another program writes the file the document came from. Save to it asks
// first, Yes or No as before any file is replaced, and No goes back to the
// dialog: cancelled there, the other program's bytes and the document's
// changes stay; given another name, the document goes there. Yes replaces.
// Our own save is no change, so the next asks nothing.
TEST_F(SafeSaveWindowTest, SaveAsksBeforeReplacingAFileAnotherProgramWrote) {
  Form1->Show();
  const std::string file = Path("maps.arena");
  WriteFile(file, kOurs);
  Open(file);
  ASSERT_EQ(Form1->Memo1->Text(), kOurs);
  Form1->Button1->Click();
  const std::string text = Form1->Memo1->Text();
  WriteFile(file, kTheirs);

  const struct {
    std::optional<std::string> thenChosen;
    bool saved;
  } cases[] = {{std::nullopt, false}, {Path("copy"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved ? "another name" : "cancelled");
    desktop.messageAnswers.push_back(TModalResult::mrNo);
    desktop.saveAnswers.push_back(Path("maps"));
    desktop.saveAnswers.push_back(c.thenChosen);
    RunHandler([] { Form1->Save1->Click(); });
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(desktop.messages[0].buttons, TMsgDlgButtons::mbYesNo);
    EXPECT_NE(desktop.messages[0].text.find(
                  "\"" + document::ShownPath(text::FilePath(fs::path(file).native())) +
                  "\" has been changed by another program"),
              std::string::npos)
        << desktop.messages[0].text;
    EXPECT_EQ(desktop.offeredNames.size(), 2u) << "No goes back to the dialog";
    EXPECT_EQ(ReadFile(file), kTheirs);
    EXPECT_EQ(fs::exists(Path("copy.arena")), c.saved);
    EXPECT_EQ(Form1->Document().Modified(), !c.saved);
    desktop.messages.clear();
    desktop.offeredNames.clear();
  }
  EXPECT_EQ(ReadFile(Path("copy.arena")), text);

  // Back over the file the document came from: now another file, asked about
  // as any other is, and replaced on Yes.
  desktop.messageAnswers.push_back(TModalResult::mrYes);
  Save(Path("maps"));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].buttons, TMsgDlgButtons::mbYesNo);
  EXPECT_EQ(ReadFile(file), text);
  EXPECT_FALSE(Form1->Document().Modified());

  Form1->Button1->Click();
  Save(Path("maps"));
  EXPECT_EQ(desktop.messages.size(), 1u) << desktop.messages.back().text;
  EXPECT_EQ(ReadFile(file), Form1->Memo1->Text());
}

// A file over the bound is refused by its size, before a byte is read, and
// the document stays.
TEST_F(SafeSaveWindowTest, OpenRefusesAFileTooLargeToHold) {
  const std::string big = ShowASavedEntryAndASparseFile(document::kLargestOpenedFile + 1);
  const std::string text = Form1->Memo1->Text();
  Open(big);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(desktop.messages[0].text,
            "Cannot open file \"" + big +
                "\". It is 129 MB, and this program opens files of up to 128 MB.");
  EXPECT_EQ(Form1->Memo1->Text(), text);
}

// The session asks to end while a large save runs, as the platform puts it
// to the program's windows: the program holds the end off, asking nothing,
// so the save finishes and the file on disk is whole; once it is, the end
// goes ahead, nothing being left unsaved. Both with the person there to be
// asked and without.
TEST_F(SafeSaveWindowTest, TheSessionWaitsForASaveThatRuns) {
  ShowALargeDocument();
  for (const bool mayAsk : {true, false}) {
    Form1->Button1->Click();  // unsaved work, every time
    desktop.messages.clear();
    std::optional<bool> ended;
    document::SetWriteFaultForTesting([&](std::uint64_t written) {
      if (written > 0 && !ended) {
        ended = testing_support::RequestEndSession(mayAsk);
      }
      return 0;
    });
    Save(Path("maps"));
    document::SetWriteFaultForTesting({});
    ASSERT_TRUE(ended.has_value()) << mayAsk;
    EXPECT_FALSE(*ended) << mayAsk;
    EXPECT_TRUE(ReadFile(Path("maps.arena")) == Form1->Document().SavedBytes()) << mayAsk;
    EXPECT_FALSE(Form1->Document().Modified()) << mayAsk;
    EXPECT_TRUE(testing_support::RequestEndSession(mayAsk)) << mayAsk;
    EXPECT_TRUE(desktop.messages.empty()) << mayAsk;
  }
}

#ifndef _WIN32

// Runs body in a child process and returns how the child ended.
template <typename Body>
int InChild(Body body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Memory runs out while a command runs (a limit on the child's address
// space, met by the text of a file within the bound as it loads): the
// person reads a sentence of ours, and the document is as it was.
TEST_F(SafeSaveWindowTest, RunningOutOfMemoryGivesOurMessageAndKeepsTheDocument) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends the program where memory runs out";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer ends the program where memory runs out";
#endif
#endif
  Form1->Show();
  Form1->Button1->Click();
  Form1->Document().SetModified(false);
  const std::string big = Path("big.arena");
  {
    const std::string line = "map           \"mp/ours\"\r\n";
    std::ofstream out(big, std::ios::binary);
    for (std::size_t i = 0; i < (std::size_t(96) << 20) / line.size(); ++i) {
      out << line;
    }
  }
  const std::string text = Form1->Memo1->Text();
  const int status = InChild([&] {
    const rlimit small{std::uint64_t(64) << 20, RLIM_INFINITY};
    rlimit current{};
    ::getrlimit(RLIMIT_AS, &current);
    // What the process has mapped already, read from the system.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const rlimit lowered{pages * std::uint64_t(::sysconf(_SC_PAGESIZE)) + small.rlim_cur,
                         current.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &lowered), 0);
    Open(big);
    testing_support::ProcessEventsUntil([] { return !Form1->Loading(); }, std::chrono::minutes(2));
    ::setrlimit(RLIMIT_AS, &current);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "There is not enough memory to finish this command.");
    EXPECT_EQ(Form1->Memo1->Text(), text);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The session asks the program to end while it saves a large document over
// its file: the program ends, but only once the file on disk is whole.
TEST_F(SafeSaveWindowTest, AnEndRequestDuringASaveWaitsForTheSave) {
  const std::string text = ShowALargeDocument();
  WriteFile(Path("maps.arena"), kOurs);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    const int status = InChild([&] {
      document::SetWriteFaultForTesting([signal](std::uint64_t written) {
        if (written > 0) {
          ::kill(::getpid(), signal);
        }
        return 0;
      });
      // The file is not the document's own: the person agrees to replace it.
      desktop.messageAnswers.push_back(TModalResult::mrYes);
      Save(Path("maps"));
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    EXPECT_TRUE(ReadFile(Path("maps.arena")) == text) << signal;
  }
}

#endif

}  // namespace
