#include "arena/game_reading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "arena/game_reading_wording.h"
#include "text/utf8.h"

namespace arena {
namespace {

using wording::Facts;
using wording::Say;

// What the game stores for a missing or empty value.
constexpr std::string_view kNull = "<NULL>";

constexpr bool IsBlank(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= ' ' || (kHighBytesAreBlanks && b >= 0x80);
}

// What a byte is to the tokenizer, as bits of one table, so that the loops
// it spends its time in make one lookup a byte.
enum ByteIs : unsigned char {
  kBlank = 1,            // ends a word outside quotes
  kMaybeLineEnd = 2,     // a control byte, which may be CR or LF
  kRefusedBySetter = 4,  // the info-string setter refuses a key or value holding it
  kQuote = 8,
};
constexpr auto kByteIs = [] {
  std::array<unsigned char, 256> is{};
  for (int b = 0; b < 256; ++b) {
    is[b] = (IsBlank(static_cast<char>(b)) ? kBlank : 0) | (b <= '\r' ? kMaybeLineEnd : 0);
  }
  is['\\'] |= kRefusedBySetter;
  is[';'] |= kRefusedBySetter;
  is['"'] |= kRefusedBySetter | kQuote;
  return is;
}();
unsigned char ByteIs(char c) {
  return kByteIs[static_cast<unsigned char>(c)];
}

char FoldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The game compares keys and map names ignoring the case of ASCII letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) {
      return false;
    }
  }
  return true;
}

// The line of the first entry that lists each map, found ignoring case: an
// open-addressing table that doubles as it fills, so that an entry costs no
// allocation of its own.
class MapLines {
 public:
  // Room for `maps` without growing: a file the game lists has few.
  void Reserve(std::size_t maps) {
    if ((maps + 1) * 2 > slots_.size()) {
      slots_.assign(std::bit_ceil(std::max<std::size_t>(16, (maps + 1) * 2)), Slot{});
    }
  }

  // The line of the entry that listed the map first, or 0 when none did.
  int FirstLine(std::string_view map, int openLine) {
    if ((used_ + 1) * 2 > slots_.size()) {
      Grow();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(map) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.line == 0) {
        slot = {map, openLine};
        ++used_;
        return 0;
      }
      if (EqualIgnoringCase(slot.map, map)) {
        return slot.line;
      }
    }
  }

 private:
  struct Slot {
    std::string_view map;
    int line = 0;  // 0: free; lines count from 1
  };

  static std::size_t Hash(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
      h = (h ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.line != 0) {
        FirstLine(slot.map, slot.line);
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The keys whose "<NULL>" the game acts on: the level to load, the name in
// the menu, and the game types the map is offered for.
bool GameActsOn(std::string_view key) {
  return EqualIgnoringCase(key, "map") || EqualIgnoringCase(key, "longname") ||
         EqualIgnoringCase(key, "type");
}

// A run of bytes of 128 and above that a person reads as a blank: a
// non-breaking or other Unicode space, a byte-order mark, or a lone 0xA0 (a
// non-breaking space in the usual 8-bit code pages). Returns its length, or
// 0 when the bytes at pos are something the person meant to be seen.
std::size_t SpaceLikeAt(std::string_view s, std::size_t pos) {
  const auto at = [&](std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u;
  };
  const unsigned b0 = at(pos), b1 = at(pos + 1), b2 = at(pos + 2);
  if (b0 == 0xC2 && b1 == 0xA0) {
    return 2;  // U+00A0
  }
  if (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8B) || b2 == 0xAF)) {
    return 3;  // U+2000-200B, U+202F
  }
  if ((b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) || (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF)) {
    return 3;  // U+3000, U+FEFF
  }
  return b0 == 0xA0 ? 1 : 0;
}

// One token as the game reads it. text is what the game keeps of it; an
// empty text is what the game takes for the end of the file.
struct Token {
  enum class Stop { kNone, kEndOfText, kLineBreak };
  Stop stop = Stop::kNone;
  std::string_view text;  // a part of the bytes read
  int line = 0;
  std::size_t start = 0;  // where it starts in the text (its quote, when quoted)
  std::size_t end = 0;    // just after it (after its closing quote)
  bool quoted = false;
  bool unclosed = false;      // a quote that runs to the end of the text
  bool maybeRefused = false;  // holds a byte the info-string setter refuses
  std::size_t written = 0;    // bytes as written, without the quotes
};

