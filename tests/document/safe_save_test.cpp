// A save that fails, or a program that is ended while it saves, must never
// cost the file that was there. These tests make the disk fail on purpose
// (an injected error, a real small file system, a signal mid-write) and look
// at what is left on it.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"
#include "tests/document/file_bytes.h"
#include "tests/support/text_document.h"
#include "tests/support/thread.h"

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr int kDiskFull = ERROR_DISK_FULL;
#else
constexpr int kDiskFull = ENOSPC;
#endif

text::FilePath Chosen(const fs::path& name) {
  return text::FilePath(name.native());
}

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Several megabytes, so the text goes to the disk in many writes.
std::string LargeText() {
  std::string text;
  const std::string line = "map           \"mp/" + std::string(50, 'x') + "\"\r\n";
  while (text.size() < (std::size_t(6) << 20)) {
    text += line;
  }
  return text;
}

const std::string kOld = "{\r\nmap \"mp/old\"\r\n}\r\n";

class SafeSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("trellisk-safe-" + std::to_string(random()));
    ASSERT_TRUE(fs::create_directory(dir_));
  }
  void TearDown() override {
    document::SetWriteFaultForTesting({});
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The names in the folder, so a new file left behind shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

// Whichever write fails (the first, one in the middle, the last), the old
// file keeps its bytes, the new one is gone, and the message names the file
// and the reason after the words the program has always used.
TEST_F(SafeSaveTest, AFailingWriteLeavesTheOldFileAsItWas) {
  const std::string text = LargeText();
  for (const std::uint64_t failAt : {std::uint64_t(0), std::uint64_t(1) << 20,
                                     (text.size() - 1) / document::FileWriter::kMostInOneWrite *
                                         document::FileWriter::kMostInOneWrite}) {
    SCOPED_TRACE(failAt);
    WriteBytes(dir_ / "maps.arena", kOld);
    document::SetWriteFaultForTesting(
        [failAt](std::uint64_t written) { return written >= failAt ? kDiskFull : 0; });
    testing_support::TextDocument doc(text);
    doc.SetModified(true);
    try {
      document::SaveDocument(doc, Chosen(dir_ / "maps"));
      ADD_FAILURE() << "no exception";
    } catch (const document::StreamWriteError& e) {
      const std::string message = e.what();
      const std::string start = "Stream write error. Cannot write file \"" +
                                document::ShownPath(Chosen(dir_ / "maps.arena")) + "\". ";
      EXPECT_EQ(message.substr(0, start.size()), start);
      EXPECT_GT(message.size(), start.size()) << "no reason given";
    }
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(ReadBytes(dir_ / "maps.arena") == kOld);
    EXPECT_EQ(Names(), std::vector<std::string>{"maps.arena"});
  }
}

// A new file that fails is not left half written under the chosen name.
TEST_F(SafeSaveTest, AFailingWriteOfANewFileLeavesNoFile) {
  document::SetWriteFaultForTesting(
      [](std::uint64_t written) { return written > 0 ? kDiskFull : 0; });
  testing_support::TextDocument doc(LargeText());
  EXPECT_THROW(document::ExportDocument(doc, Chosen(dir_ / "maps")), document::StreamWriteError);
  EXPECT_TRUE(Names().empty());
}

TEST_F(SafeSaveTest, ASaveReplacesTheFileWholeAndLeavesNothingElse) {
  WriteBytes(dir_ / "maps.arena", std::string(100000, 'o'));
  testing_support::TextDocument doc(kOld);
  document::SaveDocument(doc, Chosen(dir_ / "maps"));
  EXPECT_EQ(ReadBytes(dir_ / "maps.arena"), kOld);
  EXPECT_EQ(Names(), std::vector<std::string>{"maps.arena"});
}

#ifndef _WIN32

// Where the file goes decides whether it is replaced whole or written in
// place; what the person sees under the name is the new text either way.
struct PlaceCase {
  const char* name;
  // Makes maps.arena; returns the path whose bytes must be the new text.
  fs::path (*prepare)(const fs::path& dir);
  bool replacedWhole;
};

const PlaceCase kPlaces[] = {
    {"NewFile", [](const fs::path& dir) { return dir / "maps.arena"; }, true},
    {"PlainFile",
     [](const fs::path& dir) {
       WriteBytes(dir / "maps.arena", kOld);
       return dir / "maps.arena";
     },
     true},
    // The link stays a link, and the file it names gets the text.
    {"SymbolicLink",
     [](const fs::path& dir) {
       WriteBytes(dir / "real.arena", kOld);
       fs::create_symlink("real.arena", dir / "maps.arena");
       return dir / "real.arena";
     },
     false},
    // Both names keep naming one file.
    {"SecondHardLink",
     [](const fs::path& dir) {
       WriteBytes(dir / "maps.arena", kOld);
       fs::create_hard_link(dir / "maps.arena", dir / "other.arena");
       return dir / "other.arena";
     },
     false},
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
  *out << c.name;
}

class PlaceTest : public SafeSaveTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, WritesWhereThePersonExpects) {
  const fs::path seen = GetParam().prepare(dir_);
  {
    document::FileWriter writer(Chosen(dir_ / "maps.arena"));
    EXPECT_EQ(writer.ReplacesWhole(), GetParam().replacedWhole);
    writer.Write("new text");
    writer.Finish();
  }
  EXPECT_EQ(ReadBytes(seen), "new text");
  EXPECT_EQ(ReadBytes(dir_ / "maps.arena"), "new text");
  if (std::string(GetParam().name) == "SymbolicLink") {
    EXPECT_TRUE(fs::is_symlink(dir_ / "maps.arena"));
  }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTest, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The replacement has the old file's permissions, not the new-file default.
TEST_F(SafeSaveTest, TheReplacementKeepsThePermissions) {
  WriteBytes(dir_ / "maps.arena", kOld);
  ASSERT_EQ(::chmod((dir_ / "maps.arena").c_str(), 0604), 0);
  struct stat before {};
  ::stat((dir_ / "maps.arena").c_str(), &before);
  testing_support::TextDocument doc("new");
  document::SaveDocument(doc, Chosen(dir_ / "maps"));
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "maps.arena").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(ReadBytes(dir_ / "maps.arena"), "new");
}

