#pragma once
// The ending credits: eight pictures of the heroine whose ending was reached,
// timed by the ending song.
class Scene;
class ScriptContext;

// 1 when the roll has ended, 0 when the program is to end.
int RunEndingCredits(Scene& scene, ScriptContext& context);