// A word outside quotes that holds bytes the game takes for blanks.
struct HighWord {
  std::size_t start, end;
  int line;
};

// A // comment that runs past a line break the person sees, since the game
// ends it at LF alone: what it hides from the game.
struct LongComment {
  int line;             // where the comment starts
  int resumeLine;       // where the game reads again, or 0 at the end of the text
  std::size_t entries;  // the "{" it hides
};

// What the tokenizer passes on the way to a token that the reading reports.
struct Passed {
  std::vector<HighWord> highWords;
  std::vector<LongComment> longComments;
};

// Reads tokens as the game does, which counts lines by LF alone, and counts
// lines as an editor shows them, where CR, LF and CR LF each end one.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // Where to note what the reading reports on the way to a token; nothing
  // is noted by default.
  void NoteIn(Passed* passed) { passed_ = passed; }

  // With allowLineBreaks false, a line break before the next token gives an
  // empty token and leaves that token to be read next. Inlined, like the
  // calls it makes and the reader's call of it, so that a token's fields stay
  // in registers: on a small file that is a seventh of the reading's time.
  [[gnu::always_inline]] Token Next(bool allowLineBreaks) {
    Token token;
    if (!SkipToToken(allowLineBreaks, token)) {
      token.start = token.end = pos_;
      return token;
    }
    token.line = line_;
    token.start = pos_;
    const std::size_t size = text_.size();
    if (text_[pos_] == '"') {
      token.quoted = true;
      const std::size_t start = ++pos_;
      // Plain pointers in the loops below: the reading spends its time here.
      const char* const data = text_.data();
      const char* p = data + start;
      unsigned seen = 0;
      for (; p < data + size; ++p) {
        const unsigned is = ByteIs(*p);
        if ((is & (kQuote | kMaybeLineEnd | kRefusedBySetter)) != 0) {
          if ((is & kQuote) != 0) {
            break;
          }
          if ((is & kMaybeLineEnd) != 0) {
            CountLine(static_cast<std::size_t>(p - data));
          }
          seen |= is;
        }
      }
      pos_ = static_cast<std::size_t>(p - data);
      token.maybeRefused = (seen & kRefusedBySetter) != 0;
      token.written = pos_ - start;
      token.text = text_.substr(start, std::min(token.written, kTokenLimit));
      // A quote never closed runs to the end of the text.
      if (pos_ < size) {
        ++pos_;
      } else {
        token.unclosed = true;
      }
      token.end = pos_;
      return token;
    }
    const std::size_t start = pos_;
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + size;
    unsigned seen = 0;
    for (; p < end; ++p) {
      const unsigned is = ByteIs(*p);
      if ((is & kBlank) != 0) {
        break;
      }
      seen |= is;
    }
    pos_ = static_cast<std::size_t>(p - text_.data());
    token.maybeRefused = (seen & kRefusedBySetter) != 0;
    token.written = pos_ - start;
    token.end = pos_;
    if (token.written < kTokenLimit) {
      token.text = text_.substr(start, token.written);
    }
    return token;
  }

  int line() const { return line_; }

 private:
  // Counts an editor's line break at pos: CR, LF not after a CR; any other
  // byte counts nothing.
  void CountLine(std::size_t pos) {
    const char c = text_[pos];
    if (c == '\r' || (c == '\n' && (pos == 0 || text_[pos - 1] != '\r'))) {
      ++line_;
    }
  }

  // Skips blanks and comments. Returns false, with token.stop set, at the end
  // of the text or at a line break that is not allowed. A line break inside
  // a block comment does not count as one: the game does not see it there.
  [[gnu::always_inline]] bool SkipToToken(bool allowLineBreaks, Token& token) {
    bool crossedLine = false;
    const std::size_t size = text_.size();
    for (;;) {
      while (pos_ < size) {
        const char* p = text_.data() + pos_;
        const char* const end = text_.data() + size;
        while (p < end && (*p == ' ' || *p == '\t')) {
          ++p;  // by far the most common: alignment between key and value
        }
        pos_ = static_cast<std::size_t>(p - text_.data());
        if (pos_ >= size) {
          break;
        }
        const auto b = static_cast<unsigned char>(*p);
        if (b > ' ' && b < 0x80) {
          break;
        }
        if (b >= 0x80) {
          if (!kHighBytesAreBlanks) {
            break;
          }
          NoteHighWord();
        } else if (b == '\n' || b == '\r') {
          crossedLine = crossedLine || b == '\n';
          CountLine(pos_);
        }
        ++pos_;
      }
      token.line = line_;
      if (pos_ >= size) {
        token.stop = Token::Stop::kEndOfText;
        return false;
      }
      if (crossedLine && !allowLineBreaks) {
        token.stop = Token::Stop::kLineBreak;
        return false;
      }
      const char second = pos_ + 1 < size && text_[pos_] == '/' ? text_[pos_ + 1] : '\0';
      if (second == '/') {
        const std::size_t from = pos_;
        const int commentLine = line_;
        const std::size_t stop = std::min(text_.find('\n', pos_), size);
        for (; pos_ < stop; ++pos_) {
          CountLine(pos_);
        }
        NoteLongComment(from, commentLine);
      } else if (second == '*') {
        const std::size_t end = text_.find("*/", pos_ + 2);
        const std::size_t stop = end == std::string_view::npos ? size : end + 2;
        for (; pos_ < stop; ++pos_) {
          CountLine(pos_);
        }
      } else {
        return true;
      }
    }
  }

  // A // comment from `from` to pos_ that holds a CR: the person sees a new
  // line after it, the game goes on to the next LF. Noted when what it hides
  // holds anything the game would have read.
  void NoteLongComment(std::size_t from, int commentLine) {
    if (passed_ == nullptr) {
      return;
    }
    const std::size_t cr = text_.find('\r', from);
    if (cr >= pos_) {
      return;
    }
    Tokenizer hidden(text_.substr(cr + 1, pos_ - cr - 1));
    std::size_t tokens = 0, entries = 0;
    for (Token token = hidden.Next(true); token.stop != Token::Stop::kEndOfText;
         token = hidden.Next(true)) {
      ++tokens;
      entries += token.text == "{" ? 1 : 0;
    }
    if (tokens > 0) {
      // The LF, when there is one, ends the line the game reads again after.
      const int resumeLine = pos_ < text_.size() ? line_ + (text_[pos_ - 1] == '\r' ? 0 : 1) : 0;
      passed_->longComments.push_back({commentLine, resumeLine, entries});
    }
  }

  // At a byte the game takes for a blank: notes the word around it once,
  // unless all it holds besides ASCII is space of some kind.
  void NoteHighWord() {
    if (passed_ == nullptr || pos_ < noted_) {
      return;
    }
    const auto visible = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]) > ' '; };
    std::size_t start = pos_;
    while (start > 0 && visible(start - 1)) {
      --start;
    }
    std::size_t end = pos_;
    bool seen = false;
    while (end < text_.size() && visible(end)) {
      const std::size_t space =
          static_cast<unsigned char>(text_[end]) >= 0x80 ? SpaceLikeAt(text_, end) : 0;
      seen = seen || (static_cast<unsigned char>(text_[end]) >= 0x80 && space == 0);
      end += std::max<std::size_t>(space, 1);
    }
    noted_ = end;
    if (seen) {
      passed_->highWords.push_back({start, end, line_});
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Passed* passed_ = nullptr;
  std::size_t noted_ = 0;  // high bytes before this are noted already
};

