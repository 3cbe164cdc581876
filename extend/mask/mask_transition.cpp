/*
 * Stateless helpers that name the pattern file, count the steps due and advance the alpha values.
 */
#include "extend/mask/mask_transition.h"

#include <algorithm>
#include <cstring>

std::string MaskPatternName(const char* name) {
  const size_t length = std::strlen(name);
  // The search skips the first character, so ".rule" still gains the extension.
  const bool hasExtension = length > 1 && std::memchr(name + 1, '.', length - 1) != nullptr;
  std::string result(name, length);
  if (!hasExtension) {
    result += ".acd";
  }
  return result.size() < 256 ? result : std::string();
}

uint32_t MaskStepsDue(uint32_t now, uint32_t lastStep) {
  return now < lastStep + kMaskStepMs ? 0 : (now - lastStep) / kMaskStepMs;
}

bool StepMaskValues(const uint8_t* pattern, uint8_t* values, size_t count, int32_t threshold,
                    int32_t speed, int32_t target) {
  size_t finished = 0;
  for (size_t i = 0; i < count; ++i) {
    const int32_t key = pattern[i] ^ target;
    if (key >= threshold) {
      continue;
    }
    if (values[i] == target) {
      ++finished;
      continue;
    }
    // Appearing with pattern 250 gives key 5; at threshold 16 and speed 16 the value moves min(11,
    // 32) = 11, and later steps reach the limit of 32.
    int32_t move = std::min(threshold - key, 2 * speed);
    if (target == 0) {
      move = -move;
    }
    const int32_t sum = values[i] + move;
    // Overshoot lands on the target: 230 + 32 = 262 becomes 255.
    values[i] = uint8_t(sum < 0 || sum > 255 ? target : sum);
  }
  return finished == count;
}
