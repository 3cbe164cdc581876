#pragma once
// The zoom with which the dialogs appear and vanish: ten frames between 50 %
// and 100 % scale about the box's centre, the alpha following.
#include "game/system/game_layers.h"

inline constexpr float kDialogPivotX = 210;
inline constexpr float kDialogPivotY = 53;

// open 1 zooms in, 0 out; 0 when the frame pump failed (the program is
// ending), else 1.
int DialogZoom(int open, _SURFACELAYER& base);

// One frame of the pump; false when the program is ending.
bool DialogFramePumped();
