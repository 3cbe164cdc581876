#pragma once
// The support-job selection of a working morning: today's six staff as
// station panels with their chip figures, and the station the player helps
// at in the morning and in the afternoon, stored as support-job codes.
class Scene;
class ScriptContext;

// Sub-screen 1 of game command 5: 1 after a confirmed choice, 0 after a
// confirmed quit or a failed frame.
int RunSupportSelect(ScriptContext& context, Scene& scene);