// The problems in line order, at most kMostProblemsListed of them; the rest
// are only counted. Problems of a whole entry belong on the line of its "{",
// before those of its pairs, and are put there when the entry is done.
class Problems {
 public:
  // The message is made only when it is listed: past the cap a long text
  // may give millions of problems.
  //
  // Most problems are found in line order. One about a quoted key that runs
  // over several lines is found only once its value is read, after the
  // problems of the lines the key ran over, and still goes in its place.
  void Add(int line, Say say, const Facts& facts) {
    const auto after = std::upper_bound(
        listed_.begin(), listed_.end(), line,
        [](int wanted, const ReadingProblem& listed) { return wanted < listed.line; });
    InsertAt(static_cast<std::size_t>(after - listed_.begin()), line, say, facts);
  }
  std::size_t Mark() const { return listed_.size(); }
  void AddAt(std::size_t mark, int line, Say say, const Facts& facts) {
    InsertAt(std::min(mark, listed_.size()), line, say, facts);
  }

  void FinishInto(GameReading& reading) {
    if (unlisted_ > 0) {
      Facts facts;
      facts.count = unlisted_;
      const Say say = unlisted_ == 1 ? Say::kOneProblemNotListed : Say::kProblemsNotListed;
      listed_.push_back({firstUnlistedLine_, wording::KindOf(say), wording::SeverityOf(say),
                         wording::Message(say, facts)});
    }
    reading.problems = std::move(listed_);
    reading.losesSomething = losesSomething_;
  }

