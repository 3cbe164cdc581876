#pragma once
// The fades of the ending screens through the scene's effect layer.
#include <cstdint>

class Scene;

// The effect layer black unless it is, raised to its top order and faded in
// (covering the screen) or out; 0 when the frame pump failed.
int FadeInBlack(Scene& scene, int32_t step);
int FadeOutBlack(Scene& scene, int32_t step);
// The effect layer in its current colour, raised and faded in or out.
int FadeInCurrent(Scene& scene, int32_t step);
int FadeOutCurrent(Scene& scene, int32_t step);
