// Starts a program and measures, from the X server's own events, how long
// it takes until its window is mapped and viewable, until the program first
// draws into it and until it has drawn the last time of its start; then
// closes the window the way a window manager does (WM_DELETE_WINDOW) and
// reports the program's peak resident memory and exit status.
//
//   startup_probe [--title TITLE] [--timeout SECONDS] [--settle MILLISECONDS]
//                 [--then COMMAND] PROGRAM [ARGUMENT...]
//
// Prints one line:
//
//   <ms to map> <ms to first paint> <ms to last paint> <damage events> <peak KiB> <exit status>
//
// all times from just before the program is started. The window is the
// first top-level window that becomes viewable with the title TITLE (any
// title if none is given) and, where it says whose it is (_NET_WM_PID),
// belongs to the started process. Its paints are what the X DAMAGE
// extension reports of it, one event for each rectangle that a drawing
// request changed; the start is over once the window has been drawn and no
// more has been drawn for --settle milliseconds (default 300), and its last
// paint is the last one before that quiet. --then runs COMMAND with the
// program's process id as its one argument once the window has settled, and
// waits for it before closing the window (to have a profiler dump its
// counts, say). Every wait is bounded by --timeout (default 20 s); running
// out of it, or a program that ends before its window shows, is an error
// that says which, with exit status 1.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The started program while it runs: a failed measurement does not leave it
// behind.
pid_t runningChild = 0;

[[noreturn]] void Fail(const std::string& message) {
  if (runningChild > 0) {
    kill(runningChild, SIGKILL);
    waitpid(runningChild, nullptr, 0);
  }
  std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
  std::exit(1);
}

struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) {
      Fail("cannot connect to the X display (is DISPLAY set?)");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The started program must not inherit the connection.
    const int fd = xcb_get_file_descriptor(connection_);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    netWmName_ = Atom("_NET_WM_NAME");
    netWmPid_ = Atom("_NET_WM_PID");
    utf8String_ = Atom("UTF8_STRING");
    wmProtocols_ = Atom("WM_PROTOCOLS");
    wmDeleteWindow_ = Atom("WM_DELETE_WINDOW");
    InitialiseDamage();
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display() { xcb_disconnect(connection_); }

  // Top-level windows are created as children of the root: hear of each.
  void WatchTopLevelWindows() {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    CheckRequest(xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask),
                 "cannot watch the root window");
  }

  // Hears of the window's own map, wherever the window manager puts it.
  void Watch(xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The window may already be gone: that is no error.
    xcb_discard_reply(connection_, xcb_change_window_attributes_checked(connection_, window,
                                                                        XCB_CW_EVENT_MASK, &mask)
                                       .sequence);
  }

  // Reports every rectangle drawn into the window from now on, as it is
  // drawn.
  void WatchDrawing(xcb_window_t window) {
    const xcb_damage_damage_t damage = xcb_generate_id(connection_);
    // The window may already be gone: that is no error.
    xcb_discard_reply(connection_, xcb_damage_create_checked(connection_, damage, window,
                                                             XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES)
                                       .sequence);
  }

  // The window drawn into, if `event` reports a drawing.
  [[nodiscard]] std::optional<xcb_window_t> Drawn(const xcb_generic_event_t& event) const {
    if ((event.response_type & 0x7f) != damageNotify_) {
      return std::nullopt;
    }
    return reinterpret_cast<const xcb_damage_notify_event_t&>(event).drawable;
  }

  [[nodiscard]] bool Viewable(xcb_window_t window) const {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  [[nodiscard]] std::string Title(xcb_window_t window) const {
    if (auto title = Property(window, netWmName_, utf8String_)) {
      return *title;
    }
    return Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).value_or(std::string());
  }

  [[nodiscard]] std::optional<pid_t> Owner(xcb_window_t window) const {
    const auto value = Property(window, netWmPid_, XCB_ATOM_CARDINAL);
    if (!value || value->size() != sizeof(std::uint32_t)) {
      return std::nullopt;
    }
    std::uint32_t pid = 0;
    std::memcpy(&pid, value->data(), sizeof pid);
    return static_cast<pid_t>(pid);
  }

  [[nodiscard]] bool TakesDeleteWindow(xcb_window_t window) const {
    const auto value = Property(window, wmProtocols_, XCB_ATOM_ATOM);
    if (!value) {
      return false;
    }
    for (std::size_t at = 0; at + sizeof(xcb_atom_t) <= value->size(); at += sizeof(xcb_atom_t)) {
      xcb_atom_t atom = 0;
      std::memcpy(&atom, value->data() + at, sizeof atom);
      if (atom == wmDeleteWindow_) {
        return true;
      }
    }
    return false;
  }

  // What a window manager sends when the user closes the window.
  void AskToClose(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wmProtocols_;
    message.data.data32[0] = wmDeleteWindow_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    CheckRequest(xcb_send_event_checked(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                        reinterpret_cast<const char*>(&message)),
                 "cannot ask the window to close");
  }

  [[nodiscard]] int FileDescriptor() const { return xcb_get_file_descriptor(connection_); }

  // The next event already received, if any; fails if the connection broke.
  Reply<xcb_generic_event_t> NextEvent() {
    Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection_));
    if (event == nullptr && xcb_connection_has_error(connection_) != 0) {
      Fail("lost the connection to the X display");
    }
    return event;
  }

 private:
  [[nodiscard]] xcb_atom_t Atom(const char* name) const {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (reply == nullptr) {
      Fail(std::string("cannot look up the atom ") + name);
    }
    return reply->atom;
  }

  [[nodiscard]] std::optional<std::string> Property(xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type) const {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096), nullptr));
    if (reply == nullptr || reply->type != type) {
      return std::nullopt;
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }

  void InitialiseDamage() {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_damage_id);
    if (extension == nullptr || extension->present == 0) {
      Fail("the X server has no DAMAGE extension");
    }
    damageNotify_ = extension->first_event + XCB_DAMAGE_NOTIFY;
    // The extension takes requests only once its version has been asked.
    const Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection_,
        xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    if (version == nullptr) {
      Fail("the X server's DAMAGE extension did not say its version");
    }
  }

  void CheckRequest(xcb_void_cookie_t cookie, const char* what) {
    const Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
    if (error != nullptr) {
      Fail(std::string(what) + " (X error " + std::to_string(error->error_code) + ")");
    }
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = 0, netWmPid_ = 0, utf8String_ = 0, wmProtocols_ = 0, wmDeleteWindow_ = 0;
  std::uint8_t damageNotify_ = 0;
};

