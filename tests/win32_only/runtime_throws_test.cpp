// What the Windows programs' own definitions of the runtime's throw
// functions raise when a container or string is misused: the kinds the
// program's handlers tell apart (not enough memory, anything else with its
// message), as the runtime's own definitions would have given them.
//
// A program of its own, without GoogleTest: GoogleTest's code calls more of
// the runtime's throw functions, whose object would then meet ours.

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

struct ThrowCase {
  const char* name;
  void (*misuse)();
  bool outOfMemory;     // caught as std::bad_alloc
  const char* message;  // what() otherwise
};

// Kept out of the compiler's sight, so the misuse happens when the test runs.
volatile std::size_t past = 5;
const char* volatile none = nullptr;

const ThrowCase kCases[] = {
    {"vector grown past its largest size",
     [] {
       std::vector<int> items;
       items.reserve(items.max_size() + past);
     },
     true, nullptr},
    {"string grown past its largest size",
     [] {
       std::string text;
       text.resize(text.max_size() + past);
     },
     true, nullptr},
    {"substring from past the end", [] { (void)std::string("abc").substr(past); }, false,
     "Unexpected error in basic_string::substr"},
    {"vector item past the end", [] { (void)std::vector<int>(2).at(past); }, false,
     "Unexpected error in vector::_M_range_check"},
    {"string made from no characters", [] { (void)std::string(none); }, false,
     "Unexpected error in basic_string"},
};

// What went wrong with the case, or nothing when it went as expected.
std::string Fault(const ThrowCase& c) {
  try {
    c.misuse();
    return "nothing was thrown";
  } catch (const std::bad_alloc&) {
    return c.outOfMemory ? "" : "std::bad_alloc was thrown";
  } catch (const std::exception& error) {
    if (c.outOfMemory) {
      return std::string("not std::bad_alloc but: ") + error.what();
    }
    if (std::strcmp(error.what(), c.message) != 0) {
      return std::string("the message is \"") + error.what() + "\"";
    }
    return "";
  }
}

}  // namespace

int main() {
  int failed = 0;
  for (const ThrowCase& c : kCases) {
    const std::string fault = Fault(c);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s: %s\n", c.name, fault.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
