#pragma once
// The developer week editor: the jump week's grid on the shift screen's base,
// filled at random from the jump day on, edited by the job buttons (a job
// can be held and painted onto cells), and written to the week plan once
// confirmed with OK.
class Scene;
class ScriptContext;
struct DebugJump;

// 1 after a confirmed week (and the next period's hire questions on their
// dates); 0 after a quit or a failed frame, with nothing written.
int RunDebugWeekEditor(ScriptContext& context, Scene& scene, const DebugJump& jump);
