#pragma once
// The timed work scenes: the day's support job played by chip figures on the
// scene's chip panel, ending with an outcome drawn at the start, shown by a
// mood icon and spoken by the staff member who worked beside the player.
// Each answers 1 when played to its end and 0 after a confirmed quit or a
// failed frame; nothing of the scene stays behind.
#include <cstdint>

#include "game/work/work_scene_rules.h"

class ChipPanel;
class Scene;
class ScriptContext;

struct WorkSceneRequest {
  WorkStation station = WorkStation::kCashier;
  int32_t variant = 0;  // the backdrop variant 0-1
  WorkCast cast;
  // The partner's parameter for the job when the station's rule takes it,
  // else the store value; unused by the PC scene.
  int32_t score = 0;
  bool fullStamina = false;  // the PC scene: stamina was already full
};

int PlayWorkScene(Scene& scene, ScriptContext& context, const WorkSceneRequest& request);

int PlayWaiterChips(ChipPanel& panel, ScriptContext& context, Scene& scene, int32_t variant, int32_t chipIndex,
                    int32_t row0Variant, int32_t score);
int PlayCashierChips(ChipPanel& panel, ScriptContext& context, Scene& scene, int32_t variant, int32_t chipIndex,
                     int32_t row0Variant, int32_t score);
int PlayDishChips(int32_t score, ChipPanel& panel, ScriptContext& context, Scene& scene, int32_t dishIndex);
int PlayStoreroomChips(int32_t storeValue, ChipPanel& panel, ScriptContext& context, Scene& scene,
                       int32_t partnerPresent);
int PlayCleaningChips(ChipPanel& panel, ScriptContext& context, Scene& scene, int32_t variant, int32_t row0Variant,
                      int32_t storeValue);
int PlayPcChips(ChipPanel& panel, ScriptContext& context, Scene& scene, int32_t variant, int32_t fullStamina);