 private:
  void InsertAt(std::size_t at, int line, Say say, const Facts& facts) {
    const Severity severity = wording::SeverityOf(say);
    losesSomething_ = losesSomething_ || severity == Severity::kError;
    if (at >= kMostProblemsListed) {
      CountUnlisted(line);
      return;
    }
    listed_.insert(listed_.begin() + static_cast<std::ptrdiff_t>(at),
                   ReadingProblem{line, wording::KindOf(say), severity, Message(say, facts)});
    if (listed_.size() > kMostProblemsListed) {
      CountUnlisted(listed_.back().line);
      listed_.pop_back();
    }
  }
  void CountUnlisted(int line) {
    if (unlisted_ == 0 || line < firstUnlistedLine_) {
      firstUnlistedLine_ = line;
    }
    ++unlisted_;
  }

  std::vector<ReadingProblem> listed_;
  std::size_t unlisted_ = 0;
  int firstUnlistedLine_ = 0;
  bool losesSomething_ = false;
};

// One entry's info string, as the game's setter builds it: pairs in the
// order they were set, with the length "\key\value..." would have. Keys and
// values are parts of the bytes read.
class InfoString {
 public:
  struct Pair {
    std::string_view key, value;
    int line;
  };
  struct Outcome {
    enum { kKept, kReplaced, kInOtherCase, kDropped } what = kKept;
    Pair earlier{};          // the pair replaced, or the one of another case
    bool replaced = false;   // for kDropped: an earlier pair went first
    std::size_t length = 0;  // for kDropped: the length it would have had
  };

  // An entry mostly holds a handful of pairs: room for them from the start.
  InfoString() { pairs_.reserve(8); }

  void Clear() {
    pairs_.clear();
    length_ = 0;
  }

  // Sets the pair as the game does, once the game has accepted its bytes.
  Outcome Set(std::string_view key, std::string_view value, int line) {
    Outcome outcome;
    // One pass finds both the same key and the same key in another case.
    auto same = pairs_.end();
    const Pair* otherCase = nullptr;
    for (auto p = pairs_.begin(); p != pairs_.end() && same == pairs_.end(); ++p) {
      // Most keys differ in length, and the same key differs in case at most.
      if (p->key.size() != key.size() || !EqualIgnoringCase(p->key, key)) {
        continue;
      }
      if (p->key == key) {
        same = p;
      } else if (otherCase == nullptr) {
        otherCase = &*p;
      }
    }
    // The setter takes out an earlier pair of the same key first, even when
    // it then drops the new one.
    if (same != pairs_.end()) {
      length_ -= 2 + same->key.size() + same->value.size();
      outcome.earlier = *same;
      outcome.replaced = true;
      pairs_.erase(same);
    }
    const std::size_t length = length_ + 2 + key.size() + value.size();
    if (length >= kInfoStringLimit) {
      outcome.what = Outcome::kDropped;
      outcome.length = length;
      return outcome;
    }
    if (outcome.replaced) {
      outcome.what = Outcome::kReplaced;
    } else if (otherCase != nullptr) {
      outcome.what = Outcome::kInOtherCase;
      outcome.earlier = *otherCase;
    }
    length_ = length;
    pairs_.push_back({key, value, line});
    return outcome;
  }

