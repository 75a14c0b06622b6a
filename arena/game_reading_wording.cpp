/*
 * Turns a Say and its Facts into the kind, the severity and the finished sentence of a problem.
 * The three functions at the end share one constant table, in which a Say is its own index, so the
 * table must keep the order of the enum. KindOf and SeverityOf read a field of the row, while
 * Message copies the row's text and swaps each $name for what Fact returns. Fact in turn hands
 * file text to the quoting helpers, sizes to Bytes, and the endings that depend on a key or a
 * count to NullEffect and EntriesLost. Nothing here changes after start-up, so calls may come in
 * any order.
 */
#include "arena/game_reading_wording.h"

#include <array>
#include <cstddef>

#include "text/utf8.h"

namespace arena::wording {
namespace {

// Counted in bytes of the text between the quotes, with the three dots of a shortened text
// included, so a quoted text is at most 42 bytes long.
constexpr std::size_t kLongestQuote = 40;

// The text is a view of a string literal, so rows own nothing and stay valid for the whole run.
struct Row {
  Say say;
  // Several rows may share a kind: the three sentences for a file that is too large all carry
  // kFileTooLarge. A kind therefore can't be turned back into its Say.
  ProblemKind kind;
  // Kept per row because one kind can have both: kEmptyValueLoses is an error and
  // kEmptyValueChangesNothing a warning, though both are kEmptyValue.
  Severity severity;
  // A $name here must be one that Fact knows, spelled in lower-case letters alone, since the first
  // other character ends it. $lost and $null bring their own leading comma, so they follow the
  // word before them without a space.
  std::string_view text;
};

constexpr Severity kError = Severity::kError;
constexpr Severity kWarning = Severity::kWarning;

// Every sentence says what the game does and, where there is one, what to do
// about it. $name stands for a fact (see Facts).
constexpr auto kRows = std::to_array<Row>({
    {Say::kFileTooLargeSplitAfter, ProblemKind::kFileTooLarge, kError,
     "The file is $bytes, $over more than the game reads: it refuses the whole file and "
     "lists none of its maps. Split it after this line, the end of the entry of line $line, "
     "the last one that fits in $limit bytes, and move the rest to a second .arena file"},
    {Say::kFileTooLargeCutTheRest, ProblemKind::kFileTooLarge, kError,
     "The file is $bytes, $over more than the game reads: it refuses the whole file and "
     "lists none of its maps. Its last entry ends on this line, within $limit bytes: "
     "take out what follows it"},
    {Say::kFileTooLargeNoEntryFits, ProblemKind::kFileTooLarge, kError,
     "The file is $bytes, $over more than the game reads: it refuses the whole file and "
     "lists none of its maps, and not even its first entry ends within $limit bytes: "
     "make the file smaller"},
    {Say::kNulByte, ProblemKind::kNulByte, kError,
     "A NUL byte (byte $count of the file): the game reads nothing after it; delete it"},
    {Say::kTextBeforeBrace, ProblemKind::kTextBeforeBrace, kError,
     "The game expects \"{\" here but reads $value: it stops reading the file$lost. "
     "Start an entry with \"{\", or make the line a comment with //"},
    {Say::kBraceGluedToText, ProblemKind::kTextBeforeBrace, kError,
     "The game reads $value as one word, not as \"{\": it stops reading the file$lost. "
     "Put a space or a line break after the \"{\""},
    {Say::kEmptyTokenForEntry, ProblemKind::kEmptyToken, kError,
     "An empty \"\" where an entry should start reads as the end of the file: the game stops "
     "reading here$lost; delete it"},
    {Say::kEmptyKey, ProblemKind::kEmptyToken, kError,
     "An empty key \"\" reads as the end of the file: the game ends the entry here and reads "
     "on as if it were closed; delete it"},
    {Say::kWordThrownAway, ProblemKind::kTokenThrownAway, kError,
     "A word of $bytes without quotes, which the game throws away, reads as the end of the "
     "file: the game stops reading here$lost"},
    {Say::kKeyThrownAway, ProblemKind::kTokenThrownAway, kError,
     "A key of $bytes without quotes, which the game throws away, reads as the end of the "
     "file: the game ends the entry here and reads on as if it were closed"},
    {Say::kEntryNotClosed, ProblemKind::kEntryNotClosed, kWarning,
     "This entry is never closed: the file ends before its \"}\"; add one after its last line"},
    {Say::kBraceReadAsKey, ProblemKind::kBraceReadAsKey, kError,
     "This entry lacks its \"}\": the game reads the \"{\" of line $line as one of its keys, "
     "and the entry there as part of this one. Put a \"}\" before line $line"},
    {Say::kValueOnNextLineLoses, ProblemKind::kValueNotOnKeyLine, kError,
     "$key has no value on its line: the game stores \"<NULL>\"$null, and reads $value on the "
     "next line as a key. Move $value up to the end of this line"},
    {Say::kValueOnNextLineChangesNothing, ProblemKind::kValueNotOnKeyLine, kWarning,
     "$key has no value on its line: the game stores \"<NULL>\"$null, and reads $value on the "
     "next line as a key. Move $value up to the end of this line"},
    {Say::kNoValueLoses, ProblemKind::kValueNotOnKeyLine, kError,
     "$key has no value on its line: the game stores \"<NULL>\"$null. Write its value after "
     "it on this line"},
    {Say::kNoValueChangesNothing, ProblemKind::kValueNotOnKeyLine, kWarning,
     "$key has no value on its line: the game stores \"<NULL>\"$null. Write its value after "
     "it on this line, or take the line out"},
    {Say::kEmptyValueLoses, ProblemKind::kEmptyValue, kError,
     "$key has the empty value \"\": the game stores \"<NULL>\"$null. Write the value "
     "between the quotes"},
    {Say::kEmptyValueChangesNothing, ProblemKind::kEmptyValue, kWarning,
     "$key has the empty value \"\": the game stores \"<NULL>\"$null"},
    {Say::kQuoteEndsValue, ProblemKind::kQuoteInsideValue, kError,
     "The game ends the value of $key at its second double quote and keeps $value; the rest "
     "of the line, $rest, it reads as more keys. A value cannot hold a double quote: take the "
     "inner ones out, or write ' instead"},
    {Say::kQuoteInUnquotedValue, ProblemKind::kQuoteInsideValue, kError,
     "The game refuses $key $value, since a value cannot hold a double quote, and keeps no "
     "$key at all. Take the double quotes out of the value, or write ' instead"},
    {Say::kHighBytesDropped, ProblemKind::kHighByteDropped, kError,
     "Outside quotes the game reads every byte of 128 and above as a blank, so $value reads "
     "as $kept. Put it in double quotes to keep it whole"},
    {Say::kHighBytesWordGone, ProblemKind::kHighByteDropped, kError,
     "Outside quotes the game reads every byte of 128 and above as a blank, so it does not "
     "see $value at all. Put it in double quotes to keep it"},
    {Say::kPairRefused, ProblemKind::kPairRefused, kError,
     "The game refuses $key $value: its $part holds $what. Take it out"},
    {Say::kInfoStringTooLong, ProblemKind::kInfoStringTooLong, kError,
     "The game drops $key $value: the entry's pairs would take $count characters, and must "
     "stay under $limit. Shorten the entry's values"},
    {Say::kInfoStringTooLongReplacing, ProblemKind::kInfoStringTooLong, kError,
     "The game drops $key $value: the entry's pairs would take $count characters, and must "
     "stay under $limit; the earlier $key of line $line is gone too. Shorten the entry's "
     "values"},
    {Say::kKeyCut, ProblemKind::kTokenCut, kError,
     "The key $key is $bytes: the game keeps only its first $limit"},
    {Say::kValueCut, ProblemKind::kTokenCut, kError,
     "The value of $key is $bytes: the game keeps only its first $limit"},
    {Say::kValueThrownAway, ProblemKind::kTokenThrownAway, kError,
     "The value of $key is $bytes without quotes: the game throws it away and stores "
     "\"<NULL>\". Put it in double quotes, which keep up to $limit bytes"},
    {Say::kQuoteNotClosed, ProblemKind::kQuoteNotClosed, kError,
     "This double quote is never closed: the game reads the rest of the file into it. "
     "Close it on this line"},
    {Say::kKeyGivenAgain, ProblemKind::kKeyGivenTwice, kError,
     "$key is given again: the game keeps $value and forgets $other of line $line"},
    {Say::kKeyInOtherCase, ProblemKind::kKeyGivenTwice, kError,
     "$key repeats $other of line $line in another case: the game uses only the earlier one"},
    {Say::kEntryWithoutMap, ProblemKind::kEntryWithoutMap, kError,
     "This entry has no \"map\": the game cannot play it. Add a \"map\" line naming its level"},
    {Say::kTooManyEntries, ProblemKind::kTooManyEntries, kError,
     "The game keeps at most $limit entries: it drops this one and reads no further$lost"},
    {Say::kMapListedTwice, ProblemKind::kMapListedTwice, kWarning,
     "The map $value is listed already, by the entry of line $line, which is the one the game "
     "uses for it"},
    {Say::kOneProblemNotListed, ProblemKind::kProblemsNotListed, kWarning,
     "1 more problem from this line on is not listed"},
    {Say::kProblemsNotListed, ProblemKind::kProblemsNotListed, kWarning,
     "$count more problems from this line on are not listed"},
    {Say::kCommentHidesTheRest, ProblemKind::kCommentRunsOn, kError,
     "The game ends a // comment only at an LF line break, and the lines here end in CR "
     "alone: it reads the rest of the file as part of this comment$lost. Write the comment "
     "as /* ... */, or save the file with CR LF line breaks"},
    {Say::kCommentHidesLines, ProblemKind::kCommentRunsOn, kError,
     "The game ends a // comment only at an LF line break, and the lines here end in CR "
     "alone: it reads everything up to line $line as part of this comment$lost. Write the "
     "comment as /* ... */, or save the file with CR LF line breaks"},
});

// Compares each row's Say with its position, so a row that is swapped, doubled or left out between
// others gives false at the first position that no longer fits.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].say) != i) {
      return false;
    }
  }
  return true;
}
// Evaluated while compiling, so a new Say put in the middle of the enum stops the build until its
// row stands at the same place. Without this, RowOf would return a neighbour's sentence.
static_assert(RowsInOrder(), "one row for each Say, in its order");

