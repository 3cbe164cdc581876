#pragma once
// The scene's parts that the runtime core drives but that are built
// elsewhere: each keeps only the operations the core calls, with the names
// and arguments of the real part, and does the least that keeps the core's
// rules honest (no pictures and no sound of their own).
#include <cstdint>

class Scene;

// The title phase until the logos and the title screen are built: the first
// visit enters the scenario, the next one leaves the game.
int RunLogoSequence(Scene& scene, class ScriptContext& context);
int RunTitleScreen(class ScriptContext& context, Scene& scene);

// The screens the loop opens and the chip pick, until they are built: each
// answers 1 (go on) and changes nothing.
class SaveLoadScreen {};
int RunSaveLoadList(SaveLoadScreen& screen, class ScriptContext& context, Scene& scene, int32_t mode);
int RestoreAfterLoad(SaveLoadScreen& screen, class ScriptContext& context, Scene& scene);
int ChipSelectMade(Scene& scene, class ScriptContext& context);

// The game commands, scene presets and sub-screens of later parts: 1.
int CmdStandIn(class ScriptContext& context, Scene& scene);