  // The values the game looks up, in one pass: for each key, the value of
  // the first pair whose key matches it ignoring case, or empty.
  struct Looked {
    std::string_view map, longname, type, bots, fraglimit;
  };
  Looked LookUp() const {
    Looked found;
    for (const Pair& pair : pairs_) {
      std::string_view* slot = nullptr;
      const std::string_view key = pair.key;
      // By length first: most keys are compared with one name at most.
      if (key.size() == 3 && EqualIgnoringCase(key, "map")) {
        slot = &found.map;
      } else if (key.size() == 8 && EqualIgnoringCase(key, "longname")) {
        slot = &found.longname;
      } else if (key.size() == 4) {
        slot = EqualIgnoringCase(key, "type")   ? &found.type
               : EqualIgnoringCase(key, "bots") ? &found.bots
                                                : nullptr;
      } else if (key.size() == 9 && EqualIgnoringCase(key, "fraglimit")) {
        slot = &found.fraglimit;
      }
      // A value is never a null view: it points into the bytes or is "<NULL>".
      if (slot != nullptr && slot->data() == nullptr) {
        *slot = pair.value;
      }
    }
    return found;
  }

 private:
  std::vector<Pair> pairs_;
  std::size_t length_ = 0;
};

class Reader {
 public:
  Reader(std::string_view text, bool listsMaps, GameReading& reading)
      : text_(text), tokens_(text), listsMaps_(listsMaps), reading_(reading) {
    tokens_.NoteIn(&passed_);
    if (listsMaps_) {
      // At most one map for each "{" the bytes hold; a file the game lists
      // is small.
      std::size_t braces = 0;
      for (std::size_t at = text.find('{'); at != std::string_view::npos;
           at = text.find('{', at + 1)) {
        ++braces;
      }
      reading_.maps.reserve(braces);
      mapLines_.Reserve(braces);
    }
  }

  void ReadEntries() {
    for (;;) {
      Token token = Read(true);
      if (token.text.empty()) {
        if (token.stop != Token::Stop::kEndOfText) {
          Facts facts;
          facts.count = token.written;
          facts.entries = CountEntriesLeft();
          Report(token.line, token.quoted ? Say::kEmptyTokenForEntry : Say::kWordThrownAway, facts);
        }
        return;
      }
      if (token.text != "{") {
        Facts facts;
        facts.value = token.text;
        facts.entries = CountEntriesLeft();
        Report(token.line,
               token.text.front() == '{' ? Say::kBraceGluedToText : Say::kTextBeforeBrace, facts);
        return;
      }
      if (entries_ == kMostEntries) {
        Facts facts;
        facts.limit = kMostEntries;
        facts.entries = CountEntriesLeft();
        Report(token.line, Say::kTooManyEntries, facts);
        return;
      }
      ReadEntry(token.line);
      ++entries_;
    }
  }

  // The entry that ends last within the game's limit, and whether another
  // entry ends after it: where to split a file that is too large.
  struct Fit {
    int openLine = 0, closeLine = 0;
    bool last = true;
  };
  const Fit& LastFit() const { return fit_; }

  void Report(int line, Say say, const Facts& facts) {
    if (!quiet_) {
      problems_.Add(line, say, facts);
    }
  }
  void FinishInto(GameReading& reading) { problems_.FinishInto(reading); }

 private:
  // The next token, with what the tokenizer noticed on the way to it.
  [[gnu::always_inline]] Token Read(bool allowLineBreaks) {
    Token token = tokens_.Next(allowLineBreaks);
    for (const HighWord& word : passed_.highWords) {
      ReportHighWord(word);
    }
    passed_.highWords.clear();
    for (const LongComment& comment : passed_.longComments) {
      Facts facts;
      facts.entries = comment.entries;
      facts.line = comment.resumeLine;
      problems_.Add(comment.line,
                    comment.resumeLine == 0 ? Say::kCommentHidesTheRest : Say::kCommentHidesLines,
                    facts);
    }
    passed_.longComments.clear();
    if (token.unclosed) {
      problems_.Add(token.line, Say::kQuoteNotClosed, {});
    }
    return token;
  }