struct Options {
  std::optional<std::string> title;
  std::chrono::milliseconds timeout{20'000};
  std::chrono::milliseconds settle{300};
  std::optional<std::string> then;
  char** command = nullptr;
};

long NumberArgument(const char* option, const char* text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 86'400'000) {
    Fail(std::string(option) + " wants a whole number, not '" + text + "'");
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  int at = 1;
  for (; at < argc && argv[at][0] == '-'; ++at) {
    const std::string_view option = argv[at];
    if (option == "--") {
      ++at;
      break;
    }
    if (at + 1 >= argc) {
      Fail(std::string(option) + " wants a value");
    }
    if (option == "--title") {
      options.title = argv[++at];
    } else if (option == "--timeout") {
      options.timeout = std::chrono::seconds(NumberArgument(argv[at], argv[at + 1]));
      ++at;
    } else if (option == "--settle") {
      options.settle = std::chrono::milliseconds(NumberArgument(argv[at], argv[at + 1]));
      ++at;
    } else if (option == "--then") {
      options.then = argv[++at];
    } else {
      Fail("unknown option " + std::string(option));
    }
  }
  if (at >= argc) {
    Fail(
        "usage: startup_probe [--title TITLE] [--timeout SECONDS] [--settle MILLISECONDS] "
        "[--then COMMAND] PROGRAM [ARGUMENT...]");
  }
  options.command = argv + at;
  return options;
}

struct Ended {
  int status = 0;
  long peakKib = 0;
};

// The child's end, if it has ended.
std::optional<Ended> Reap(pid_t child) {
  int status = 0;
  rusage usage{};
  const pid_t reaped = wait4(child, &status, WNOHANG, &usage);
  if (reaped != child) {
    return std::nullopt;
  }
  runningChild = 0;
  // ru_maxrss is in KiB on Linux.
  return Ended{status, usage.ru_maxrss};
}

std::string Describe(int status) {
  if (WIFEXITED(status)) {
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return std::string("signal ") + strsignal(WTERMSIG(status));
  }
  return "status " + std::to_string(status);
}

// Runs `command` with `child`'s process id as its argument and waits for
// it, at most `timeout`.
void RunWith(const std::string& command, pid_t child, std::chrono::milliseconds timeout) {
  std::string pid = std::to_string(child);
  const pid_t helper = fork();
  if (helper < 0) {
    Fail(std::string("cannot start a process: ") + std::strerror(errno));
  }
  if (helper == 0) {
    std::string name = command;
    char* arguments[] = {name.data(), pid.data(), nullptr};
    execvp(arguments[0], arguments);
    std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", arguments[0], std::strerror(errno));
    _exit(127);
  }
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(helper, &status, WNOHANG) == helper) {
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail(command + " ended with " + Describe(status));
      }
      return;
    }
    if (Clock::now() >= deadline) {
      kill(helper, SIGKILL);
      waitpid(helper, nullptr, 0);
      Fail(command + " did not end within " + std::to_string(timeout.count() / 1000) + " s");
    }
    usleep(5000);
  }
}

// Waits for X events until `deadline`, at most a few milliseconds at a time
// so that the child's end is seen soon too.
void AwaitEvents(const Display& display, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd descriptor{display.FileDescriptor(), POLLIN, 0};
  const auto wait = std::clamp<long long>(left.count(), 0, 5);
  poll(&descriptor, 1, static_cast<int>(wait));
}

