#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>
#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

namespace platform {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<bool> gBoxUp{false};
pid_t gBoxParent = 0;

// SDL draws the box in a child process of its own, which would outlive the program: a child
// forked while a box is up ends with its parent.
extern "C" void BoxChildEndsWithParent() {
  if (!gBoxUp.load()) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != gBoxParent) ::_exit(1);
}

// The ending signals back to their default action while the box is up (the program's own handlers
// only take note of them for the message loop, which does not run under a box), and back after.
class EndingSignalsEnd {
 public:
  EndingSignalsEnd() {
    struct sigaction end {};
    end.sa_handler = SIG_DFL;
    sigemptyset(&end.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &end, &kept_[i]);
  }
  ~EndingSignalsEnd() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &kept_[i], nullptr);
  }

 private:
  struct sigaction kept_[std::size(kEndingSignals)] {};
};

// The box takes its locale from the environment; where that locale does not speak UTF-8 it draws
// the texts byte by byte. For as long as the box is up the environment names a UTF-8 locale.
class Utf8Environment {
 public:
  Utf8Environment() {
    if (SpeaksUtf8()) return;
    for (int i = 0; i < 2; ++i)
      if (const char* now = std::getenv(kNames[i])) kept_[i] = now;
    changed_ = true;
    ::setenv("LC_ALL", "C.UTF-8", 1);
  }
  ~Utf8Environment() {
    if (!changed_) return;
    for (int i = 0; i < 2; ++i) {
      if (kept_[i]) ::setenv(kNames[i], kept_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }

 private:
  static bool SpeaksUtf8() {
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!locale) return false;
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    ::freelocale(locale);
    return utf8;
  }
  static constexpr const char* kNames[2] = {"LC_ALL", "LC_CTYPE"};
  bool changed_ = false;
  std::optional<std::string> kept_[2];
};

}  // namespace

bool ShowNativeMessageBox(bool error, const std::string& captionUtf8, const std::string& textUtf8) {
  static const bool registered = ::pthread_atfork(nullptr, nullptr, BoxChildEndsWithParent) == 0;
  (void)registered;
  EndingSignalsEnd endingSignals;
  Utf8Environment utf8;
  gBoxParent = ::getpid();
  gBoxUp = true;
  // No parent window: the box is centred on the screen.
  const int shown = SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                             captionUtf8.c_str(), textUtf8.c_str(), nullptr);
  gBoxUp = false;
  return shown == 0;
}

}  // namespace platform
