/*
 * Keeps the one recorder pointer that spy slots fetch per call; null until set, and a later set
 * replaces it.
 */
#include "tests/host/spy_interfaces.h"

namespace {
SpyRecorder current = nullptr;
}

void SetSpyRecorder(SpyRecorder recorder) { current = recorder; }
SpyRecorder CurrentSpyRecorder() { return current; }