  // The game splits a word at its bytes of 128 and above: one problem for
  // the word, and the keys the rest of its line turns into are its doing.
  void ReportHighWord(const HighWord& word) {
    Facts facts;
    facts.value = text_.substr(word.start, word.end - word.start);
    std::string kept;
    bool blank = true;
    for (const char c : facts.value) {
      if (!IsBlank(c)) {
        if (blank && !kept.empty()) {
          kept.push_back(' ');
        }
        kept.push_back(c);
      }
      blank = IsBlank(c);
    }
    facts.kept = kept;
    problems_.Add(word.line, kept.empty() ? Say::kHighBytesWordGone : Say::kHighBytesDropped,
                  facts);
    QuietUntilLineEnd(word.start);
  }

  // The keys that start from `from` to the end of the line are the game's
  // reading of a mistake already reported: their own problems would only
  // repeat it. The line ends where the person sees it end: in a file of CR
  // alone the game's line is the whole rest of the file.
  void QuietUntilLineEnd(std::size_t from) {
    quietFrom_ = from;
    quietTo_ = std::min(text_.find_first_of("\r\n", from), text_.size());
  }
  bool InQuiet(const Token& token) const {
    return token.start >= quietFrom_ && token.start < quietTo_;
  }

  void ReadEntry(int openLine) {
    const std::size_t mark = problems_.Mark();
    // A "{" read as a key starts what follows anew: where the entry runs on.
    std::size_t lastMark = mark;
    int lastOpenLine = openLine;
    info_.Clear();
    for (;;) {
      Token key = Read(true);
      if (key.text.empty()) {
        if (key.stop == Token::Stop::kEndOfText) {
          problems_.AddAt(lastMark, lastOpenLine, Say::kEntryNotClosed, {});
        } else {
          Facts facts;
          facts.count = key.written;
          Report(key.line, key.quoted ? Say::kEmptyKey : Say::kKeyThrownAway, facts);
        }
        break;
      }
      if (key.text == "}") {
        NoteEntryEnd(openLine, key);
        break;
      }
      quiet_ = InQuiet(key);
      if (key.text == "{" && !quiet_) {
        Facts facts;
        facts.line = key.line;
        problems_.AddAt(lastMark, lastOpenLine, Say::kBraceReadAsKey, facts);
        lastMark = problems_.Mark();
        lastOpenLine = key.line;
        // The pair it makes is part of the same mistake.
        quiet_ = true;
      }
      if (key.text.size() > kKeyLimit) {
        Facts facts;
        facts.key = key.text;
        facts.count = key.written;
        facts.limit = kKeyLimit;
        Report(key.line, Say::kKeyCut, facts);
        key.text = key.text.substr(0, kKeyLimit);
      }
      SetPair(key, ReadValue(key));
      quiet_ = false;
    }
    const InfoString::Looked looked = info_.LookUp();
    const std::string_view map = looked.map;
    if (map.empty()) {
      problems_.AddAt(mark, openLine, Say::kEntryWithoutMap, {});
      return;
    }
    const int firstLine = mapLines_.FirstLine(map, openLine);
    if (firstLine != 0) {
      Facts facts;
      facts.value = map;
      facts.line = firstLine;
      problems_.AddAt(mark, openLine, Say::kMapListedTwice, facts);
    }
    if (listsMaps_) {
      reading_.maps.push_back({openLine, std::string(map), std::string(looked.longname),
                               std::string(looked.type), std::string(looked.bots),
                               std::string(looked.fraglimit)});
    }
  }

  void NoteEntryEnd(int openLine, const Token& brace) {
    // Room for a line break after the "}" in the first part of a split.
    if (brace.end + 2 <= kLargestFile) {
      fit_ = {openLine, brace.line, true};
    } else {
      fit_.last = false;
    }
  }

