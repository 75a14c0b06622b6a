#pragma once

// The end of the desktop session, as the session manager puts it to the
// program: the signal of the toolkit and the input driver of the tests both
// hand it to AnswerSessionEnd, so both go the one way.

namespace vcl::qt {

class SessionEnd {
 public:
  // Whether the person may be asked now; asking for leave may wait on the
  // session manager.
  virtual bool MayAsk() = 0;
  // Whether the person may be told of a problem, the leave some session
  // managers give when they allow no ordinary question.
  virtual bool MayAskAboutAProblem() = 0;
  // The asking is over; the session manager goes on.
  virtual void Release() = 0;
  // The session is not to end.
  virtual void Refuse() = 0;

 protected:
  ~SessionEnd() = default;
};

// Asks the application whether the session may end, and refuses the end
// when it may not.
void AnswerSessionEnd(SessionEnd& request);

}  // namespace vcl::qt
