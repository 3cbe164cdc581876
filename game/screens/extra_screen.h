#pragma once
// The extras screen, opened from the title: the fifteen heroines, of whom
// those unlocked in a finished game start their after-story through the
// scenario loop. It draws into the title's base layer.
class Scene;
class ScriptContext;
class _FILELAYER;

// 1 back to the title (also after an after-story that ended the title phase,
// with `replayHeroine` still set); 0 when the program is to end: the player
// quit, the scenario loop ended it or the frame pump failed.
int RunExtraScreen(Scene& scene, ScriptContext& context, _FILELAYER& base);
