#include "arena/game_reading.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "text/utf8.h"

namespace arena {
namespace {

constexpr std::size_t kLongestQuote = 40;

bool IsBlank(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= ' ' || (kHighBytesAreBlanks && b >= 0x80);
}

char FoldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The game compares keys and map names ignoring the case of ASCII letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

std::string FoldedCopy(std::string_view s) {
  std::string folded(s);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
  return folded;
}

// A text from the file, quoted inside a message: shortened, and on one line.
std::string Quoted(std::string_view s) {
  std::string shown = "\"";
  if (s.size() > kLongestQuote) {
    shown.append(s.substr(0, kLongestQuote - 3));
    shown.append("...");
  } else {
    shown.append(s);
  }
  for (std::size_t i = 1; i < shown.size(); ++i) {
    if (static_cast<unsigned char>(shown[i]) < ' ') {
      shown[i] = ' ';
    }
  }
  shown.push_back('"');
  return shown;
}

std::string Bytes(std::size_t n) {
  return text::GroupDigits(n) + (n == 1 ? " byte" : " bytes");
}

std::string EntriesLost(std::size_t n) {
  if (n == 0) {
    return "";
  }
  return n == 1 ? ", and the entry after it is lost"
                : ", and the " + text::GroupDigits(n) + " entries after it are lost";
}

// One token as the game reads it. text is what the game keeps of it; an
// empty text is what the game takes for the end of the file.
struct Token {
  enum class Stop { kNone, kEndOfText, kLineBreak };
  Stop stop = Stop::kNone;
  std::string_view text;  // a part of the bytes read
  int line = 0;
  bool quoted = false;
  bool unclosed = false;    // a quote that runs to the end of the text
  std::size_t written = 0;  // bytes as written, without the quotes
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // With allowLineBreaks false, a line break before the next token gives an
  // empty token and leaves that token to be read next.
  Token Next(bool allowLineBreaks) {
    Token token;
    if (!SkipToToken(allowLineBreaks, token)) {
      return token;
    }
    token.line = line_;
    if (text_[pos_] == '"') {
      token.quoted = true;
      const std::size_t start = ++pos_;
      while (pos_ < text_.size() && text_[pos_] != '"') {
        CountLine(text_[pos_]);
        ++pos_;
      }
      token.written = pos_ - start;
      token.text = text_.substr(start, std::min(token.written, kTokenLimit));
      // A quote never closed runs to the end of the text.
      if (pos_ < text_.size()) {
        ++pos_;
      } else {
        token.unclosed = true;
      }
      return token;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) {
      ++pos_;
    }
    token.written = pos_ - start;
    if (token.written < kTokenLimit) {
      token.text = text_.substr(start, token.written);
    }
    return token;
  }

  int line() const { return line_; }

 private:
  void CountLine(char c) {
    if (c == '\n') {
      ++line_;
    }
  }

  // Skips blanks and comments. Returns false, with token.stop set, at the end
  // of the text or at a line break that is not allowed. A line break inside
  // a block comment does not count as one: the game does not see it there.
  bool SkipToToken(bool allowLineBreaks, Token& token) {
    bool crossedLine = false;
    for (;;) {
      while (pos_ < text_.size() && IsBlank(text_[pos_])) {
        if (text_[pos_] == '\n') {
          ++line_;
          crossedLine = true;
        }
        ++pos_;
      }
      token.line = line_;
      if (pos_ >= text_.size()) {
        token.stop = Token::Stop::kEndOfText;
        return false;
      }
      if (crossedLine && !allowLineBreaks) {
        token.stop = Token::Stop::kLineBreak;
        return false;
      }
      if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') {
          ++pos_;
        }
      } else if (text_.substr(pos_, 2) == "/*") {
        const std::size_t end = text_.find("*/", pos_ + 2);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end + 2;
        line_ +=
            static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                        text_.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        pos_ = stop;
      } else {
        return true;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

Severity SeverityOf(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kEntryNotClosed:
    case ProblemKind::kMapListedTwice:
    case ProblemKind::kProblemsNotListed:
      return Severity::kWarning;
    default:
      return Severity::kError;
  }
}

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
  template <class MakeMessage>
  void Add(int line, ProblemKind kind, MakeMessage&& message) {
    const auto after = std::upper_bound(
        listed_.begin(), listed_.end(), line,
        [](int wanted, const ReadingProblem& listed) { return wanted < listed.line; });
    InsertAt(static_cast<std::size_t>(after - listed_.begin()), line, kind, message);
  }
  std::size_t Mark() const { return listed_.size(); }
  template <class MakeMessage>
  void AddAt(std::size_t mark, int line, ProblemKind kind, MakeMessage&& message) {
    InsertAt(std::min(mark, listed_.size()), line, kind, message);
  }

