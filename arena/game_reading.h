#pragma once

// What the game makes of an arena file: the maps it lists and every place
// where it reads something other than what the person wrote. It models the
// game's own reader byte for byte and knows nothing of windows, files or the
// document; callers hand it the bytes and show the result.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

// The game's limits. Another build of the game could differ in any of them.
inline constexpr std::size_t kLargestFile = 8191;      // the buffer is 8192, with its ending zero
inline constexpr std::size_t kTokenLimit = 1024;       // a quoted token keeps this many bytes
inline constexpr std::size_t kKeyLimit = 1023;         // a key keeps this many bytes
inline constexpr std::size_t kInfoStringLimit = 1024;  // an entry's "\key\value..." must stay below
inline constexpr std::size_t kMostEntries = 1024;      // entries kept over all files
// Where the game is built with a signed char, bytes 128-255 are blanks
// outside quotes; that is the usual build on both systems.
inline constexpr bool kHighBytesAreBlanks = true;
// A document far over the size limit would give a problem for nearly every
// line; beyond this many the rest are counted, not listed.
inline constexpr std::size_t kMostProblemsListed = 1000;

// One entry the game lists, with the values it looks up (an absent key is
// empty). line is the 1-based line of the entry's "{".
struct ListedMap {
  int line = 0;
  std::string map, longname, type, bots, fraglimit;
  friend bool operator==(const ListedMap&, const ListedMap&) = default;
};

// Every way the game's reading can differ from what was written.
enum class ProblemKind {
  kFileTooLarge,       // the game refuses the whole file
  kNulByte,            // reading ends at it
  kTextBeforeBrace,    // reading stops there, with every entry after it
  kEmptyToken,         // an empty token where a "{" or a key belongs ends the reading there
  kEntryNotClosed,     // the entry is kept as far as it was read
  kBraceReadAsKey,     // the entry above lacks its "}": the next one is read into it
  kValueNotOnKeyLine,  // "<NULL>" is stored and the next line is read as a key
  kEmptyValue,         // a value of "" is stored as "<NULL>"
  kQuoteInsideValue,   // the value ends at the quote; the rest of the line is read as keys
  kHighByteDropped,    // a byte of 128 or more outside quotes is a blank to the game
  kPairRefused,        // a backslash, semicolon or double quote in the key or value
  kInfoStringTooLong,  // the pair is dropped
  kTokenCut,           // a quoted token or a key longer than the game keeps
  kTokenThrownAway,    // an unquoted token of kTokenLimit bytes or more reads as empty
  kQuoteNotClosed,     // the quoted token runs to the end of the file
  kKeyGivenTwice,      // only one of the values is used
  kEntryWithoutMap,    // the game cannot play the entry
  kTooManyEntries,     // entries past kMostEntries are dropped
  kMapListedTwice,     // the game lists the map again
  kProblemsNotListed,  // the count of problems past kMostProblemsListed
  kCommentRunsOn,      // a // comment the game reads on past CR line breaks, to the next LF
};

// An error is something the game loses of what the person wrote (it
// ignores, drops or replaces it, or cannot use an entry); a warning is the
// rest: the game keeps everything, but probably not as meant. The severity
// belongs to each problem, not to its kind alone: an empty value is an error
// for a key the game uses and a warning for one it does not act on.
enum class Severity { kError, kWarning };

// "error" or "warning", as a report line names it.
std::string_view SeverityName(Severity severity);

// line is 1-based and counted as an editor shows the text: CR, LF and CR LF
// each end a line (the game itself counts LF only, and reads as it does);
// message is in the program's own words, ready to show, without the line.
struct ReadingProblem {
  int line = 0;
  ProblemKind kind = ProblemKind::kEntryNotClosed;
  Severity severity = Severity::kWarning;
  std::string message;

  bool IsError() const { return severity == Severity::kError; }
  friend bool operator==(const ReadingProblem&, const ReadingProblem&) = default;
};

struct GameReading {
  std::size_t size = 0;                  // bytes read
  std::vector<ListedMap> maps;           // what the game lists, in order
  std::vector<ReadingProblem> problems;  // in line order
  bool losesSomething = false;           // an error, listed or past the listed ones

  // True when the game loses nothing the bytes hold.
  bool ReadWhole() const { return !losesSomething; }
};

// Reads the bytes as the game would, in one pass: linear in their size. A
// file over kLargestFile is refused whole by the game, so it lists no maps,
// but the rest is still read as if the game took it, so that its other
// problems show while the person splits it.
GameReading ReadAsGame(std::string_view bytes);

// The same for a file of wholeSize bytes of which only the first part was
// read (wholeSize is above kLargestFile): its size is the verdict, and the
// problems found in that part are named too. Problems that depend on where
// the file ends are left out, since the part does not end where the file does.
GameReading ReadStartAsGame(std::string_view start, std::size_t wholeSize);

// "The game lists 12 maps from this document (3 104 of 8 191 bytes)".
std::string ReadingSummary(const GameReading& reading);

}  // namespace arena