// What the X server has told of the top-level windows so far.
struct Sightings {
  std::vector<xcb_window_t> candidates;
  // For each window, when each rectangle drawn into it was reported.
  std::unordered_map<xcb_window_t, std::vector<Clock::time_point>> drawn;
  // A window was created, mapped, reparented or given a property since the
  // windows were last looked at.
  bool changed = false;
};

// Takes every event received so far and returns when they arrived: the
// moment before the round trips that look at the windows.
Clock::time_point Take(Display& display, Sightings& sightings) {
  const Clock::time_point seen = Clock::now();
  while (auto event = display.NextEvent()) {
    if (const auto window = display.Drawn(*event)) {
      sightings.drawn[*window].push_back(seen);
      continue;
    }
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
        display.Watch(created->window);
        display.WatchDrawing(created->window);
        sightings.candidates.push_back(created->window);
        sightings.changed = true;
        break;
      }
      case XCB_MAP_NOTIFY:
      case XCB_REPARENT_NOTIFY:
      case XCB_PROPERTY_NOTIFY:
        sightings.changed = true;
        break;
      default:
        break;
    }
  }
  return seen;
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  Display display;
  display.WatchTopLevelWindows();

  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    Fail(std::string("cannot start a process: ") + std::strerror(errno));
  }
  if (child == 0) {
    execvp(options.command[0], options.command);
    std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", options.command[0],
                 std::strerror(errno));
    _exit(127);
  }
  runningChild = child;
  const std::string program = options.command[0];

  Sightings sightings;
  const auto isTheWindow = [&](xcb_window_t window) {
    if (!display.Viewable(window)) {
      return false;
    }
    if (options.title && display.Title(window) != *options.title) {
      return false;
    }
    // A window that says whose it is must be the child's; one that does not
    // counts only when its title picked it out.
    const auto owner = display.Owner(window);
    return owner ? *owner == child : options.title.has_value();
  };

  // (1) Until the window is mapped.
  std::optional<xcb_window_t> mapped;
  Clock::time_point mappedAt;
  const Clock::time_point mapDeadline = started + options.timeout;
  while (!mapped) {
    const Clock::time_point seen = Take(display, sightings);
    if (sightings.changed) {
      sightings.changed = false;
      for (const xcb_window_t window : sightings.candidates) {
        if (isTheWindow(window)) {
          mapped = window;
          mappedAt = seen;
          break;
        }
      }
      if (mapped) {
        break;
      }
    }
    if (const auto ended = Reap(child)) {
      Fail(program + " ended (" + Describe(ended->status) + ") before its window was mapped");
    }
    if (Clock::now() >= mapDeadline) {
      Fail(program + ": no window" + (options.title ? " titled '" + *options.title + "'" : "") +
           " was mapped within " + std::to_string(options.timeout.count() / 1000) + " s");
    }
    AwaitEvents(display, mapDeadline);
  }

  // (2) Until the window has been drawn and then left as it is for the
  // settling time.
  const std::vector<Clock::time_point>& paints = sightings.drawn[*mapped];
  const Clock::time_point drawDeadline = mappedAt + options.timeout;
  for (;;) {
    Take(display, sightings);
    if (!paints.empty() && Clock::now() - std::max(mappedAt, paints.back()) >= options.settle) {
      break;
    }
    if (const auto ended = Reap(child)) {
      Fail(program + " ended (" + Describe(ended->status) + ") while its window was showing");
    }
    if (Clock::now() >= drawDeadline) {
      Fail(program +
           (paints.empty() ? " did not draw its window" : " did not stop drawing its window") +
           " within " + std::to_string(options.timeout.count() / 1000) + " s of mapping it");
    }
    AwaitEvents(display, drawDeadline);
  }
  const double mappedMs = MillisecondsBetween(started, mappedAt);
  const double firstPaintMs = MillisecondsBetween(started, paints.front());
  const double lastPaintMs = MillisecondsBetween(started, paints.back());
  const std::size_t damageEvents = paints.size();

  // (3) Whatever COMMAND is to do, then the close a user asks for.
  if (options.then) {
    RunWith(*options.then, child, options.timeout);
    if (const auto ended = Reap(child)) {
      Fail(program + " ended (" + Describe(ended->status) + ") while " + *options.then + " ran");
    }
  }
  if (!display.TakesDeleteWindow(*mapped)) {
    Fail(program + "'s window cannot be asked to close (no WM_DELETE_WINDOW)");
  }
  display.AskToClose(*mapped);

  // (4) Until the program has ended.
  const Clock::time_point endDeadline = Clock::now() + options.timeout;
  for (;;) {
    if (const auto ended = Reap(child)) {
      std::printf(
          "%.2f %.2f %.2f %zu %ld %d\n", mappedMs, firstPaintMs, lastPaintMs, damageEvents,
          ended->peakKib,
          WIFEXITED(ended->status) ? WEXITSTATUS(ended->status) : 128 + WTERMSIG(ended->status));
      return 0;
    }
    if (Clock::now() >= endDeadline) {
      Fail(program + " did not end within " + std::to_string(options.timeout.count() / 1000) +
           " s of its window being closed");
    }
    while (display.NextEvent()) {
    }
    AwaitEvents(display, endDeadline);
  }
}
