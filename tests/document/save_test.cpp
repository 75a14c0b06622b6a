#include "document/save.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "document/arena_document.h"
#include "document/file_io.h"
#include "tests/document/file_bytes.h"
#include "tests/support/text_document.h"
#include "tests/support/thread.h"
#include "text/cp1252.h"
#include "text/file_path.h"
#include "text/utf8.h"

namespace {

namespace fs = std::filesystem;
using document::CreateFileError;
using document::StreamWriteError;
using testing_support::TextDocument;
using namespace std::string_literals;

enum class Operation { Save, Export };

std::string_view Extension(Operation op) {
  return op == Operation::Save ? ".arena" : ".txt";
}

std::string OperationName(Operation op) {
  return op == Operation::Save ? "Save" : "Export";
}

void PrintTo(Operation op, std::ostream* out) {
  *out << OperationName(op);
}

// The tests name files with the standard library's paths; the program takes its own.
text::FilePath Chosen(const fs::path& name) {
  return text::FilePath(name.native());
}

void WriteAs(Operation op, TextDocument& doc, const fs::path& chosenName) {
  if (op == Operation::Save) {
    document::SaveDocument(doc, Chosen(chosenName));
  } else {
    document::ExportDocument(doc, Chosen(chosenName));
  }
}

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// CR LF breaks, code page 1252 bytes (é, €), a NUL byte that a C-string
// shortcut would cut at, lone CR and LF that a newline conversion would touch,
// and no final line break.
const std::string kText =
    "{\r\n"
    "map           \"caf\xE9\"\r\n"
    "longname      \"\x80 5\"\r\n"
    "fraglimit     \"a\0b\"\r\n"
    "type          \"lone\rcr\nlf\"\r\n"
    "}"s;

// Each test gets its own empty folder, and the current directory is put back
// afterwards for the tests that move into it.
class FileTest : public testing::Test {
 protected:
  void SetUp() override {
    // A random name, taken only if nobody has it yet, so tests that run at
    // the same time never share a folder.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      const fs::path candidate =
          fs::temp_directory_path() / ("trellisk-doc-" + std::to_string(random()));
      if (fs::create_directory(candidate)) {
        dir_ = candidate;
      }
    }
    ASSERT_FALSE(dir_.empty());
    oldCwd_ = fs::current_path();
#ifndef _WIN32
    // A save that blocks for ever ends the test with SIGALRM instead of
    // holding up the whole run.
    ::alarm(30);
#endif
  }

  void TearDown() override {
#ifndef _WIN32
    ::alarm(0);
#endif
    fs::current_path(oldCwd_);
    std::error_code ignored;
#ifdef _WIN32
    // Read-only files cannot be deleted on Windows until they are made writable.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_, ignored)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
#endif
    fs::remove_all(dir_, ignored);
  }

  std::string In(std::string_view name) const {
    return (dir_ / name).string();
  }

  fs::path dir_;
  fs::path oldCwd_;
};

class WriteTest : public FileTest, public testing::WithParamInterface<Operation> {
 protected:
  Operation op() const { return GetParam(); }
  std::string Written(std::string_view chosenName) const {
    return In(std::string(chosenName) + std::string(Extension(op())));
  }
};

TEST_P(WriteTest, WritesTheTextByteForByte) {
  TextDocument doc(kText);
  WriteAs(op(), doc, In("maps"));
  EXPECT_EQ(ReadBytes(Written("maps")), kText);
  EXPECT_EQ(doc.Text(), kText);
}

TEST_P(WriteTest, EmptyDocumentGivesEmptyFile) {
  TextDocument doc;
  WriteAs(op(), doc, In("empty"));
  ASSERT_TRUE(fs::exists(Written("empty")));
  EXPECT_EQ(fs::file_size(Written("empty")), 0u);
}

TEST_P(WriteTest, ReplacesALongerFileCompletely) {
  WriteBytes(Written("maps"), std::string(4096, 'z'));
  TextDocument doc("{\r\n}");
  WriteAs(op(), doc, In("maps"));
  EXPECT_EQ(ReadBytes(Written("maps")), "{\r\n}");
}

TEST_P(WriteTest, AppendsTheExtensionEvenWhenTheNameHasIt) {
  const std::string chosen = "maps" + std::string(Extension(op()));
  TextDocument doc(kText);
  WriteAs(op(), doc, In(chosen));
  EXPECT_EQ(ReadBytes(Written(chosen)), kText);
  EXPECT_FALSE(fs::exists(In(chosen)));
}