// A plain index with no range check: the Say must be an enumerator that has a row.
const Row& RowOf(Say say) {
  return kRows[static_cast<std::size_t>(say)];
}

// What "<NULL>" stored for a key does in the game.
std::string_view NullEffect(std::string_view key) {
  // Each effect begins with a comma because the sentences put it straight after "<NULL>".
  struct Effect {
    std::string_view key, effect;
  };
  // The keys must be in lower case, since the comparison below lowers only the key it is given.
  static constexpr Effect kEffects[] = {
      {"map", ", and looks for the level maps/<NULL>.bsp"},
      {"longname", ", which the menu shows as the map's name"},
      {"type", ", which names no game type: the map is offered for none"},
  };
  for (const Effect& e : kEffects) {
    // The sizes must match before std::equal runs, because it takes the length from key alone and
    // would read past the end of a shorter e.key.
    if (e.key.size() == key.size() &&
        std::equal(key.begin(), key.end(), e.key.begin(), [](char a, char b) {
          // Lowers A to Z by arithmetic, without the locale, so "Map" and "MAP" both match "map"
          // and bytes of 128 and above are compared unchanged.
          return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
        })) {
      return e.effect;
    }
  }
  // Reached by every key outside the table, an empty one included.
  return ", which changes nothing: the game does not act on it";
}

