#pragma once

// The words of the game's reading, apart from the reading itself: each thing
// it can say is one row of a table (game_reading_wording.cpp) with its kind,
// its severity and its sentence. The reading names the row and hands over
// the facts; the sentence is made from them only when the problem is listed.

#include <cstddef>
#include <string>
#include <string_view>

#include "arena/game_reading.h"

namespace arena::wording {

enum class Say {
  kFileTooLargeSplitAfter,
  kFileTooLargeCutTheRest,
  kFileTooLargeNoEntryFits,
  kNulByte,
  kTextBeforeBrace,
  kBraceGluedToText,
  kEmptyTokenForEntry,
  kEmptyKey,
  kWordThrownAway,
  kKeyThrownAway,
  kEntryNotClosed,
  kBraceReadAsKey,
  kValueOnNextLineLoses,
  kValueOnNextLineChangesNothing,
  kNoValueLoses,
  kNoValueChangesNothing,
  kEmptyValueLoses,
  kEmptyValueChangesNothing,
  kQuoteEndsValue,
  kQuoteInUnquotedValue,
  kHighBytesDropped,
  kHighBytesWordGone,
  kPairRefused,
  kInfoStringTooLong,
  kInfoStringTooLongReplacing,
  kKeyCut,
  kValueCut,
  kValueThrownAway,
  kQuoteNotClosed,
  kKeyGivenAgain,
  kKeyInOtherCase,
  kEntryWithoutMap,
  kTooManyEntries,
  kMapListedTwice,
  kOneProblemNotListed,
  kProblemsNotListed,
  kCommentHidesTheRest,
  kCommentHidesLines,
};

// What a sentence may name. Texts are parts of the bytes read (or of a
// constant), valid while the reading runs; each row uses the ones it needs.
struct Facts {
  std::string_view key;    // $key, quoted
  std::string_view value;  // $value, quoted
  std::string_view other;  // $other, quoted
  std::string_view rest;   // $rest: the rest of a line, as it stands
  std::string_view what;   // $what and $char: words the reading chooses
  std::string_view part;
  std::string_view kept;    // $kept, quoted: a word as the game splits it
  std::size_t count = 0;    // $count, $bytes
  std::size_t over = 0;     // $over: bytes past the limit
  std::size_t limit = 0;    // $limit
  std::size_t entries = 0;  // $lost: entries after the point where the game stops
  int line = 0;             // $line: another line the sentence names
};

ProblemKind KindOf(Say say);
Severity SeverityOf(Say say);
std::string Message(Say say, const Facts& facts);

}  // namespace arena::wording
