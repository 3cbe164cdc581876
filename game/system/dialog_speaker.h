#pragma once
// The heroine who speaks in the quit confirmation and the questions, chosen
// from the game records and the main context, and her voice on the scene's
// system voice channel.
#include "game/system/dialog_scene.h"
#include "game/system/dialog_voices.h"

// In the title phase the last heroine or a random unlocked one, in the
// scenario the replay heroine or the one whose value is largest.
DialogSpeaker ChooseDialogSpeaker(ScriptContext& context);

// Stops the channel, sets the configured voice volume and plays the file
// once when it exists.
void PlayDialogVoice(DialogScene& scene, const char* file);
void StopDialogVoice(DialogScene& scene);
