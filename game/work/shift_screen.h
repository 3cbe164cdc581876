#pragma once
// The shift screen: the coming week's plan of the regular staff and of the
// two planned part-time staff, edited cell by cell or filled by the auto
// button, refused with a highlight and the scenario's hint, and stored as
// the next-week plan once confirmed.
class Scene;
class ScriptContext;

// Sub-screen 2 of game command 5: 1 after a confirmed plan, 0 after a
// confirmed quit or a failed frame.
int RunShiftScreen(ScriptContext& context, Scene& scene);
