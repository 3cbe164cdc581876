/*
 * Keeps the one shared service record, created with null pointers on first use, and wraps its
 * timer.
 */
#include "game/system/framework_host.h"

FrameworkHost& Framework() {
  static FrameworkHost host;
  return host;
}

uint32_t GameClockNow() {
  uint32_t now = 0;
  Framework().timer->GetClock(&now);
  return now;
}

uint32_t GameRandom() {
  uint32_t value = 0;
  if (Framework().timer) Framework().timer->GetRandom(&value);
  return value;
}