  // The value goes up to the end of the key's line; when there is none, its
  // text is what the game stores.
  Token ReadValue(const Token& key) {
    Token value = Read(false);
    if (!value.text.empty()) {
      if (value.quoted && value.written > kTokenLimit) {
        Facts facts;
        facts.key = key.text;
        facts.count = value.written;
        facts.limit = kTokenLimit;
        Report(value.line, Say::kValueCut, facts);
      }
      if (value.quoted && QuoteEndsValueEarly(value)) {
        Facts facts;
        facts.key = key.text;
        facts.value = value.text;
        facts.rest = RestOfLine(value.end);
        Report(value.line, Say::kQuoteEndsValue, facts);
        QuietUntilLineEnd(value.end);
      }
      return value;
    }
    Facts facts;
    facts.key = key.text;
    const bool loses = GameActsOn(key.text);
    if (quietFrom_ >= key.end && quietFrom_ < value.start) {
      // The value was a word the game does not see, reported as such.
    } else if (value.stop != Token::Stop::kNone) {
      Tokenizer peek = tokens_;
      peek.NoteIn(nullptr);
      // A word alone on the next line is the value the person meant; one
      // with more after it on its line is the next key.
      const Token next = peek.Next(true);
      const bool alone = peek.Next(false).stop != Token::Stop::kNone;
      if (value.stop == Token::Stop::kLineBreak && alone && !next.text.empty() &&
          next.text != "}" && next.text != "{") {
        facts.value = next.text;
        Report(key.line, loses ? Say::kValueOnNextLineLoses : Say::kValueOnNextLineChangesNothing,
               facts);
        // Read as a key, the value has no value of its own.
        quietFrom_ = next.start;
        quietTo_ = next.start + 1;
      } else {
        Report(key.line, loses ? Say::kNoValueLoses : Say::kNoValueChangesNothing, facts);
      }
    } else if (value.quoted) {
      Report(value.line, loses ? Say::kEmptyValueLoses : Say::kEmptyValueChangesNothing, facts);
    } else {
      facts.count = value.written;
      facts.limit = kTokenLimit;
      Report(value.line, Say::kValueThrownAway, facts);
    }
    value.text = kNull;
    value.maybeRefused = false;
    return value;
  }

  // A quoted value with more written right after its closing quote: the
  // person meant the quote inside the value. A comment there, or the "}"
  // that closes the entry, is read as written.
  bool QuoteEndsValueEarly(const Token& value) const {
    if (value.unclosed || value.end >= text_.size() || IsBlank(text_[value.end])) {
      return false;
    }
    const std::string_view after = text_.substr(value.end);
    if (after.starts_with("//") || after.starts_with("/*")) {
      return false;
    }
    const std::size_t word = std::find_if(after.begin(), after.end(), IsBlank) - after.begin();
    return after.substr(0, word) != "}";
  }

  std::string_view RestOfLine(std::size_t from) const {
    const std::size_t end = std::min(text_.find_first_of("\r\n", from), text_.size());
    std::string_view rest = text_.substr(from, end - from);
    while (!rest.empty() && IsBlank(rest.back())) {
      rest.remove_suffix(1);
    }
    return rest;
  }

  void SetPair(const Token& key, const Token& valueToken) {
    const std::string_view value = valueToken.text;
    // What the game's info-string setter refuses in a key or a value; the
    // tokens know whether they hold any such byte at all.
    if (key.maybeRefused || valueToken.maybeRefused) {
      for (const auto& [part, name] : {std::pair{key.text, "key"}, std::pair{value, "value"}}) {
        const auto bad = std::find_if(part.begin(), part.end(),
                                      [](char c) { return (ByteIs(c) & kRefusedBySetter) != 0; });
        if (bad != part.end()) {
          ReportRefused(key, value, name, *bad);
          return;
        }
      }
    }
    const InfoString::Outcome outcome = info_.Set(key.text, value, key.line);
    if (outcome.what == InfoString::Outcome::kKept) {
      return;
    }
    Facts facts;
    facts.key = key.text;
    facts.value = value;
    facts.other = outcome.earlier.value;
    facts.line = outcome.earlier.line;
    switch (outcome.what) {
      case InfoString::Outcome::kDropped:
        facts.count = outcome.length;
        facts.limit = kInfoStringLimit;
        Report(key.line,
               outcome.replaced ? Say::kInfoStringTooLongReplacing : Say::kInfoStringTooLong,
               facts);
        break;
      case InfoString::Outcome::kReplaced:
        Report(key.line, Say::kKeyGivenAgain, facts);
        break;
      case InfoString::Outcome::kInOtherCase:
        facts.other = outcome.earlier.key;
        Report(key.line, Say::kKeyInOtherCase, facts);
        break;
      case InfoString::Outcome::kKept:
        break;
    }
  }

