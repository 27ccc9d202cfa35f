/* The yardstick of bench/editor_idle.sh: a 640 x 480 SDL window that shows one picture and then
   only waits for the window system, the least an idle program with a window can cost. */
#include <SDL.h>

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("idle probe", 0, 0, 640, 480, 0);
  if (!w) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (s) {
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 0, 64, 0));
    SDL_UpdateWindowSurface(w);
  }
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
