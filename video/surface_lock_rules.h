#pragma once
// Who may take a surface's lock without waiting, and how the holder, its
// mode and the count change. The caller makes each step atomic with respect
// to other lockers (the surface mutex).
#include <cstdint>

#include "plugin/surface.h"

// A free surface; the holder thread in any mode; another thread in the
// holder's mode when that mode shares (0 or 1).
inline bool LockMayEnter(const SurfaceObject& surface, uint32_t thread, int mode) {
  if (surface.lockCount == 0 || surface.lockHolder == thread) return true;
  return mode == surface.lockMode && mode != kLockExclusive;
}

inline void LockEnter(SurfaceObject& surface, uint32_t thread, int mode) {
  if (surface.lockCount == 0) {
    surface.lockHolder = thread;
    surface.lockMode = mode;
  }
  ++surface.lockCount;
}

// True when the surface became free.
inline bool LockLeave(SurfaceObject& surface) {
  if (--surface.lockCount > 0) return false;
  surface.lockCount = 0;
  surface.lockHolder = 0;
  surface.lockMode = 0;
  return true;
}
