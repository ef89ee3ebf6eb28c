// shotdiff: compares two screenshots pixel by pixel.
//
//   lanebeat_shotdiff A.png B.png [--tolerance T] [--max-over F] [--diff OUT.png]
//
// A pixel differs when any of its channels differs by more than T (0-255, default 8). Prints the largest
// channel difference, the mean difference, and how many pixels differ; exits 0 when at most a fraction F of the
// pixels (default 0.001) differ, 1 when more do or the sizes differ, 2 when a file cannot be read. --diff writes
// a picture of where they differ: differing pixels red, scaled by how much, over a dimmed copy of A.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SDL_Surface* Load(const char* path) {
  SDL_Surface* raw = IMG_Load(path);
  if (!raw) {
    std::fprintf(stderr, "shotdiff: cannot read %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return s;
}

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s A.png B.png [--tolerance T] [--max-over F] [--diff OUT.png]\n", argv[0]);
    return 2;
  }
  int tolerance = 8;
  double maxOver = 0.001;
  std::string diffPath;
  for (int i = 3; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--tolerance") tolerance = std::atoi(argv[i + 1]);
    else if (a == "--max-over") maxOver = std::atof(argv[i + 1]);
    else if (a == "--diff") diffPath = argv[i + 1];
    else {
      std::fprintf(stderr, "shotdiff: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  SDL_Surface* a = Load(argv[1]);
  SDL_Surface* b = Load(argv[2]);
  if (!a || !b) return 2;
  if (a->w != b->w || a->h != b->h) {
    std::printf("%s: %dx%d against %dx%d\n", argv[2], a->w, a->h, b->w, b->h);
    return 1;
  }
  SDL_Surface* diff = diffPath.empty() ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ARGB8888);
  long over = 0;
  int largest = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      Uint32 p = Pixel(a, x, y), q = Pixel(b, x, y);
      int d = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int c = std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
        d = std::max(d, c);
        sum += c;
      }
      largest = std::max(largest, d);
      if (d > tolerance) ++over;
      if (diff) {
        Uint32 dim = ((p >> 2) & 0x3f3f3f);
        Uint32 out = d > tolerance ? (0xff000000u | Uint32(std::min(255, 96 + d * 2)) << 16) : (0xff000000u | dim);
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) + y * diff->pitch)[x] = out;
      }
    }
  }
  const double pixels = double(a->w) * a->h;
  const double fraction = double(over) / pixels;
  std::printf("%s: largest %d, mean %.3f, %ld pixels over %d (%.4f%%)\n", argv[2], largest, sum / (pixels * 4), over,
              tolerance, fraction * 100);
  if (diff) {
    if (IMG_SavePNG(diff, diffPath.c_str()) != 0) std::fprintf(stderr, "shotdiff: cannot write %s\n", diffPath.c_str());
    SDL_FreeSurface(diff);
  }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return fraction <= maxOver ? 0 : 1;
}