// An access list as the system stores it in system.posix_acl_access or
// _default: a version, then (tag, permissions, id) entries in tag order. This
// one lets the owner read and write, and user 4242 and the group read.
std::string AccessListForUser4242() {
  std::string list;
  const auto add = [&list](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    for (const std::uint32_t word : {std::uint32_t(tag) | (std::uint32_t(permissions) << 16), id}) {
      for (int shift = 0; shift < 32; shift += 8) {
        list += char((word >> shift) & 0xFF);
      }
    }
  };
  list = std::string("\x02\0\0\0", 4);
  constexpr std::uint32_t kNoId = ~std::uint32_t(0);
  add(0x01, 6, kNoId);  // owner
  add(0x02, 4, 4242);   // a named user
  add(0x04, 4, kNoId);  // the owning group
  add(0x10, 4, kNoId);  // the mask
  add(0x20, 0, kNoId);  // others
  return list;
}

// The value of one extended attribute, or nothing when the file has none.
std::optional<std::string> Attribute(const fs::path& file, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
  if (size < 0) {
    return std::nullopt;
  }
  value.resize(std::size_t(size));
  return value;
}

// Extended attributes and the access list go with the text into the new
// file, where the system keeps them.
TEST_F(SafeSaveTest, TheReplacementKeepsExtendedAttributesAndTheAccessList) {
  const fs::path file = dir_ / "maps.arena";
  WriteBytes(file, kOld);
  const std::string list = AccessListForUser4242();
  if (::setxattr(file.c_str(), "user.trellisk", "kept", 4, 0) != 0 ||
      ::setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
    GTEST_SKIP() << "this file system keeps no extended attributes or access lists: "
                 << std::strerror(errno);
  }
  const std::optional<std::string> listBefore = Attribute(file, "system.posix_acl_access");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  testing_support::TextDocument doc("new");
  document::SaveDocument(doc, Chosen(dir_ / "maps"));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(Attribute(file, "user.trellisk"), std::optional<std::string>("kept"));
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), listBefore);
}

