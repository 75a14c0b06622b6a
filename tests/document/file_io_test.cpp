/*
 * Checks the trimming of system messages on every platform and, outside Windows, what a file
 * writer does when the file cannot be created or when the reader of a pipe is idle or slow. The
 * pipe tests share a fixture that holds the read end open, so each test decides whether and when
 * bytes are taken out. An alarm set in the fixture ends the process if a write never returns.
 */
#include "document/file_io.h"

#include <gtest/gtest.h>

#include <string_view>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "document/save.h"
#include "tests/support/thread.h"
#endif

namespace {

struct TextCase {
  std::string_view raw;
  std::string_view expected;
};

// Blanks, breaks and periods go in whatever mix they come, but only from the end: "Disk full.
// \r\n. " loses its last six characters, while the period inside "1.2" stays. Text made of nothing
// else becomes empty.
TEST(TrimSystemDescription, RemovesTrailingBlanksLineBreaksAndPeriods) {
  const TextCase cases[] = {
      {"No such file or directory", "No such file or directory"},
      {"Access is denied.\r\n", "Access is denied"},
      {"Disk full. \r\n. ", "Disk full"},
      {"Trailing blanks   ", "Trailing blanks"},
      {"Bare LF\n", "Bare LF"},
      {"Version 1.2 of the driver failed.", "Version 1.2 of the driver failed"},
      {"  Leading blanks stay", "  Leading blanks stay"},
      {"Inner.\r\nbreak stays.", "Inner.\r\nbreak stays"},
      {"", ""},
      {". \r\n", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(document::TrimSystemDescription(c.raw), c.expected) << "raw: \"" << c.raw << '"';
  }
}

#ifndef _WIN32

// A named pipe whose reader the test plays; the folder goes afterwards.
class PipeTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ =
        std::filesystem::temp_directory_path() / ("trellisk-pipe-" + std::to_string(random()));
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    fifo_ = (folder_ / "maps.arena").string();
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0) << std::strerror(errno);
    // Opening a pipe to read normally waits for a writer; O_NONBLOCK returns at once, so one
    // thread can open both ends.
    reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0) << std::strerror(errno);
    // A write that waits for ever ends the test here instead of holding up the run.
    ::alarm(30);
  }
  void TearDown() override {
    ::alarm(0);
    // TearDown also runs when SetUp stopped early, and then reader_ may still be -1.
    if (reader_ >= 0) {
      ::close(reader_);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
  std::string fifo_;
  int reader_ = -1;
};

// The system's sentence comes in the person's language, whatever locale the
// program itself runs in. The language is the child's own: the C library
// keeps what it has translated for the rest of the process.
TEST(CreateFileError, GivesTheSystemsDescriptionInThePersonsLanguage) {
  if (!std::filesystem::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo")) {
    GTEST_SKIP() << "the system's Russian messages are not installed";
  }
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(channel[0]);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "ru", 1);
    std::string message;
    try {
      document::FileWriter writer(text::FilePath("/nonexistent-folder/maps.arena"));
    } catch (const document::CreateFileError& error) {
      message = error.what();
    }
    // The child leaves by _exit, so it does not run the rest of the test program or its exit
    // handlers a second time.
    const bool sent =
        ::write(channel[1], message.data(), message.size()) == ssize_t(message.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  std::string message;
  char piece[256];
  // A read gives 0 only when no write end is left open, which is why the parent closes its own
  // copy first.
  for (ssize_t got; (got = ::read(channel[0], piece, sizeof piece)) > 0;) {
    message.append(piece, std::size_t(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(
      message,
      "Cannot create file \"/nonexistent-folder/maps.arena\". \xD0\x9D\xD0\xB5\xD1\x82 "
      "\xD1\x82\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xB3\xD0\xBE \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0 "
      "\xD0\xB8\xD0\xBB\xD0\xB8 \xD0\xBA\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3\xD0\xB0");
}

const std::string kMoreThanAPipeHolds(1024 * 1024, 'x');

// The reader is open but never takes a byte, so the write fills the pipe and then waits; the 200
// ms limit has to end it, long before the 30-second alarm.
TEST_F(PipeTest, AReaderThatNeverReadsGivesAWriteErrorOnceTheDeadlinePasses) {
  document::FileWriter writer(text::FilePath(fifo_), std::chrono::milliseconds(200));
  EXPECT_THROW(writer.Write(kMoreThanAPipeHolds), document::StreamWriteError);
}

TEST_F(PipeTest, AReaderThatIsSlowButDoneInTimeGetsEveryByte) {
  std::string received;
  auto writer = std::make_unique<document::FileWriter>(text::FilePath(fifo_));
  // Started once the writer is there, since a pipe without one reads as ended.
  testing_support::Thread slow([&] {
    ::fcntl(reader_, F_SETFL, ::fcntl(reader_, F_GETFL) & ~O_NONBLOCK);
    char piece[64 * 1024];
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const ssize_t got = ::read(reader_, piece, sizeof piece);
      if (got <= 0) {
        break;
      }
      received.append(piece, std::size_t(got));
    }
  });
  EXPECT_NO_THROW(writer->Write(kMoreThanAPipeHolds));
  EXPECT_NO_THROW(writer->Finish());
  // The reading thread leaves its loop when the write end closes, so the writer is destroyed
  // before the join. Only after the join may received be read here, since the thread appends to it
  // until then.
  writer.reset();
  slow.join();
  EXPECT_EQ(received, kMoreThanAPipeHolds);
}

#endif

}  // namespace