  void FinishInto(GameReading& reading) {
    if (unlisted_ > 0) {
      const std::string count = text::GroupDigits(unlisted_);
      listed_.push_back({firstUnlistedLine_, ProblemKind::kProblemsNotListed, Severity::kWarning,
                         unlisted_ == 1
                             ? "1 more problem from this line on is not listed"
                             : count + " more problems from this line on are not listed"});
    }
    reading.problems = std::move(listed_);
    reading.losesSomething = losesSomething_;
  }

 private:
  template <class MakeMessage>
  void InsertAt(std::size_t at, int line, ProblemKind kind, MakeMessage& message) {
    const Severity severity = SeverityOf(kind);
    losesSomething_ = losesSomething_ || severity == Severity::kError;
    if (at >= kMostProblemsListed) {
      CountUnlisted(line);
      return;
    }
    listed_.insert(listed_.begin() + static_cast<std::ptrdiff_t>(at),
                   ReadingProblem{line, kind, severity, message()});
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
// order they were set, with the length "\key\value..." would have.
class InfoString {
 public:
  struct Pair {
    std::string key, value;
    int line;
  };

  // Sets the pair as the game does, and reports what it refuses or drops.
  void Set(std::string key, std::string value, int line, Problems& problems) {
    for (const auto& entry : {std::pair{&key, "key"}, std::pair{&value, "value"}}) {
      // Named, not bound: a lambda below takes it.
      const std::string* part = entry.first;
      const char* what = entry.second;
      const std::size_t bad = part->find_first_of("\\;\"");
      if (bad != std::string::npos) {
        const char* name = (*part)[bad] == '\\'  ? "a backslash"
                           : (*part)[bad] == ';' ? "a semicolon"
                                                 : "a double quote";
        problems.Add(line, ProblemKind::kPairRefused, [&] {
          return std::string("The game refuses " + Quoted(key) + " " + Quoted(value) + ": its " +
                             what + " holds " + name);
        });
        return;
      }
    }
    // The setter takes out an earlier pair of the same key first, even when
    // it then drops the new one.
    std::optional<Pair> replaced;
    const auto same =
        std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.key == key; });
    if (same != pairs_.end()) {
      length_ -= 2 + same->key.size() + same->value.size();
      replaced = std::move(*same);
      pairs_.erase(same);
    }
    const std::size_t length = length_ + 2 + key.size() + value.size();
    if (length >= kInfoStringLimit) {
      problems.Add(line, ProblemKind::kInfoStringTooLong, [&] {
        std::string message = "The game drops " + Quoted(key) + " " + Quoted(value) +
                              ": the entry's pairs would take " + text::GroupDigits(length) +
                              " characters, and must stay under " +
                              text::GroupDigits(kInfoStringLimit);
        if (replaced) {
          message += "; the earlier " + Quoted(key) + " of line " + std::to_string(replaced->line) +
                     " is gone too";
        }
        return message;
      });
      return;
    }
    if (replaced) {
      problems.Add(line, ProblemKind::kKeyGivenTwice, [&] {
        return std::string(Quoted(key) + " is given again: the game keeps " + Quoted(value) +
                           " and forgets " + Quoted(replaced->value) + " of line " +
                           std::to_string(replaced->line));
      });
    } else if (const Pair* other = Find(key)) {
      problems.Add(line, ProblemKind::kKeyGivenTwice, [&] {
        return std::string(Quoted(key) + " repeats " + Quoted(other->key) + " of line " +
                           std::to_string(other->line) +
                           " in another case: the game uses only the earlier one");
      });
    }
    length_ = length;
    pairs_.push_back({std::move(key), std::move(value), line});
  }