// A text from the file, quoted inside a message: shortened, and on one line.
std::string Quoted(std::string_view s) {
  std::string shown = "\"";
  // A text of exactly 40 bytes is shown whole; one of 41 becomes its first 37 bytes and three
  // dots, which is 40 again.
  if (s.size() > kLongestQuote) {
    shown.append(s.substr(0, kLongestQuote - 3));
    shown.append("...");
  } else {
    shown.append(s);
  }
  // Starts at 1 to step over the opening quote. Line breaks and tabs become one space each, so the
  // length stays the same and the message stays on one line.
  for (std::size_t i = 1; i < shown.size(); ++i) {
    // The cast matters where char is signed: without it, bytes of 128 and above would be negative,
    // count as less than a space and be blanked out.
    if (static_cast<unsigned char>(shown[i]) < ' ') {
      shown[i] = ' ';
    }
  }
  shown.push_back('"');
  return shown;
}

// A text from the file as it stands, shortened and on one line.
std::string AsItStands(std::string_view s) {
  // Goes through Quoted to get the same shortening and blanking, then takes off the outer quotes.
  // Quoted returns at least those two characters, so the size minus 2 can't wrap, and an empty
  // text gives an empty result.
  const std::string quoted = Quoted(s);
  return quoted.substr(1, quoted.size() - 2);
}

