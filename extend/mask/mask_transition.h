#pragma once
// The arithmetic of a rule-image transition: per-pixel alpha values that move
// toward a target in the order of a grey pattern, one step per 33 ms.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr uint32_t kMaskStepMs = 33;
inline constexpr int32_t kMaskDefaultSpeed = 16;
inline constexpr int32_t kMaskAppear = 255;
inline constexpr int32_t kMaskVanish = 0;

// A pattern name without a '.' after its first character gains ".acd"; an
// empty string when the name would not fit in 256 bytes with it.
std::string MaskPatternName(const char* name);

// Whole steps between the last step and now; 0 before a step is due.
uint32_t MaskStepsDue(uint32_t now, uint32_t lastStep);

// One step at a threshold: every pixel whose key (pattern XOR target) is below
// it moves toward the target by at most twice the speed. Answers true when
// every pixel already stood at the target before the step (the transition is
// over).
bool StepMaskValues(const uint8_t* pattern, uint8_t* values, size_t count, int32_t threshold,
                    int32_t speed, int32_t target);
