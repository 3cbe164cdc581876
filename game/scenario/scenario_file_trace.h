#pragma once
// The trace of a test build of the game module, written to "trace.log" in
// the program folder: "F frame ms" for every pumped frame and "C id frame ms
// rN=V..." for every game command with the registers that
// KELVOSYS_TRACE_REGISTERS lists (comma-separated numbers). KELVOSYS_AUTO
// (an auto speed 0-3) switches auto mode on whenever the scenario loop
// starts; KELVOSYS_SKIP=1 keeps every frame skipping every message, and
// KELVOSYS_PICK=1 makes it pick the first choice or chip of each wait.
// KELVOSYS_CAPTURE_COMMAND (command ids, comma-separated) saves the last
// presented frame as "captureNN.bmp" (00, 01, ...) each time one of them
// runs.
// The title phase's steps are written as "S frame ms name", and
// KELVOSYS_CAPTURE_STEP (a step's name) saves the frame at that step too.
// The title phase is steered: the logos are passed over unless
// KELVOSYS_LOGOS is 1; KELVOSYS_TITLE lists the button pressed at once on
// each visit of the title (0: none, the player's; later visits take the last
// entry; "1,6" when unset: start, then exit); KELVOSYS_IDLE_MS replaces the
// idle time before the attract movie; KELVOSYS_DEBUG_MENU=1 runs the
// developer start menu in place of the title screen. KELVOSYS_SAVE_LIST=N
// opens the save and load list in save mode while the run's Nth message
// waits. The list's and the configuration screen's steps are written as
// the title's are.
void InstallFileTrace();