// Only 1 takes the singular: 0 gives "0 bytes".
std::string Bytes(std::size_t n) {
  return text::GroupDigits(n) + (n == 1 ? " byte" : " bytes");
}

// Returns the tail of a sentence, not a sentence: nothing for 0, ", and the entry after it is
// lost" for 1, and ", and the 3 entries after it are lost" for 3. The row's text goes on after it
// with its own full stop or semicolon.
std::string EntriesLost(std::size_t n) {
  if (n == 0) {
    return "";
  }
  return n == 1 ? ", and the entry after it is lost"
                : ", and the " + text::GroupDigits(n) + " entries after it are lost";
}

// Looks only at the field the name asks for, so the caller may leave the others at their defaults.
// A field that is needed but was not set shows as "" or 0 in the sentence.
std::string Fact(std::string_view name, const Facts& f) {
  if (name == "key")
    return Quoted(f.key);
  if (name == "value")
    return Quoted(f.value);
  if (name == "other")
    return Quoted(f.other);
  if (name == "rest")
    return AsItStands(f.rest);
  if (name == "what")
    return std::string(f.what);
  if (name == "part")
    return std::string(f.part);
  if (name == "kept")
    return Quoted(f.kept);
  if (name == "count")
    return text::GroupDigits(f.count);
  // Reads the same field as $count and differs only in adding the unit, so a row can't show two
  // different numbers through these two names.
  if (name == "bytes")
    return Bytes(f.count);
  if (name == "over")
    return Bytes(f.over);
  if (name == "limit")
    return text::GroupDigits(f.limit);
  if (name == "lost")
    return EntriesLost(f.entries);
  // Written without digit grouping, unlike the counts and sizes.
  if (name == "line")
    return std::to_string(f.line);
  // Worked out from the key, not passed in, so a row with $null needs f.key to be set.
  if (name == "null")
    return std::string(NullEffect(f.key));
  // Built by appending: GCC 12 at -O3 takes "$" + string for an overlap.
  std::string unknown = "$";
  // An unknown name comes back with its dollar sign, so a misspelled one stays visible in the
  // message instead of vanishing.
  unknown += name;
  return unknown;
}

}  // namespace

ProblemKind KindOf(Say say) {
  return RowOf(say).kind;
}

Severity SeverityOf(Say say) {
  return RowOf(say).severity;
}

// The result is a string of its own, so the views in facts need to be valid only during the call.
std::string Message(Say say, const Facts& facts) {
  const std::string_view text = RowOf(say).text;
  std::string message;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t dollar = text.find('$', pos);
    // When no dollar is left, dollar is npos and the length is huge; substr cuts it to what
    // remains, so this line also copies the tail. After a name that ends the text, pos equals the
    // size, which substr accepts and answers with an empty view.
    message.append(text.substr(pos, dollar - pos));
    if (dollar == std::string_view::npos) {
      return message;
    }
    std::size_t end = dollar + 1;
    // Takes the longest run of lower-case letters: in "$lost. Start" the name is "lost", and the
    // full stop is copied in the next round.
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') {
      ++end;
    }
    // The inserted text is never searched again, so a "$key" that stands in the arena file itself
    // is shown as it is and not replaced.
    message += Fact(text.substr(dollar + 1, end - dollar - 1), facts);
    pos = end;
  }
}

}  // namespace arena::wording
