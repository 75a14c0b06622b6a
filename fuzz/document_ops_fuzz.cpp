// Runs the same random edits on the document the main window holds (its text
// area, through real key events for what the person types) and on the plain
// in-memory document, and requires the same bytes and the same Modified flag
// from both after every step.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "document/arena_document.h"
#include "tests/support/input_driver.h"
#include "tests/support/text_document.h"
#include "text/cp1252.h"
#include "ui/main_window.h"
#include "vcl/forms.h"

namespace {

constexpr int kMaxSteps = 200;

enum class Op { AppendLine, Clear, SetModified, Type, Backspace, kCount };

const char* Name(Op op) {
  switch (op) {
    case Op::AppendLine:
      return "AppendLine";
    case Op::Clear:
      return "Clear";
    case Op::SetModified:
      return "SetModified";
    case Op::Type:
      return "Type";
    case Op::Backspace:
      return "Backspace";
    case Op::kCount:
      break;
  }
  return "?";
}

std::string Printable(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes.substr(0, 400)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      shown.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      shown.append(hex);
    }
  }
  return shown;
}

// Characters the code page lacks; the text area turns each into one '?'.
// (A line or paragraph separator is a line break, not one of them.)
const char16_t* const kOutside[] = {u"\u0100", u"\u4e2d", u"\u2603",     u"\uFFFD",
                                    u"\u0394", u"\u05D0", u"\U0001F600", u"\u3042"};

bool Typable(unsigned char b) {
  // Control characters are not text a key press inserts, and the five bytes
  // the code page leaves undefined stand for control characters too.
  const bool control =
      b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
  return !control;
}

// Types the keys the bytes stand for at the end of the text area, and
// returns the bytes the document must gain from them.
std::string TypeAtEnd(std::string_view keys) {
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::End, {.control = true});
  std::string expected;
  for (const char c : keys) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 8) {
      testing_support::PressKey(*Form1->Memo1, testing_support::Key::Return);
      expected += "\r\n";
    } else if (b < 16) {
      const char16_t* outside = kOutside[b - 8];
      testing_support::Type(*Form1->Memo1, outside);
      expected += '?';
    } else {
      const char typed = Typable(b) ? c : char('a' + b % 26);
      testing_support::Type(
          *Form1->Memo1, std::u16string(1, cp1252::DecodeByte(static_cast<unsigned char>(typed))));
      expected += typed;
    }
  }
  return expected;
}

// Lines are paragraphs in the text area, so a line brings no break of its
// own; nor a NUL, which the text area drops as it enters and which no input
// lets through to an entry.
std::string LineFrom(FuzzedDataProvider& input) {
  std::string line = input.ConsumeRandomLengthString(64);
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\0') {
      c = ' ';
    }
  }
  return line;
}

}  // namespace

// The font library keeps what it learns about fonts on first use of a
// character for the rest of the process, where the leak checker no longer
// sees a pointer to it; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testing_support::PrepareBackend();
  // Never destroyed: at exit the toolkit's own globals go first, and windows
  // torn down after them would crash. vcl::Application keeps it reachable.
  auto* application = new vcl::TApplication;
  application->Initialize();
  application->CreateForm(Form1);
  Form1->Show();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  document::ArenaDocument& window = Form1->Document();
  window.Clear();
  window.SetModified(false);
  auto plain = std::make_unique<testing_support::TextDocument>();

  for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
    const auto op = static_cast<Op>(input.ConsumeIntegralInRange<int>(0, int(Op::kCount) - 1));
    switch (op) {
      case Op::AppendLine: {
        const std::string line = LineFrom(input);
        testing_support::AppendLine(window, line);
        testing_support::AppendLine(*plain, line);
        break;
      }
      case Op::Clear:
        window.Clear();
        plain->Clear();
        break;
      case Op::SetModified: {
        const bool modified = input.ConsumeBool();
        window.SetModified(modified);
        plain->SetModified(modified);
        break;
      }
      case Op::Type: {
        const std::string keys = input.ConsumeRandomLengthString(16);
        if (keys.empty()) {
          break;
        }
        const std::string typed = TypeAtEnd(keys);
        plain = std::make_unique<testing_support::TextDocument>(plain->Text() + typed);
        plain->SetModified(true);
        break;
      }
      case Op::Backspace: {
        std::string text = plain->Text();
        if (text.empty()) {
          break;
        }
        testing_support::PressKey(*Form1->Memo1, testing_support::Key::End, {.control = true});
        testing_support::PressKey(*Form1->Memo1, testing_support::Key::Backspace);
        // A line break is one character in the text area: both bytes go.
        text.resize(text.size() - (text.ends_with("\r\n") ? 2 : 1));
        plain = std::make_unique<testing_support::TextDocument>(text);
        plain->SetModified(true);
        break;
      }
      case Op::kCount:
        break;
    }

    const std::string shown = window.Text();
    const std::string held = plain->Text();
    if (shown != held || window.Modified() != plain->Modified()) {
      std::fprintf(stderr,
                   "documents disagree after step %d (%s)\n"
                   "  window: Modified %d, %zu bytes: %s\n"
                   "  memory: Modified %d, %zu bytes: %s\n",
                   step, Name(op), int(window.Modified()), shown.size(), Printable(shown).c_str(),
                   int(plain->Modified()), held.size(), Printable(held).c_str());
      std::abort();
    }
  }
  return 0;
}
