// Starts a program and reports how long it took until its main window was
// mapped on the X display, then closes that window the way a window manager
// would and reports the program's peak resident memory.
//
//   map_watch [--settle-ms N] [--unmanaged] -- program [arguments...]
//
// --unmanaged is for programs that place and frame their windows themselves
// with no window manager, as Wine does when told to: their top-levels are
// override-redirect windows, which otherwise are only menus and tooltips.
//
// Prints one line: "map_ms=<ms> map_cpu_ms=<ms> maxrss_kb=<kB> exit=<status>",
// map_cpu_ms being the CPU time the program had used when its window was
// mapped (read just after, so a little of what follows the map). The map is
// seen as an event, never by asking the server about the window over and over:
// the root window's SubstructureNotify reports every top-level mapped on it,
// which holds when no window manager reparents the window.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "map_watch: %s\n", message);
  std::exit(2);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  if (reply == nullptr) {
    Fail("the X server did not answer");
  }
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The process id a client put on its window, or -1.
long WindowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
      nullptr);
  long pid = -1;
  if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
    pid = long(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
  }
  std::free(reply);
  return pid;
}

// Whether a window is larger than the 1 x 1 helper windows some toolkits map.
bool IsMainSized(xcb_connection_t* connection, xcb_window_t window) {
  xcb_get_geometry_reply_t* reply =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  const bool large = reply != nullptr && reply->width > 1 && reply->height > 1;
  std::free(reply);
  return large;
}

// CPU time the process has used so far, all its threads together, in
// milliseconds; -1 when the system does not say. Unlike the wall clock it
// hardly moves with other work on the machine.
double CpuMs(pid_t pid) {
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double nanoseconds = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    double onCpu = 0;
    if (in >> onCpu) {
      nanoseconds += onCpu;
      any = true;
    }
  }
  return any ? nanoseconds / 1e6 : -1;
}

// Whether the child has ended, leaving it to be reaped by wait4 later.
bool Ended(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// Waits until the X connection has something to read or the child has ended;
// returns false for the latter. Without a pidfd the child is looked at once
// a second, which only matters for a program that never maps.
bool WaitForX(int xFd, int childFd, pid_t child) {
  pollfd fds[2] = {{xFd, POLLIN, 0}, {childFd, POLLIN, 0}};
  const int count = ::poll(fds, childFd >= 0 ? 2 : 1, childFd >= 0 ? -1 : 1000);
  if (count < 0) {
    Fail("poll failed");
  }
  if (childFd >= 0) {
    return !(fds[1].revents & POLLIN);
  }
  return count > 0 || !Ended(child);
}

// Waits up to timeoutMs for the child to end; returns whether it has.
bool WaitForEnd(int childFd, pid_t child, int timeoutMs) {
  if (childFd >= 0) {
    pollfd wait{childFd, POLLIN, 0};
    return ::poll(&wait, 1, timeoutMs) > 0;
  }
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (Ended(child)) {
      return true;
    }
    ::usleep(10000);
  }
  return Ended(child);
}

}  // namespace

int main(int argc, char** argv) {
  int settleMs = 500;
  bool unmanaged = false;
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--unmanaged") == 0) {
      unmanaged = true;
    } else if (std::strcmp(argv[first], "--settle-ms") == 0 && first + 1 < argc) {
      settleMs = std::atoi(argv[++first]);
    } else if (std::strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) {
    Fail("usage: map_watch [--settle-ms N] [--unmanaged] -- program [arguments...]");
  }

  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    Fail("cannot open the X display named by DISPLAY");
  }
  const int xFd = xcb_get_file_descriptor(connection);
  ::fcntl(xFd, F_SETFD, FD_CLOEXEC);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
  if (error != nullptr) {
    Fail("cannot watch the root window");
  }
  const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
  const xcb_atom_t protocolsAtom = Atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t deleteAtom = Atom(connection, "WM_DELETE_WINDOW");

  const double start = NowMs();
  const pid_t child = ::fork();
  if (child < 0) {
    Fail("fork failed");
  }
  if (child == 0) {
    ::execvp(argv[first], argv + first);
    std::perror(argv[first]);
    std::_Exit(127);
  }
  // The child's end is seen on the same poll as the X events, so a program
  // that dies before mapping does not leave us waiting.
  const int childFd = int(::syscall(SYS_pidfd_open, child, 0));

  double mappedAt = -1;
  double cpuAtMap = -1;
  xcb_window_t window = XCB_NONE;
  bool alive = true;
  while (alive && window == XCB_NONE) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) {
      if (xcb_connection_has_error(connection)) {
        Fail("the X connection broke");
      }
      alive = WaitForX(xFd, childFd, child);
      continue;
    }
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const double at = NowMs();
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      // Another top-level the toolkit maps at start-up, or a stray client
      // on the same display, is not the one: only the child's main window
      // counts.
      if ((unmanaged || !map->override_redirect) && IsMainSized(connection, map->window) &&
          WindowPid(connection, map->window, pidAtom) == child) {
        window = map->window;
        mappedAt = at;
        cpuAtMap = CpuMs(child);
      }
    }
    std::free(event);
  }

  if (window != XCB_NONE) {
    // Lets the first paint finish so the memory figure covers it, then asks
    // the window to close as a window manager's close button does.
    WaitForEnd(childFd, child, settleMs);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocolsAtom;
    message.data.data32[0] = deleteAtom;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
  }

  // A program that does not close within ten seconds is stopped; its figure
  // still counts, and the status says what happened.
  if (!WaitForEnd(childFd, child, 10000)) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) < 0) {
    Fail("wait4 failed");
  }
  xcb_disconnect(connection);

  std::printf("map_ms=%.3f map_cpu_ms=%.3f maxrss_kb=%ld exit=%s%d\n",
              window != XCB_NONE ? mappedAt - start : -1.0, cpuAtMap, usage.ru_maxrss,
              WIFSIGNALED(status) ? "signal" : "",
              WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
  return window != XCB_NONE && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
