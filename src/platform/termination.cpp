/*
 * Reduces three termination signals to one pending number that ordinary code polls; a later signal
 * replaces one not yet taken.
 */
#include "platform/termination.h"

#include <signal.h>

#include <initializer_list>

namespace termination {

namespace {

volatile sig_atomic_t gPending = 0;

extern "C" void OnSignal(int signal) { gPending = signal; }

}  // namespace

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets interrupted calls such as a blocking read resume instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &action, nullptr);
}

int TakePending() {
  const int s = gPending;
  if (s) gPending = 0;
  return s;
}

int Pending() { return gPending; }

void Note(int signal) { gPending = signal; }

}  // namespace termination
