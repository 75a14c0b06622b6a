// The standard library's containers and strings report a misuse through a
// handful of functions of its runtime. Their own definitions sit in one
// object together with the rest of the family, and that object builds each
// exception's message in the runtime's older string type: some 30 KB of the
// Windows exe for errors a person should never see. The program defines the
// ones its code reaches instead, so that object is never linked. Should a
// change reach another of them, the link fails on a name defined twice;
// define that one here too.

#include <cstdarg>
#include <cstring>
#include <new>

#include "text/failure.h"

namespace {

// The library's message begins with where the fault was ("vector::reserve: ...");
// that part is kept, the rest is a format for numbers.
[[noreturn]] void Unexpected(const char* message) {
  const char* end = std::strstr(message, ": ");
  const std::size_t length = end != nullptr ? std::size_t(end - message) : std::strlen(message);
  throw text::Failure("Unexpected error in " + std::string(message, length));
}

}  // namespace

namespace std {

void __throw_bad_alloc() {
  throw std::bad_alloc();
}

void __throw_bad_array_new_length() {
  throw std::bad_array_new_length();
}

// Asked to grow past what it can ever hold: for a person, as for the
// program's handlers, there was not memory enough.
void __throw_length_error(const char*) {
  throw std::bad_alloc();
}

void __throw_logic_error(const char* message) {
  Unexpected(message);
}

// Where the fault was begins the format, or is its first argument ("%s: ...").
void __throw_out_of_range_fmt(const char* format, ...) {
  if (std::strncmp(format, "%s", 2) == 0) {
    std::va_list arguments;
    va_start(arguments, format);
    const char* where = va_arg(arguments, const char*);
    va_end(arguments);
    Unexpected(where);
  }
  Unexpected(format);
}

}  // namespace std
