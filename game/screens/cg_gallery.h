#pragma once
// The picture gallery, opened from the title: sixteen pages of the pictures
// unlocked in any game, the completion percentage, and the replays of a
// heroine's unlocked scenes through the scenario loop. It draws into the
// title's base layer.
class Scene;
class ScriptContext;
class _FILELAYER;

// 1 back to the title (also after a replay that ended the title phase, with
// `replayHeroine` still set); 0 when the program is to end: the player quit,
// the scenario loop ended it or the frame pump failed.
int RunCgGallery(Scene& scene, ScriptContext& context, _FILELAYER& base);