TEST_P(WriteTest, RelativeNameLandsInCurrentDirectory) {
  fs::current_path(dir_);
  TextDocument doc(kText);
  WriteAs(op(), doc, "relative");
  EXPECT_EQ(ReadBytes(dir_ / ("relative" + std::string(Extension(op())))), kText);
}

#ifndef _WIN32
// Other programs (and other people on the machine) must be able to read the
// list, so a new file gets read and write for everyone less the umask, and no
// execute. A umask of 002 tells 0666 apart from both 0644 and 0777.
TEST_P(WriteTest, NewFilePermissionsFollowTheUmask) {
  const mode_t old = ::umask(002);
  TextDocument doc(kText);
  EXPECT_NO_THROW(WriteAs(op(), doc, In("perm")));
  ::umask(old);
  using enum fs::perms;
  EXPECT_EQ(fs::status(Written("perm")).permissions(),
            owner_read | owner_write | group_read | group_write | others_read);
}

// What a child process found when it wrote a document that the system was
// going to refuse part way; its exit code.
enum ChildOutcome {
  kWriteError = 0,
  kNoError = 1,
  kOtherError = 2,
  kDocumentChanged = 3,
  kSetupFailed = 4
};

ChildOutcome WriteExpectingWriteError(Operation op, const std::string& text,
                                      const std::string& chosen) {
  TextDocument doc(text);
  doc.SetModified(true);
  try {
    WriteAs(op, doc, chosen);
    return kNoError;
  } catch (const StreamWriteError&) {
    return doc.Text() == text && doc.Modified() ? kWriteError : kDocumentChanged;
  } catch (...) {
    return kOtherError;
  }
}

// Runs body in a forked child and expects it to end normally with
// kWriteError, so a signal that would have killed the program shows as a
// failure here rather than ending the test run. CTest runs each test in a
// fresh process, so every signal starts with its default action.
void ExpectWriteErrorInChild(const std::function<ChildOutcome()>& body) {
  const pid_t pid = ::fork();
  ASSERT_NE(pid, -1) << std::strerror(errno);
  if (pid == 0) {
    ::alarm(20);
    ::_exit(body());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid) << std::strerror(errno);
  ASSERT_FALSE(WIFSIGNALED(status)) << "child killed by " << ::strsignal(WTERMSIG(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kWriteError)
      << "1: no error, 2: other error, 3: document changed, 4: setup failed";
}

// The child writes past a small file size limit. Without SIGXFSZ ignored the
// kernel kills it; with it ignored the write fails and the error must reach
// the caller.
TEST_P(WriteTest, FileSizeLimitGivesWriteErrorAndTheProcessSurvives) {
  const std::string text(64 * 1024, 'x');
  const std::string chosen = In("limited");
  const Operation operation = op();
  ExpectWriteErrorInChild([&] {
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      return kSetupFailed;
    }
    return WriteExpectingWriteError(operation, text, chosen);
  });
}

// The reader of a named pipe takes one byte and goes away while the save
// waits for room in the pipe. Without SIGPIPE ignored the kernel kills the
// program; with it ignored the write fails with EPIPE.
TEST_P(WriteTest, PipeReaderLeavingGivesWriteErrorAndTheProcessSurvives) {
  const std::string text(1024 * 1024, 'x');  // far more than a pipe holds
  const std::string chosen = In("piped");
  const std::string fifo = Written("piped");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  const Operation operation = op();
  ExpectWriteErrorInChild([&] {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader < 0) {
      return kSetupFailed;
    }
    testing_support::Thread leaving([reader] {
      pollfd ready{reader, POLLIN, 0};
      char byte = 0;
      if (::poll(&ready, 1, 10000) == 1) {
        [[maybe_unused]] const ssize_t taken = ::read(reader, &byte, 1);
      }
      ::close(reader);
    });
    const ChildOutcome outcome = WriteExpectingWriteError(operation, text, chosen);
    leaving.join();
    return outcome;
  });
}

#endif

#ifdef _WIN32
// The name reaches the file system as UTF-16, untouched by any code page.
TEST_P(WriteTest, NameOutsideTheCodePageIsKeptExactly) {
  const std::string_view extension = Extension(op());
  const std::wstring chosen = L"caf\u00E9 \u65E5\u672C \U0001F600";
  const std::wstring written = chosen + std::wstring(extension.begin(), extension.end());
  TextDocument doc(kText);
  WriteAs(op(), doc, dir_ / chosen);
  std::vector<std::wstring> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().wstring());
  }
  EXPECT_EQ(names, std::vector<std::wstring>{written});
  EXPECT_EQ(ReadBytes(dir_ / written), kText);
}

