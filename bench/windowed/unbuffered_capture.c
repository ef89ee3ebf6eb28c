// Preloaded into the game by run.sh: the capture file SDL's `disk` driver writes (SDL_DISKAUDIOFILE) is made
// unbuffered, so that it grows when each buffer is handed over. Buffered, the stdio file holds every other
// 512-frame buffer until the next one arrives, and the capture would time the sound one buffer late.
// Build: gcc -O2 -shared -fPIC bench/windowed/unbuffered_capture.c -o unbuffered_capture.so -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static FILE* Unbuffer(FILE* f, const char* path) {
  const char* capture = getenv("SDL_DISKAUDIOFILE");
  if (f && capture && path && strcmp(path, capture) == 0) setvbuf(f, NULL, _IONBF, 0);
  return f;
}
FILE* fopen(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (!real) real = (FILE* (*)(const char*, const char*))dlsym(RTLD_NEXT, "fopen");
  return Unbuffer(real(path, mode), path);
}
FILE* fopen64(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (!real) real = (FILE* (*)(const char*, const char*))dlsym(RTLD_NEXT, "fopen64");
  return Unbuffer(real(path, mode), path);
}
