#pragma once
// The shift results screen: six staff panels whose parameter bars grow from
// the week's start to now, hearts for the staff who gained much, closed with
// its OK button. It reads the registers and changes none.
class Scene;
class ScriptContext;

// Game command 25: 1 after OK, 0 after a confirmed quit or a failed frame.
int CmdShiftResult(ScriptContext& context, Scene& scene);