  // The game looks keys up ignoring case and takes the first that matches.
  const Pair* Find(std::string_view key) const {
    const auto found = std::find_if(pairs_.begin(), pairs_.end(),
                                    [&](const Pair& p) { return EqualIgnoringCase(p.key, key); });
    return found == pairs_.end() ? nullptr : &*found;
  }
  std::string ValueOf(std::string_view key) const {
    const Pair* pair = Find(key);
    return pair == nullptr ? std::string() : pair->value;
  }

 private:
  std::vector<Pair> pairs_;
  std::size_t length_ = 0;
};

class Reader {
 public:
  Reader(std::string_view text, bool listsMaps, GameReading& reading)
      : tokens_(text), listsMaps_(listsMaps), reading_(reading) {}

  void ReadEntries() {
    for (;;) {
      Token token = Read(true);
      if (token.text.empty()) {
        if (token.stop != Token::Stop::kEndOfText) {
          const std::string what = token.quoted
                                       ? "An empty \"\" where an entry should start"
                                       : "A word of " + Bytes(token.written) +
                                             " without quotes, which the game throws away,";
          problems_.Add(
              token.line, token.quoted ? ProblemKind::kEmptyToken : ProblemKind::kTokenThrownAway,
              [&] {
                return std::string(what +
                                   " reads as the end of the file: the game stops reading here" +
                                   EntriesLost(CountEntriesLeft()));
              });
        }
        return;
      }
      if (token.text != "{") {
        problems_.Add(token.line, ProblemKind::kTextBeforeBrace, [&] {
          return std::string("The game expects \"{\" here but reads " + Quoted(token.text) +
                             ": it stops reading the file" + EntriesLost(CountEntriesLeft()));
        });
        return;
      }
      if (entries_ == kMostEntries) {
        problems_.Add(token.line, ProblemKind::kTooManyEntries, [&] {
          return std::string("The game keeps at most " + text::GroupDigits(kMostEntries) +
                             " entries: it drops this one and reads no further" +
                             EntriesLost(CountEntriesLeft()));
        });
        return;
      }
      ReadEntry(token.line);
      ++entries_;
    }
  }

  void FinishInto(GameReading& reading) { problems_.FinishInto(reading); }
  Problems& problems() { return problems_; }

 private:
  Token Read(bool allowLineBreaks) {
    Token token = tokens_.Next(allowLineBreaks);
    if (token.unclosed) {
      problems_.Add(token.line, ProblemKind::kQuoteNotClosed, [&] {
        return std::string(
            "This quote is never closed: the game reads the rest of the file into it");
      });
    }
    return token;
  }

  void ReadEntry(int openLine) {
    const std::size_t mark = problems_.Mark();
    InfoString info;
    for (;;) {
      Token key = Read(true);
      if (key.text.empty()) {
        if (key.stop == Token::Stop::kEndOfText) {
          problems_.AddAt(mark, openLine, ProblemKind::kEntryNotClosed, [&] {
            return std::string("This entry is never closed: the file ends before its \"}\"");
          });
        } else if (key.quoted) {
          problems_.Add(key.line, ProblemKind::kEmptyToken, [&] {
            return std::string(
                "An empty key \"\" reads as the end of the file: the game ends the entry "
                "here and reads "
                "on as if it were closed");
          });
        } else {
          problems_.Add(key.line, ProblemKind::kTokenThrownAway, [&] {
            return std::string(
                "A key of " + Bytes(key.written) +
                " without quotes, which the game throws away, reads as the end of the "
                "file: the game "
                "ends the entry here and reads on as if it were closed");
          });
        }
        break;
      }
      if (key.text == "}") {
        break;
      }
      if (key.text.size() > kKeyLimit) {
        problems_.Add(key.line, ProblemKind::kTokenCut, [&] {
          return std::string("The key " + Quoted(key.text) + " is " + Bytes(key.written) +
                             ": the game keeps only its first " + text::GroupDigits(kKeyLimit));
        });
        key.text = key.text.substr(0, kKeyLimit);
      }
      info.Set(std::string(key.text), ReadValue(key), key.line, problems_);
    }
    const std::string map = info.ValueOf("map");
    if (map.empty()) {
      problems_.AddAt(mark, openLine, ProblemKind::kEntryWithoutMap, [&] {
        return std::string("This entry has no \"map\": the game cannot play it");
      });
      return;
    }
    const auto placed = mapLines_.try_emplace(FoldedCopy(map), openLine);
    const auto seen = placed.first;
    if (!placed.second) {
      problems_.AddAt(mark, openLine, ProblemKind::kMapListedTwice, [&] {
        return std::string("The map " + Quoted(map) + " is listed already, by the entry of line " +
                           std::to_string(seen->second));
      });
    }
    if (listsMaps_) {
      reading_.maps.push_back({openLine, map, info.ValueOf("longname"), info.ValueOf("type"),
                               info.ValueOf("bots"), info.ValueOf("fraglimit")});
    }
  }

