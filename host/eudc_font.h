#pragma once
// Makes the game's "eudc.tte" the default end-user-defined font of code page
// 932 while the program runs, and puts the user's setting back afterwards.

// 0 / -1 for a null path.
int InstallEudcFont(const char* fontPath);
void RestoreEudcFont();
