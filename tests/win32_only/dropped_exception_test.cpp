// A failure of the backend's own code inside a window procedure is dropped,
// as nothing may cross back into the system, but it leaves a trace in the
// debugger's output. The trace is read here as a debugger reads it: from
// the exception the system raises for every debug string.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "vcl/win32/win32.h"

namespace {

std::string g_debugOutput;

LONG CALLBACK ReadDebugString(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2) {
    const auto* text = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
    g_debugOutput.append(text, strnlen(text, std::size_t(record.ExceptionInformation[0])));
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

TEST(DroppedException, LeavesItsMessageInTheDebuggerOutputAndGivesTheDefaultAnswer) {
  g_debugOutput.clear();
  void* const watch = AddVectoredExceptionHandler(1, ReadDebugString);
  const LRESULT answer =
      vcl::win32::Guarded([]() -> LRESULT { throw std::runtime_error("the list lost its items"); },
                          [] { return LRESULT(7); });
  RemoveVectoredExceptionHandler(watch);
  EXPECT_EQ(answer, 7);
  EXPECT_NE(g_debugOutput.find("the list lost its items"), std::string::npos) << g_debugOutput;
}

}  // namespace