// A hidden or system file that the person chose is saved over like any
// other, and keeps those attributes.
TEST_P(WriteTest, HiddenSystemFileIsReplacedAndKeepsItsAttributes) {
  const fs::path file = Written("hidden");
  WriteBytes(file, std::string(4096, 'z'));
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  TextDocument doc(kText);
  WriteAs(op(), doc, In("hidden"));
  EXPECT_EQ(ReadBytes(file), kText);
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_SYSTEM, 0u);
}
#endif

INSTANTIATE_TEST_SUITE_P(Operations, WriteTest, testing::Values(Operation::Save, Operation::Export),
                         [](const testing::TestParamInfo<Operation>& info) {
                           return OperationName(info.param);
                         });

TEST_F(FileTest, SaveClearsModified) {
  TextDocument doc(kText);
  doc.SetModified(true);
  document::SaveDocument(doc, Chosen(In("maps")));
  EXPECT_FALSE(doc.Modified());

  TextDocument empty;
  empty.SetModified(true);
  document::SaveDocument(empty, Chosen(In("empty")));
  EXPECT_FALSE(empty.Modified());
}

TEST_F(FileTest, ExportLeavesModifiedAsItWas) {
  for (const bool modified : {true, false}) {
    TextDocument doc(kText);
    doc.SetModified(modified);
    document::ExportDocument(doc, Chosen(In("maps")));
    EXPECT_EQ(doc.Modified(), modified);
  }
}

TEST_F(FileTest, SaveAndExportWriteIdenticalBytes) {
  TextDocument doc(kText);
  document::ExportDocument(doc, Chosen(In("maps")));
  document::SaveDocument(doc, Chosen(In("maps")));
  document::ExportDocument(doc, Chosen(In("again")));
  const std::string saved = ReadBytes(In("maps.arena"));
  EXPECT_EQ(saved, kText);
  EXPECT_EQ(ReadBytes(In("maps.txt")), saved);
  EXPECT_EQ(ReadBytes(In("again.txt")), saved);
}

// Each fault names the file the message must show and, when the fault is an
// existing file, the bytes that file must keep.
struct FaultTarget {
  fs::path chosenName;
  std::string shownPath;  // in code page 1252; unused for write errors
  fs::path existing = {};
  std::string existingBytes = {};
  std::shared_ptr<void> hold = {};  // kept open while the write is tried
};

