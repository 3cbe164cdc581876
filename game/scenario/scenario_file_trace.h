#pragma once
// The trace of a test build of the game module, written to "trace.log" in
// the program folder: "F frame ms" for every pumped frame and "C id frame ms
// rN=V..." for every game command with the registers that
// KELVOSYS_TRACE_REGISTERS lists (comma-separated numbers). KELVOSYS_AUTO
// (an auto speed 0-3) switches auto mode on whenever the scenario loop
// starts. KELVOSYS_CAPTURE_COMMAND (a command id) saves the last presented
// frame as "captureNN.bmp" (00, 01, ...) each time that command runs.
void InstallFileTrace();
