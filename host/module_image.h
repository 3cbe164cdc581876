#pragma once
// Checks on a loaded module image before its "Main" export is trusted.
#include <cstddef>
#include <cstdint>

// 0 when the image is a 32-bit executable PE image whose export directory
// mentions "Main", else -1. IMAGE_SIZE bounds every read.
int CheckModuleImage(const uint8_t* base, size_t imageSize);
