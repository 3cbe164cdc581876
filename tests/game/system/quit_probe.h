#pragma once
// The quit confirmation in the real program (probe mode "quit"): answers 0
// when every check passed, else the number of the first failed one.
int ProbeQuitConfirmation();
