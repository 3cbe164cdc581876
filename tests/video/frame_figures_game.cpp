// A game module for tools/bench: it times the frame pump and the render
// thread in the real program and writes the figures to "frame_figures.txt"
// beside itself. The time to the first frame counts from the process's start.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugin/host_services.h"
#include "plugin/module_entry.h"
#include "plugin/surface.h"
#include "plugin/video.h"

// The linker places this symbol at the module's load address, so its address serves as the
// module's own handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Only the difference between two results means anything, as the counter's starting point is
// arbitrary.
double Seconds() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return double(count.QuadPart) / double(frequency.QuadPart);
}

// The high half is widened before the shift; shifting the 32-bit value by 32 would be undefined.
uint64_t Ticks(FILETIME time) { return uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

// Both times are system time in units of 100 ns, hence the division by 1e7.
double SecondsSinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  return double(Ticks(now) - Ticks(created)) / 1e7;
}

bool Fill(_ISurface* surfaces, _MEDIARESOURCE* surface, uint32_t pixel) {
  LockInfo* lock = nullptr;
  if (surfaces->Lock(surface, &lock, nullptr, kLockExclusive) != 0) return false;
  for (int32_t y = 0; y < lock->height; ++y) {
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
    // pixels.
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock->pixels) + y * lock->pitch);
    for (int32_t x = 0; x < lock->width; ++x) row[x] = pixel;
  }
  surfaces->Unlock(lock);
  return true;
}

// Stops at the first Update that fails, so a failure is not hidden by later successes.
bool Updates(_IVideoLayer* layers, int count) {
  for (int i = 0; i < count; ++i)
    if (layers->Update(0) != 0) return false;
  return true;
}

// Returns 0, or a number from 1 to 6 for the stage that failed. The figures are written only after
// all stages have passed, so a failed run leaves the file empty.
int Measure(ServiceTable* services, FILE* out) {
  _ISurface* surfaces = services->Surface();
  _IVideoLayer* layers = services->VideoLayer();
  _IVideoRenderer* renderer = services->VideoRenderer();
  if (services->Window()->Show(800, 600) != 0 || layers->Open(0xB0000001u) != 0) return 1;

  // The second Update waits for the first frame's present.
  _MEDIARESOURCE* backdrop = nullptr;
  if (surfaces->CreateSurface(&backdrop, 800, 600, kSurfaceArgb) != 0 || !Fill(surfaces, backdrop, 0xFF203040u) ||
      layers->CreateLayer(1, backdrop, nullptr) != 0 || !Updates(layers, 2))
    return 2;
  const double firstFrame = SecondsSinceProcessStart();

  uint32_t start = 0, end = 0;
  services->Timer()->GetClock(&start);
  if (!Updates(layers, 600)) return 3;
  services->Timer()->GetClock(&end);

  // Twenty full-screen half-transparent layers; moving one each frame makes
  // every frame due, so Update follows the render thread's own rate.
  for (int i = 0; i < 20; ++i) {
    _MEDIARESOURCE* surface = nullptr;
    // The colour cannot carry into the alpha byte: the largest, 19 * 0x0B0705, is 0xD1855F, so
    // each layer keeps alpha 0x80.
    if (surfaces->CreateSurface(&surface, 800, 600, kSurfaceArgb) != 0 ||
        !Fill(surfaces, surface, 0x80000000u | uint32_t(i * 0x0B0705)) ||
        layers->CreateLayer(10 + i, surface, nullptr) != 0 || renderer->SetBlendMode(10 + i, 1) != 0)
      return 4;
  }
  // Ten frames pass before the stopwatch starts, which keeps the creation of the layers out of the
  // measured rate.
  if (!Updates(layers, 10)) return 5;
  const int frames = 300;
  const double before = Seconds();
  // Layer 10 alternates between x 0 and x 1, so its position differs from the previous frame's.
  for (int i = 0; i < frames; ++i)
    if (renderer->SetPosition(10, float(i & 1), 0, 0) != 0 || layers->Update(0) != 0) return 6;
  const double drawn = double(frames) / (Seconds() - before);

  std::fprintf(out, "start to first frame: %.3f s\n", firstFrame);
  // 600 frames at 60 a second should take 10000 ms. The unsigned difference stays right if the
  // clock wraps between the two readings.
  std::fprintf(out, "600 Updates: %u ms of game clock against 10000 (%.4fx)\n", end - start,
               double(end - start) / 10000.0);
  std::fprintf(out, "20 alpha layers at 800x600: %.1f frames a second (%.2fx of 60)\n", drawn, drawn / 60.0);
  return 0;
}

}  // namespace

// Results 100 and 101 mean the output file could not be named or opened; other values come from
// Measure.
extern "C" __declspec(dllexport) int Main() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
  char* slash = std::strrchr(path, '\\');
  if (!length || !slash) return 100;
  std::strcpy(slash + 1, "frame_figures.txt");
  FILE* out = std::fopen(path, "w");
  if (!out) return 101;
  const int result = Measure(Host().services, out);
  std::fclose(out);
  return result;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
