#pragma once
// The message history screen: the messages of the main context's log seven
// at a time, newest at the bottom, each with its speaker and a button that
// replays its voice.
class Scene;
class ScriptContext;

// 1 when closed, 0 when the program is to end.
int RunHistoryScreen(Scene& scene, ScriptContext& context);
