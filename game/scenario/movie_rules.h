#pragma once
// Rules of the full-screen movies that need no scene: the volume they play at
// and the scale that fits them to the screen's width.
#include <cstdint>

struct ConfigRecord;

// musicVolume while music is on, else silent.
int32_t MovieVolume(const ConfigRecord& config);
// The percentage that scales a movie `width` pixels wide to the 800 of the
// screen, in single precision; 100 (unscaled) when the width is not known:
// the movie was not described, or reported 0.
float MovieScalePercent(bool described, uint32_t width);
