// The guide opens in the desktop's viewer for its file type, through xdg-open.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_platform.h"

namespace platform {

bool SdlPlatform::OpenHelp(const std::string& path) {
  // The path is the program's own; the viewer gets it as one argument of a fixed argument vector,
  // never through a shell.
  std::string local = path;
  std::replace(local.begin(), local.end(), '\\', '/');
  if (local.rfind("./", 0) == 0) local.erase(0, 2);
  char* resolved = ::realpath(local.c_str(), nullptr);
  if (!resolved) return false;
  const std::string file(resolved);
  std::free(resolved);
  struct stat st;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;

  // The viewer runs on its own: a grandchild the program never waits for. A pipe that closes on
  // exec tells whether the opener could be started; the opener (xdg-open) then either hands the
  // file to a viewer and ends well, or says soon that it found none by ending with a failure. One
  // still running after a while has started a viewer in the foreground.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    ::close(report[0]);
    if (::setsid() < 0) {}
    const pid_t viewer = ::fork();
    if (viewer == 0) {
      char program[] = "xdg-open";
      char* argv[] = {program, const_cast<char*>(file.c_str()), nullptr};
      ::execvp(program, argv);
      const int failure = errno;
      if (::write(report[1], &failure, sizeof failure) < 0) {}
      ::_exit(127);
    }
    if (viewer < 0) ::_exit(1);
    constexpr int kChecks = 30;  // 1.5 s
    for (int i = 0; i < kChecks; ++i) {
      int status = 0;
      if (::waitpid(viewer, &status, WNOHANG) == viewer) {
        const int failure = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
        if (failure && ::write(report[1], &failure, sizeof failure) < 0) {}
        ::_exit(failure ? 1 : 0);
      }
      const struct timespec step {0, 50 * 1000 * 1000};
      ::nanosleep(&step, nullptr);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got;
  while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace platform
