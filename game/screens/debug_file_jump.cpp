/*
 * Asks the jump question, steps the main script until it yields, then reads the date it left and
 * turns it into a target through DebugJumpFor. The target's date, weekday and script name are
 * written back before the hire questions or the week editor run. A dialog can end the program, so
 * the leave state is tested after each one.
 */
#include "game/screens/debug_file_jump.h"

#include "game/scenario/scene.h"
#include "game/screens/debug_menu_rules.h"
#include "game/screens/debug_week_editor.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/script_context.h"
#include "game/work/shift_records.h"

namespace {

constexpr char kJumpQuestion[] = "起点ファイルにジャンプしますか？";
constexpr uint32_t kJumpAnswerFlag = 232;
constexpr int32_t kFileJumpMode = 2;
constexpr int32_t kFirstPartTimeId = 6;

// The callers only compare a dialog's answer with 1, so the main state is what tells a quit inside
// the dialog from a plain no.
bool Leaving() { return Records().state->mainState == kMainStateLeave; }

}  // namespace

bool AskDebugHires(ScriptContext& context, Scene& scene, int32_t date, int32_t hired[2]) {
  hired[0] = hired[1] = 0;
  int32_t candidates[3] = {};
  if (!DebugHireCandidates(date, candidates)) return true;
  char question[128];
  DebugHireQuestion(candidates[0], question, sizeof question);
  const bool first = ConfirmDialog(scene, question, context, 0) == 1;
  if (Leaving()) return false;
  bool second = false;
  // After a no to the first candidate the other two are hired, so there is nothing left to ask.
  if (first) {
    DebugHireQuestion(candidates[1], question, sizeof question);
    second = ConfirmDialog(scene, question, context, 0) == 1;
    if (Leaving()) return false;
  }
  DebugHiredIds(candidates, first, second, hired);
  // Flags count from the first part-time staff, so id 6 sets Hired(0).
  for (int32_t n = 0; n < 2; ++n) context.SetInt(kScriptFlag, ShiftFlags::Hired(hired[n] - kFirstPartTimeId), 1);
  return true;
}

int DebugFileJump(ScriptContext& context, Scene& scene) {
  const bool jump = ConfirmDialog(scene, kJumpQuestion, context, 0) == 1;
  context.SetInt(kScriptFlag, kJumpAnswerFlag, jump ? 1 : 0);
  if (Leaving()) return 0;
  context.SetInt(kScriptRegister, kStartModeRegister, kFileJumpMode);
  // The start script asks for the day and yields; a script that stops first
  // leaves the date as it was.
  int32_t command = 0;
  context.StepToCommand(&command);
  // A no also goes on into the game, but without a new date, weekday or script name.
  if (!jump) return 1;
  int32_t date = 0;
  context.GetInt(kScriptRegister, kDateRegister, &date);
  const DebugJump target = DebugJumpFor(date);
  // Written back because the target can differ from the date read: anything below 719 becomes 710.
  context.SetInt(kScriptRegister, kDateRegister, target.date);
  context.SetInt(kScriptRegister, kWeekdayRegister, target.weekday);
  context.SetString(kScriptString, kScriptNameSlot, target.script);
  int32_t hired[2] = {};
  switch (target.kind) {
    case DebugJumpKind::kOpening:
    case DebugJumpKind::kDay:
      return 1;
    case DebugJumpKind::kFirstHires:
      return AskDebugHires(context, scene, target.date, hired) ? 1 : 0;
    case DebugJumpKind::kWeekEditor:
      return RunDebugWeekEditor(context, scene, target);
  }
  return 1;
}
