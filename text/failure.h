#pragma once

// What the program could not do, as the message it shows for it (UTF-8):
// the base of every exception our own code throws with a message. It stands
// in for std::runtime_error, whose message is kept in the runtime's older
// string type; that type alone would add some 30 KB to the Windows exe.

#include <exception>
#include <string>
#include <utility>

namespace text {

class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace text