struct FaultCase {
  std::string name;
  FaultTarget (*prepare)(const fs::path& dir, const std::string& extension);
  int expectedError;  // the system's error code; 0: the file opens but the bytes are refused
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

// The chosen name is absolute and in plain ASCII, so the message shows it as it is.
FaultTarget Absolute(const fs::path& chosen, const std::string& extension) {
  return {chosen, chosen.string() + extension};
}

#ifdef _WIN32

FaultTarget ExistingFile(const fs::path& dir, const std::string& extension) {
  FaultTarget target = Absolute(dir / "maps", extension);
  target.existing = dir / ("maps" + extension);
  target.existingBytes = "{\r\nmap \"kept\"\r\n}";
  WriteBytes(target.existing, target.existingBytes);
  return target;
}

// The system's own wording, however the system in use words it, the way the
// error box shows it.
std::string ExpectedDescription(int error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  EXPECT_NE(length, 0u) << "no description for " << error;
  std::u16string text(reinterpret_cast<const char16_t*>(buffer), length);
  ::LocalFree(buffer);
  return std::string(document::TrimSystemDescription(text::Utf16ToUtf8(text)));
}

template <wchar_t Refused>
FaultTarget NameWith(const fs::path& dir, const std::string& extension) {
  return Absolute(dir / (std::wstring(L"ma") + Refused + L"ps"), extension);
}

template <const wchar_t* Device>
FaultTarget DeviceName(const fs::path& dir, const std::string& /*extension*/) {
  return {dir / Device, std::string("\\\\.\\") + fs::path(Device).string()};
}

constexpr wchar_t kNul[] = L"NUL";
constexpr wchar_t kAux[] = L"AUX";
constexpr wchar_t kCom1[] = L"COM1";

// Folders of 50 letters each, which Windows takes, so that a name of 60 more
// puts the whole path past what it takes.
fs::path DeepFolder(const fs::path& dir) {
  fs::path deep = dir;
  while (deep.native().size() < MAX_PATH - 60) {
    deep /= std::wstring(50, L'd');
  }
  fs::create_directories(deep);
  return deep;
}

const FaultCase kFaults[] = {
    {"MissingFolder",
     [](const fs::path& dir, const std::string& ext) {
       return Absolute(dir / "missing" / "maps", ext);
     },
     ERROR_PATH_NOT_FOUND},
    {"MissingFolderRelativeWithDots",
     [](const fs::path& dir, const std::string& ext) {
       fs::create_directory(dir / "sub");
       fs::current_path(dir);
       return FaultTarget{".\\sub\\..\\missing\\maps",
                          (fs::current_path() / "missing" / "maps").string() + ext};
     },
     ERROR_PATH_NOT_FOUND},
    {"PathIsAFolder",
     [](const fs::path& dir, const std::string& ext) {
       fs::create_directory(dir / ("maps" + ext));
       return Absolute(dir / "maps", ext);
     },
     ERROR_ACCESS_DENIED},
    {"ReadOnlyFile",
     [](const fs::path& dir, const std::string& ext) {
       FaultTarget target = ExistingFile(dir, ext);
       ::SetFileAttributesW(target.existing.c_str(), FILE_ATTRIBUTE_READONLY);
       return target;
     },
     ERROR_ACCESS_DENIED},
    {"FileHeldOpenWithoutSharing",
     [](const fs::path& dir, const std::string& ext) {
       FaultTarget target = ExistingFile(dir, ext);
       const HANDLE held = ::CreateFileW(target.existing.c_str(), GENERIC_READ, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
       EXPECT_NE(held, INVALID_HANDLE_VALUE);
       target.hold = std::shared_ptr<void>(held, [](void* h) { ::CloseHandle(h); });
       return target;
     },
     ERROR_SHARING_VIOLATION},
    {"NameWithLessThan", NameWith<L'<'>, ERROR_INVALID_NAME},
    {"NameWithGreaterThan", NameWith<L'>'>, ERROR_INVALID_NAME},
    {"NameWithQuote", NameWith<L'"'>, ERROR_INVALID_NAME},
    {"NameWithBar", NameWith<L'|'>, ERROR_INVALID_NAME},
    {"NameWithQuestionMark", NameWith<L'?'>, ERROR_INVALID_NAME},
    {"NameWithStar", NameWith<L'*'>, ERROR_INVALID_NAME},
    // On NTFS the part after the colon would be a stream inside "ma".
    {"NameWithColon", NameWith<L':'>, ERROR_INVALID_NAME},
    {"NameWithNul",
     [](const fs::path& dir, const std::string& ext) {
       return FaultTarget{dir / std::wstring(L"ma\0ps", 5), (dir / "ma?ps").string() + ext};
     },
     ERROR_INVALID_NAME},
    // These open a device that swallows the text; the message names the device.
    {"DeviceNul", DeviceName<kNul>, ERROR_INVALID_NAME},
    {"DeviceAux", DeviceName<kAux>, ERROR_INVALID_NAME},
    {"DeviceCom1", DeviceName<kCom1>, ERROR_INVALID_NAME},
    {"NameTooLong",
     [](const fs::path& dir, const std::string& ext) {
       return Absolute(dir / std::string(300, 'n'), ext);
     },
     ERROR_FILENAME_EXCED_RANGE},
    {"PathTooLongInExistingFolders",
     [](const fs::path& dir, const std::string& ext) {
       return Absolute(DeepFolder(dir) / std::string(60, 'm'), ext);
     },
     ERROR_FILENAME_EXCED_RANGE},
    // The message shows the name in any script, as the file system has it.
    {"MissingFolderOutsideTheCodePage",
     [](const fs::path& dir, const std::string& ext) {
       const fs::path named =
           dir / L"caf\u00E9 \u043A\u0430\u0440\u0442\u044B \u65E5\u672C \U0001F600";
       fs::create_directory(named);
       return FaultTarget{named / "missing" / "maps",
                          dir.string() +
                              "\\caf\xC3\xA9 \xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B "
                              "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\\missing\\maps" +
                              ext};
     },
     ERROR_PATH_NOT_FOUND},
};

#else

// Linux's strerror text is ASCII in the C locale the tests run in.
std::string ExpectedDescription(int error) {
  return std::strerror(error);
}

// Faults that hold even for root, which the CI runs as.
const FaultCase kFaults[] = {
    {"MissingFolder",
     [](const fs::path& dir, const std::string& ext) {
       return Absolute(dir / "missing" / "maps", ext);
     },
     ENOENT},
    {"MissingFolderRelativeWithDots",
     [](const fs::path& dir, const std::string& ext) {
       fs::create_directory(dir / "sub");
       fs::current_path(dir);
       return FaultTarget{"./sub/../missing/maps",
                          (fs::current_path() / "missing" / "maps").string() + ext};
     },
     ENOENT},
    {"PathIsAFolder",
     [](const fs::path& dir, const std::string& ext) {
       fs::create_directory(dir / ("maps" + ext));
       return Absolute(dir / "maps", ext);
     },
     EISDIR},
    {"ParentIsAFile",
     [](const fs::path& dir, const std::string& ext) {
       WriteBytes(dir / "plain", "x");
       return Absolute(dir / "plain" / "maps", ext);
     },
     ENOTDIR},
    {"NameTooLong",
     [](const fs::path& dir, const std::string& ext) {
       return Absolute(dir / std::string(300, 'n'), ext);
     },
     ENAMETOOLONG},
    {"NameWithNulByte",
     [](const fs::path& dir, const std::string& ext) {
       // Opening "ma" would write to another file than the one named.
       return FaultTarget{dir.string() + "/ma" + std::string(1, '\0') + "ps",
                          dir.string() + "/ma?ps" + ext};
     },
     EINVAL},
    // File names are UTF-8 bytes as a rule; the message shows them in any
    // script, and what is not UTF-8 as U+FFFD.
    {"MissingFolderUnderAccentedAndCyrillicName",
     [](const fs::path& dir, const std::string& ext) {
       const std::string named = "caf\xC3\xA9 \xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B";
       fs::create_directory(dir / named);
       return FaultTarget{dir / named / "missing" / "maps",
                          dir.string() + "/" + named + "/missing/maps" + ext};
     },
     ENOENT},
    {"MissingFolderNamedWithInvalidUtf8",
     [](const fs::path& dir, const std::string& ext) {
       // A stray byte, a sequence cut short, two ideographs and an emoji.
       const std::string named =
           "a\xFF"
           "b\xE2\x82"
           "c\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80";
       fs::create_directory(dir / named);
       return FaultTarget{dir / named / "missing" / "maps",
                          dir.string() +
                              "/a\xEF\xBF\xBD"
                              "b\xEF\xBF\xBD"
                              "c\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80/missing/maps" +
                              ext};
     },
     ENOENT},
    // Nobody reads the pipe: opening it must not wait for a reader for ever.
    {"PipeWithoutReader",
     [](const fs::path& dir, const std::string& ext) {
       const fs::path fifo = dir / ("maps" + ext);
       EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
       return Absolute(dir / "maps", ext);
     },
     ENXIO},
    {"DeviceIsFull",
     [](const fs::path& dir, const std::string& ext) {
       fs::create_symlink("/dev/full", dir / ("maps" + ext));
       return Absolute(dir / "maps", ext);
     },
     0},
};

#endif

class FaultTest : public FileTest,
                  public testing::WithParamInterface<std::tuple<FaultCase, Operation>> {};

TEST_P(FaultTest, ReportsTheFaultAndLeavesTheDocumentAlone) {
  const auto& [fault, op] = GetParam();
  if (fault.expectedError == 0 && !fs::exists("/dev/full")) {
    GTEST_SKIP() << "/dev/full is not available";
  }
  FaultTarget target = fault.prepare(dir_, std::string(Extension(op)));
  TextDocument doc(kText);
  doc.SetModified(true);

  if (fault.expectedError == 0) {
    try {
      WriteAs(op, doc, target.chosenName);
      ADD_FAILURE() << "no exception";
    } catch (const StreamWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Stream write error. Cannot write file \"" +
                                           target.shownPath + "\". " + ExpectedDescription(ENOSPC));
    }
  } else {
    try {
      WriteAs(op, doc, target.chosenName);
      ADD_FAILURE() << "no exception";
    } catch (const CreateFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target.shownPath + "\". " +
                                           ExpectedDescription(fault.expectedError));
    }
  }
  EXPECT_EQ(doc.Text(), kText);
  EXPECT_TRUE(doc.Modified());
  if (!target.existing.empty()) {
    target.hold.reset();
    EXPECT_EQ(ReadBytes(target.existing), target.existingBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         testing::Combine(testing::ValuesIn(kFaults),
                                          testing::Values(Operation::Save, Operation::Export)),
                         [](const testing::TestParamInfo<std::tuple<FaultCase, Operation>>& info) {
                           return std::get<0>(info.param).name + "_" +
                                  OperationName(std::get<1>(info.param));
                         });

}  // namespace
