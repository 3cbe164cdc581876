/*
 * Passes the game's debug text on to the Windows debugger output.
 */
#include <windows.h>

#include "game/system/debug_output.h"

void WriteDebugOutput(const char* text) { OutputDebugStringA(text); }
