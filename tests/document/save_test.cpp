#include "document/save.h"

#include <gtest/gtest.h>

#ifndef _WIN32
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
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "document/arena_document.h"

namespace {

namespace fs = std::filesystem;
using document::CreateFileError;
using document::StreamWriteError;
using document::TextDocument;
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

void WriteAs(Operation op, TextDocument& doc, std::string_view chosenName) {
  if (op == Operation::Save) {
    document::SaveDocument(doc, chosenName);
  } else {
    document::ExportDocument(doc, chosenName);
  }
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
  }

  void TearDown() override {
    fs::current_path(oldCwd_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string In(std::string_view name) const { return (dir_ / name).string(); }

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

// The child writes past a small file size limit. Without SIGXFSZ ignored the
// kernel kills it; with it ignored the write fails and the error must reach
// the caller. CTest runs each test in a fresh process, so the signal starts
// with its default action here.
TEST_P(WriteTest, FileSizeLimitGivesWriteErrorAndTheProcessSurvives) {
  const std::string text(64 * 1024, 'x');
  const std::string chosen = In("limited");
  const Operation operation = op();
  enum ChildOutcome {
    kWriteError = 0,
    kNoError = 1,
    kOtherError = 2,
    kDocumentChanged = 3,
    kNoLimit = 4
  };

  const pid_t pid = ::fork();
  ASSERT_NE(pid, -1) << std::strerror(errno);
  if (pid == 0) {
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      ::_exit(kNoLimit);
    }
    TextDocument doc(text);
    doc.SetModified(true);
    int outcome = kWriteError;
    try {
      WriteAs(operation, doc, chosen);
      outcome = kNoError;
    } catch (const StreamWriteError&) {
      if (doc.Text() != text || !doc.Modified()) {
        outcome = kDocumentChanged;
      }
    } catch (...) {
      outcome = kOtherError;
    }
    ::_exit(outcome);
  }

  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid) << std::strerror(errno);
  ASSERT_FALSE(WIFSIGNALED(status)) << "child killed by " << ::strsignal(WTERMSIG(status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kWriteError)
      << "1: no error, 2: other error, 3: document changed, 4: setrlimit failed";
}

#endif

INSTANTIATE_TEST_SUITE_P(Operations, WriteTest, testing::Values(Operation::Save, Operation::Export),
                         [](const testing::TestParamInfo<Operation>& info) {
                           return OperationName(info.param);
                         });

TEST_F(FileTest, SaveClearsModified) {
  TextDocument doc(kText);
  doc.SetModified(true);
  document::SaveDocument(doc, In("maps"));
  EXPECT_FALSE(doc.Modified());

  TextDocument empty;
  empty.SetModified(true);
  document::SaveDocument(empty, In("empty"));
  EXPECT_FALSE(empty.Modified());
}

TEST_F(FileTest, ExportLeavesModifiedAsItWas) {
  for (const bool modified : {true, false}) {
    TextDocument doc(kText);
    doc.SetModified(modified);
    document::ExportDocument(doc, In("maps"));
    EXPECT_EQ(doc.Modified(), modified);
  }
}

TEST_F(FileTest, SaveAndExportWriteIdenticalBytes) {
  TextDocument doc(kText);
  document::ExportDocument(doc, In("maps"));
  document::SaveDocument(doc, In("maps"));
  document::ExportDocument(doc, In("again"));
  const std::string saved = ReadBytes(In("maps.arena"));
  EXPECT_EQ(saved, kText);
  EXPECT_EQ(ReadBytes(In("maps.txt")), saved);
  EXPECT_EQ(ReadBytes(In("again.txt")), saved);
}

#ifndef _WIN32
// Faults that hold even for root, which the CI runs as.
struct FaultTarget {
  std::string chosenName;
  std::string shownPath;  // what the message must name; unused for write errors
};

struct FaultCase {
  std::string name;
  FaultTarget (*prepare)(const fs::path& dir, const std::string& extension);
  int expectedErrno;  // 0: the file opens but the bytes are refused
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

FaultTarget Absolute(const fs::path& chosen, const std::string& extension) {
  return {chosen.string(), chosen.string() + extension};
}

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
    {"DeviceIsFull",
     [](const fs::path& dir, const std::string& ext) {
       fs::create_symlink("/dev/full", dir / ("maps" + ext));
       return Absolute(dir / "maps", ext);
     },
     0},
};

class FaultTest : public FileTest,
                  public testing::WithParamInterface<std::tuple<FaultCase, Operation>> {};

TEST_P(FaultTest, ReportsTheFaultAndLeavesTheDocumentAlone) {
  const auto& [fault, op] = GetParam();
  if (fault.expectedErrno == 0 && !fs::exists("/dev/full")) {
    GTEST_SKIP() << "/dev/full is not available";
  }
  const FaultTarget target = fault.prepare(dir_, std::string(Extension(op)));
  TextDocument doc(kText);
  doc.SetModified(true);

  if (fault.expectedErrno == 0) {
    try {
      WriteAs(op, doc, target.chosenName);
      ADD_FAILURE() << "no exception";
    } catch (const StreamWriteError& e) {
      EXPECT_STREQ(e.what(), "Stream write error");
    }
  } else {
    try {
      WriteAs(op, doc, target.chosenName);
      ADD_FAILURE() << "no exception";
    } catch (const CreateFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target.shownPath + "\". " +
                                           std::strerror(fault.expectedErrno));
    }
  }
  EXPECT_EQ(doc.Text(), kText);
  EXPECT_TRUE(doc.Modified());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         testing::Combine(testing::ValuesIn(kFaults),
                                          testing::Values(Operation::Save, Operation::Export)),
                         [](const testing::TestParamInfo<std::tuple<FaultCase, Operation>>& info) {
                           return std::get<0>(info.param).name + "_" +
                                  OperationName(std::get<1>(info.param));
                         });
#endif

}  // namespace
