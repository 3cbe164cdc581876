#pragma once
// The scene rebuilt after a slot was loaded: the message, the background,
// the characters, the effect layer, the windows and the looping sounds come
// from the loaded variables, then the favoured heroine greets the player
// while the save and load screen's cover fades away.
class SaveLoadScreen;
class Scene;
class ScriptContext;

// 1 when the scene is rebuilt; 0 when the player quit or the frame pump
// asked the program to end (the cover then keeps its alpha).
int RestoreAfterLoad(SaveLoadScreen& screen, ScriptContext& context, Scene& scene);