// A folder whose default access list lets another user in: a file made there
// inherits it, but the file it replaces had been closed to that user, and so
// is its replacement.
TEST_F(SafeSaveTest, TheReplacementGainsNoAccessFromTheFolder) {
  const fs::path file = dir_ / "maps.arena";
  WriteBytes(file, kOld);
  const std::string list = AccessListForUser4242();
  if (::setxattr(dir_.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0) {
    GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
  }
  WriteBytes(dir_ / "fresh", "");
  ASSERT_NE(Attribute(dir_ / "fresh", "system.posix_acl_access"), std::nullopt)
      << "a new file in the folder should inherit its list";
  testing_support::TextDocument doc("new");
  document::SaveDocument(doc, Chosen(dir_ / "maps"));
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), std::nullopt);
}

// A folder where no new file can be made (immutable here, which holds even
// for root): the file in it is still written, in place.
TEST_F(SafeSaveTest, AFolderThatTakesNoNewFileIsWrittenInPlace) {
  WriteBytes(dir_ / "maps.arena", kOld);
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
      ::ioctl(fd, FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) != 0) {
    ::close(fd);
    GTEST_SKIP() << "cannot make a folder immutable here: " << std::strerror(errno);
  }
  // The mark on the folder keeps the file's own data writable.
  testing_support::TextDocument doc("new");
  std::string failure;
  try {
    document::SaveDocument(doc, Chosen(dir_ / "maps"));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  flags &= ~FS_IMMUTABLE_FL;
  ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(ReadBytes(dir_ / "maps.arena"), "new");
}

// A real full disk: a small file system of its own, where the root user may
// mount one.
TEST_F(SafeSaveTest, AFullDiskLeavesTheOldFileAsItWas) {
  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  if (::mount("trellisk-test", small.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  }
  WriteBytes(small / "maps.arena", kOld);
  testing_support::TextDocument doc(std::string(3 << 20, 'x'));
  std::string failure;
  try {
    document::SaveDocument(doc, Chosen(small / "maps"));
  } catch (const document::StreamWriteError& e) {
    failure = e.what();
  }
  const std::string left = ReadBytes(small / "maps.arena");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(small)) {
    names.push_back(entry.path().filename().string());
  }
  ::umount(small.c_str());
  EXPECT_EQ(failure, "Stream write error. Cannot write file \"" + (small / "maps.arena").string() +
                         "\". " + std::strerror(ENOSPC));
  EXPECT_TRUE(left == kOld);
  EXPECT_EQ(names, std::vector<std::string>{"maps.arena"});
}

// A request to end the program arrives in the middle of a save. The save
// runs in a child, whose writes send it the signal part way; the child must
// end by that signal, but only after the save has finished or rolled back.
struct SignalCase {
  const char* name;
  int signal;
  bool saveFails;  // the disk fails after the signal, so the save rolls back
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class SignalTest : public SafeSaveTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, TheFileOnDiskIsWholeAndTheProgramEndsAfterwards) {
  const SignalCase& c = GetParam();
  const std::string text = LargeText();
  WriteBytes(dir_ / "maps.arena", kOld);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    document::SetWriteFaultForTesting([&c](std::uint64_t written) {
      if (written == 0) {
        return 0;
      }
      ::kill(::getpid(), c.signal);
      return c.saveFails && written > (std::uint64_t(2) << 20) ? ENOSPC : 0;
    });
    testing_support::TextDocument doc(text);
    try {
      document::SaveDocument(doc, Chosen(dir_ / "maps"));
    } catch (const document::StreamWriteError&) {
      ::_exit(3);
    }
    // Reached only when the signal was lost.
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), c.signal);
  const std::string left = ReadBytes(dir_ / "maps.arena");
  if (c.saveFails) {
    EXPECT_TRUE(left == kOld);
  } else {
    EXPECT_EQ(left.size(), text.size());
    EXPECT_TRUE(left == text);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"maps.arena"});
}

