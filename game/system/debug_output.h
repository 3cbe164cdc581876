#pragma once
// The debugger output channel of the game module (OutputDebugStringA on
// Windows; tests supply their own to read what was written).
void WriteDebugOutput(const char* text);
