#pragma once
// The modal dialogs. Each builds its layers when called, runs its own frame
// loop on the game thread and destroys its layers before it returns.
#include "game/system/dialog_scene.h"

// 1 when the player chose to quit (the program is then ending), 0 to go on.
int ConfirmQuit(DialogScene& scene, ScriptContext& context);
// 1 for Yes; 0 for No, for a quit confirmed inside it, and whenever the
// frame pump fails (the program is ending), whatever the mouse is over.
int ConfirmDialog(DialogScene& scene, const char* text, ScriptContext& context, int voiceFlag);
// 1 when closed normally, 0 when the player quit from it or the frame pump
// failed.
int NoticeDialog(DialogScene& scene, const char* text, ScriptContext& context);
// 1 Yes, 2 No, 0 when the frame pump ended it.
int SystemMessageBox(const char* text, int twoButtons);
