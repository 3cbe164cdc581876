#pragma once
// The two maker logos before the title, each announced by a heroine's voice,
// opening from black, passing through white and closing to black.
class Scene;
class ScriptContext;

// 1 when the sequence ended, also when the player cut it short; 0 when the
// player confirmed a quit or the frame pump failed (the program is ending).
int RunLogoSequence(Scene& scene, ScriptContext& context);
