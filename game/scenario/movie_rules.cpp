/*
 * Works out a movie's volume and percentage scale; a 640-pixel movie gets 800 / 640 * 100 = 125.
 */
#include "game/scenario/movie_rules.h"

#include "game/screens/game_records.h"

namespace {

constexpr float kScreenWidth = 800.0f;

}  // namespace

int32_t MovieVolume(const ConfigRecord& config) { return config.musicOn ? config.musicVolume : 0; }

float MovieScalePercent(bool described, uint32_t width) {
  if (!described || width == 0) return 100.0f;
  return kScreenWidth / float(width) * 100.0f;
}
