#pragma once

// What the backend being built can do, as far as the tests need to know:
// each backend declares its answers in one table of its own
// (vcl/<backend>/capabilities.cpp). A test of something one backend cannot
// do skips itself on that backend with the backend's own reason, so every
// test is written once and a new backend says in one place what it lacks:
//
//   if (const char* why = testing_support::Lacks(Capability::X)) {
//     GTEST_SKIP() << why;
//   }

namespace testing_support {

enum class Capability {
  // A large text goes into a memo a piece at a time, the event loop running
  // between pieces (peer::Memo::kSetTextInPieces).
  TextSetInPieces,
  // File names are the file system's bytes, so a folder can be named by
  // bytes that are no text in the system's encoding.
  ByteFileNames,
  // A folder may be removed while a program has it as its current folder.
  RemovableCurrentFolder,
  // A program's current folder may be deeper than the system's limit on a
  // path's length.
  CurrentFolderPastThePathLimit,
};

// Null when the backend has the capability, else why it has not.
const char* Lacks(Capability capability);

}  // namespace testing_support
