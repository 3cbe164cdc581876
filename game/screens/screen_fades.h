#pragma once
// The fades of the system screens over the scene's effect layer, each
// followed by the close check: a close request that came during the fade
// asks whether to quit. Each answers false when the frame pump failed or the
// player quit, and the screen is then to end the program.
#include <cstdint>

class Scene;
class ScriptContext;

// The effect layer filled with `colour` (unless it holds it) and raised.
void CoverScreen(Scene& scene, int32_t colour);
// A pending close request asks whether to quit; false when the player quits.
bool PassCloseCheck(Scene& scene, ScriptContext& context);
// The raised effect layer fades away over `step`, forced.
bool UncoverChecked(Scene& scene, ScriptContext& context, int32_t step);
// The last frame captured into the effect layer fades into the layers' view.
bool CrossFadeChecked(Scene& scene, ScriptContext& context, int32_t step);
// The effect layer, filled with `colour` and raised, covers the screen.
bool CoverChecked(Scene& scene, ScriptContext& context, int32_t colour, int32_t step);
// The last frame captured, then wiped away along `mask` at `speed`, forced.
bool MaskWipe(Scene& scene, const char* mask, int32_t speed);
