// Preloaded into the editor by editor_startup.sh: notes the moment of every frame the editor hands
// to the display (renderer presents and window-surface updates), in milliseconds since the time
// the script put in PROBE_T0 (nanoseconds of the real-time clock), one line each in PROBE_LOG.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void note(void) {
  static int fd = -2;
  static long long t0;
  if (fd == -2) {
    const char* path = getenv("PROBE_LOG");
    const char* start = getenv("PROBE_T0");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    t0 = start ? atoll(start) : 0;
  }
  if (fd < 0) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec - t0;
  char line[32];
  const int n = snprintf(line, sizeof line, "%.2f\n", ns / 1e6);
  if (write(fd, line, (size_t)n) < 0) {}
}

#define FORWARD(ret, name, params, args)                      \
  ret name params {                                           \
    static ret(*real) params;                                 \
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);      \
    ret result = real args;                                   \
    note();                                                   \
    return result;                                            \
  }

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Rect SDL_Rect;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  note();
}
FORWARD(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))
FORWARD(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int n),
        (window, rects, n))