const SignalCase kSignals[] = {
    {"TermFinishes", SIGTERM, false},
    {"HangUpFinishes", SIGHUP, false},
    {"InterruptFinishes", SIGINT, false},
    {"TermRollsBack", SIGTERM, true},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// With no save running, the signals end the program as they always did.
TEST(EndRequests, WithNoSaveRunningEndTheProgramAtOnce) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      {
        document::FileWriter writer(text::FilePath("/dev/null"));
        writer.Finish();
      }
      ::raise(signal);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
  }
}

#endif

#ifdef _WIN32

// The session ends while a large save runs: the system asks the program's
// windows (WM_QUERYENDSESSION), tells them (WM_ENDSESSION), and ends the
// process once they have answered. The messages come from another thread, as
// the system's do, and reach a window only when its thread takes messages,
// which it does not while it saves; what is on disk when WM_ENDSESSION is
// answered is what the person keeps.
struct EndSessionCase {
  const char* name;
  bool secondName;  // so the file is written in place, not replaced whole
  bool diskFills;   // part way, so the save rolls back
  bool keepsNewText;
};

const EndSessionCase kEndSessions[] = {
    {"ReplacedWhole", false, false, true},
    {"RolledBack", false, true, false},
    {"WrittenInPlace", true, false, true},
};

// What the window found on disk when the session ended.
struct SessionEnd {
  fs::path folder;
  std::optional<std::string> left;
  std::vector<std::string> names;
};
SessionEnd* sessionEnd = nullptr;

LRESULT CALLBACK SessionWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION) {
    return TRUE;
  }
  if (message == WM_ENDSESSION && wParam && sessionEnd != nullptr) {
    sessionEnd->left = ReadBytes(sessionEnd->folder / "maps.arena");
    for (const auto& entry : fs::directory_iterator(sessionEnd->folder)) {
      sessionEnd->names.push_back(entry.path().filename().string());
    }
    std::sort(sessionEnd->names.begin(), sessionEnd->names.end());
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class EndSessionTest : public SafeSaveTest, public testing::WithParamInterface<EndSessionCase> {};

TEST_P(EndSessionTest, TheFileIsWholeWhenTheSessionEnds) {
  const EndSessionCase& c = GetParam();
  WriteBytes(dir_ / "maps.arena", kOld);
  std::vector<std::string> names{"maps.arena"};
  if (c.secondName) {
    fs::create_hard_link(dir_ / "maps.arena", dir_ / "maps.link");
    names.push_back("maps.link");
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = SessionWindow;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TrelliskSessionEnd";
  ::RegisterClassW(&windowClass);  // already there after the first case
  const HWND window =
      ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                        nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  SessionEnd seen{dir_, std::nullopt, {}};
  sessionEnd = &seen;

  // A third of the way in, the session starts to end; a little later the
  // disk may fill.
  const std::string text = LargeText();
  testing_support::Thread session;
  document::SetWriteFaultForTesting([&](std::uint64_t written) -> int {
    if (written >= text.size() / 3 && !session.joinable()) {
      session = testing_support::Thread([window] {
        DWORD_PTR answer = 0;
        if (::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 60000, &answer) &&
            answer != FALSE) {
          ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_BLOCK, 60000, &answer);
        }
      });
      // The question is on its way while the rest is written.
      ::Sleep(200);
    }
    return c.diskFills && written >= text.size() / 2 ? kDiskFull : 0;
  });
  testing_support::TextDocument doc(text);
  try {
    document::SaveDocument(doc, Chosen(dir_ / "maps"));
  } catch (const document::StreamWriteError&) {
    EXPECT_TRUE(c.diskFills);
  }
  document::SetWriteFaultForTesting({});

  // The window's thread takes messages again, as the program's loop does.
  const ULONGLONG giveUp = ::GetTickCount64() + 30000;
  while (!seen.left && ::GetTickCount64() < giveUp) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::DispatchMessageW(&message);
    }
  }
  if (session.joinable()) {
    session.join();
  }
  ::DestroyWindow(window);
  sessionEnd = nullptr;
  ASSERT_TRUE(seen.left) << "the session's end never reached the window";
  EXPECT_TRUE(*seen.left == (c.keepsNewText ? text : kOld))
      << seen.left->size() << " bytes on disk";
  EXPECT_EQ(seen.names, names);
}