  // A pair the setter refuses for the byte `bad` in its `part`.
  void ReportRefused(const Token& key, std::string_view value, std::string_view part, char bad) {
    Facts facts;
    facts.key = key.text;
    facts.value = value;
    if (part == "value" && value.find('"') != std::string_view::npos) {
      Report(key.line, Say::kQuoteInUnquotedValue, facts);
      QuietUntilLineEnd(key.end);
      return;
    }
    facts.part = part;
    facts.what = bad == '\\' ? "a backslash" : bad == ';' ? "a semicolon" : "a double quote";
    Report(key.line, Say::kPairRefused, facts);
  }

  // The entries after the point where the game stops: each "{" the rest of
  // the text holds, read as tokens so that comments and quotes do not count.
  std::size_t CountEntriesLeft() {
    tokens_.NoteIn(nullptr);
    std::size_t count = 0;
    for (;;) {
      const Token token = tokens_.Next(true);
      if (token.stop == Token::Stop::kEndOfText) {
        return count;
      }
      count += token.text == "{" ? 1 : 0;
    }
  }

  std::string_view text_;
  Tokenizer tokens_;
  Passed passed_;
  bool listsMaps_;
  GameReading& reading_;
  Problems problems_;
  InfoString info_;
  std::size_t entries_ = 0;
  MapLines mapLines_;
  Fit fit_;
  bool quiet_ = false;
  std::size_t quietFrom_ = 0, quietTo_ = 0;
};

// Lines as an editor counts them in text.
int EditorLines(std::string_view text) {
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    lines += text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ? 1 : 0;
  }
  return lines;
}

}  // namespace

std::string_view SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

namespace {

GameReading Read(std::string_view bytes, std::size_t wholeSize) {
  GameReading reading;
  reading.size = wholeSize;
  const bool tooLarge = wholeSize > kLargestFile;
  const std::size_t nul = bytes.find('\0');
  const std::string_view text = bytes.substr(0, nul);

  Reader reader(text, !tooLarge, reading);
  reader.ReadEntries();
  if (tooLarge) {
    Facts facts;
    facts.count = wholeSize;
    facts.over = wholeSize - kLargestFile;
    facts.limit = kLargestFile;
    const auto& fit = reader.LastFit();
    facts.line = fit.openLine;
    reader.Report(fit.closeLine == 0 ? 1 : fit.closeLine,
                  fit.closeLine == 0 ? Say::kFileTooLargeNoEntryFits
                  : fit.last         ? Say::kFileTooLargeCutTheRest
                                     : Say::kFileTooLargeSplitAfter,
                  facts);
  }
  if (nul != std::string_view::npos) {
    Facts facts;
    facts.count = nul + 1;
    reader.Report(EditorLines(text), Say::kNulByte, facts);
  }
  reader.FinishInto(reading);
  return reading;
}

}  // namespace

GameReading ReadAsGame(std::string_view bytes) {
  return Read(bytes, bytes.size());
}

GameReading ReadStartAsGame(std::string_view start, std::size_t wholeSize) {
  GameReading reading = Read(start, std::max(wholeSize, start.size()));
  if (wholeSize <= start.size()) {
    return reading;
  }
  // The last line of the part is likely cut short, and an entry or a quote
  // still open at its end is closed further on.
  const int lastLine = EditorLines(start);
  std::erase_if(reading.problems, [&](const ReadingProblem& problem) {
    return problem.kind != ProblemKind::kFileTooLarge &&
           (problem.line >= lastLine || problem.kind == ProblemKind::kEntryNotClosed ||
            problem.kind == ProblemKind::kQuoteNotClosed);
  });
  return reading;
}

std::string ReadingSummary(const GameReading& reading) {
  const std::size_t count = reading.maps.size();
  const std::string maps = count == 0   ? "no maps"
                           : count == 1 ? "1 map"
                                        : text::GroupDigits(count) + " maps";
  return "The game lists " + maps + " from this document (" + text::GroupDigits(reading.size) +
         " of " + text::GroupDigits(kLargestFile) + " bytes)";
}

}  // namespace arena