  // The value goes up to the end of the key's line; what the game stores
  // when there is none.
  std::string ReadValue(const Token& key) {
    static const std::string kNull = "<NULL>";
    Token value = Read(false);
    if (!value.text.empty()) {
      if (value.quoted && value.written > kTokenLimit) {
        problems_.Add(value.line, ProblemKind::kTokenCut, [&] {
          return std::string("The value of " + Quoted(key.text) + " is " + Bytes(value.written) +
                             ": the game keeps only its first " + text::GroupDigits(kTokenLimit));
        });
      }
      return std::string(value.text);
    }
    if (value.stop != Token::Stop::kNone) {
      problems_.Add(key.line, ProblemKind::kValueNotOnKeyLine, [&] {
        return std::string(Quoted(key.text) +
                           " has no value on its line: the game stores \"<NULL>\" for it");
      });
    } else if (value.quoted) {
      problems_.Add(value.line, ProblemKind::kEmptyValue, [&] {
        return std::string(Quoted(key.text) +
                           " has the empty value \"\": the game stores \"<NULL>\" instead");
      });
    } else {
      problems_.Add(value.line, ProblemKind::kTokenThrownAway, [&] {
        return std::string("The value of " + Quoted(key.text) + " is " + Bytes(value.written) +
                           " without quotes: the game throws it away and stores \"<NULL>\"");
      });
    }
    return kNull;
  }

  // The entries after the point where the game stops: each "{" the rest of
  // the text holds, read as tokens so that comments and quotes do not count.
  std::size_t CountEntriesLeft() {
    std::size_t count = 0;
    for (;;) {
      const Token token = tokens_.Next(true);
      if (token.stop == Token::Stop::kEndOfText) {
        return count;
      }
      count += token.text == "{" ? 1 : 0;
    }
  }

  Tokenizer tokens_;
  bool listsMaps_;
  GameReading& reading_;
  Problems problems_;
  std::size_t entries_ = 0;
  std::unordered_map<std::string, int> mapLines_;
};

}  // namespace

std::string_view SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

GameReading ReadAsGame(std::string_view bytes) {
  return ReadHeadAsGame(bytes, bytes.size());
}

GameReading ReadHeadAsGame(std::string_view bytes, std::size_t size) {
  GameReading reading;
  reading.size = size;
  const bool tooLarge = size > kLargestFile;
  const std::size_t nul = bytes.find('\0');
  const std::string_view text = bytes.substr(0, nul);

  Reader reader(text, !tooLarge, reading);
  if (tooLarge) {
    reader.problems().Add(1, ProblemKind::kFileTooLarge, [&] {
      return std::string("The file is " + Bytes(size) + ": the game refuses any file over " +
                         Bytes(kLargestFile) + " and lists none of its maps");
    });
  }
  reader.ReadEntries();
  if (nul != std::string_view::npos) {
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    reader.problems().Add(line, ProblemKind::kNulByte, [&] {
      return std::string("A NUL byte (byte " + text::GroupDigits(nul + 1) +
                         " of the file): the game reads nothing after it");
    });
  }
  reader.FinishInto(reading);
  if (bytes.size() < size && nul == std::string_view::npos) {
    // What the cut alone makes of the last line, and of an entry or a
    // quote still open there, is no problem of the file's.
    const int lastLine = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::erase_if(reading.problems, [&](const ReadingProblem& problem) {
      return problem.line >= lastLine || problem.kind == ProblemKind::kEntryNotClosed ||
             problem.kind == ProblemKind::kQuoteNotClosed;
    });
  }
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