INSTANTIATE_TEST_SUITE_P(EndSessions, EndSessionTest, testing::ValuesIn(kEndSessions),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

// Another program writes the document's own file: Save must notice, whatever
// name the file is reached by; a save of our own is not a change.
TEST_F(SafeSaveTest, AFileWrittenByAnotherProgramCountsAsChanged) {
  const fs::path file = dir_ / "maps.arena";
  WriteBytes(file, kOld);
  document::DiskFile known;
  EXPECT_FALSE(known.ChangedOnDisk(Chosen(file))) << "nothing remembered yet";
  known.Remember(Chosen(file));
  EXPECT_FALSE(known.ChangedOnDisk(Chosen(file)));
  EXPECT_FALSE(known.ChangedOnDisk(Chosen(dir_ / "other.arena")));

  // Same size, so only the time or the identity tells.
  WriteBytes(dir_ / "theirs", "{\r\nmap \"mp/new\"\r\n}\r\n");
  fs::rename(dir_ / "theirs", file);
  EXPECT_TRUE(known.ChangedOnDisk(Chosen(file)));
  EXPECT_EQ(document::DiskFile::ChangedQuestion(Chosen(file)),
            "The file \"" + document::ShownPath(Chosen(file)) +
                "\" has been changed by another program since it was opened or saved here. "
                "Replace it with this document?");

  testing_support::TextDocument doc(kOld);
  document::SaveDocument(doc, Chosen(dir_ / "maps"));
  known.Remember(Chosen(file));
  EXPECT_FALSE(known.ChangedOnDisk(Chosen(file)));

  fs::remove(file);
  EXPECT_TRUE(known.ChangedOnDisk(Chosen(file))) << "a file gone is changed too";
  // With nothing there to replace, the question does not offer to replace it.
  EXPECT_EQ(document::DiskFile::ChangedQuestion(Chosen(file)),
            "The file \"" + document::ShownPath(Chosen(file)) +
                "\" has been removed or renamed by another program since it was opened or saved "
                "here. Save the document there again?");
  known.Forget();
  EXPECT_FALSE(known.ChangedOnDisk(Chosen(file)));
}

// Open's bound is on the size the file has, before anything is read: a
// sparse file costs no disk, and reading it would cost the memory.
TEST_F(SafeSaveTest, OpenRefusesAFileOverTheBoundBeforeReadingIt) {
  const fs::path big = dir_ / "big.arena";
  { std::ofstream out(big, std::ios::binary); }
  fs::resize_file(big, document::kLargestOpenedFile + 1);
  try {
    (void)document::OpenDocumentText(Chosen(big));
    ADD_FAILURE() << "no exception";
  } catch (const document::OpenFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + document::ShownPath(Chosen(big)) +
                                         "\". It is 129 MB, and this program opens files of up "
                                         "to 128 MB");
  }
  // The bound itself is taken.
  WriteBytes(big, "abc");
  EXPECT_EQ(document::ReadWholeFile(Chosen(big), 3), "abc");
  EXPECT_THROW((void)document::ReadWholeFile(Chosen(big), 2), document::OpenFileError);
}

}  // namespace
