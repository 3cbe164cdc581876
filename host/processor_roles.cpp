/*
 * Picks processors by counting down from the highest, not below 0, and builds processor masks.
 */
#include "host/processor_roles.h"

int IdealProcessor(int role, int processors) {
  // Role 4 of 8 processors gives 5.
  const int fromTop = role == 4 ? (processors == 2 ? 1 : 3) : role + 1;
  const int ideal = processors - fromTop;
  return ideal < 0 ? 0 : ideal;
}

unsigned ProcessorMask(int processors) {
  return processors >= 32 ? 0xFFFFFFFFu : (1u << processors) - 1;
}
