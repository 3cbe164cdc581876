#include "game/scenario/scene_stand_ins.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

int RunLogoSequence(Scene&, ScriptContext&) { return 1; }

int RunTitleScreen(ScriptContext& context, Scene& scene) {
  static bool visited = false;
  GameStateRecord& state = *Records().state;
  if (state.closePending) {
    state.closePending = 0;
    if (ConfirmQuit(scene, context)) return 0;
  }
  state.mainState = visited ? kMainStateLeave : kMainStateScenario;
  visited = true;
  return 1;
}

int RunSaveLoadList(SaveLoadScreen&, ScriptContext&, Scene&, int32_t) { return 1; }
int RestoreAfterLoad(SaveLoadScreen&, ScriptContext&, Scene&) { return 1; }

int ChipSelectMade(Scene&, ScriptContext&) {
  Records().message->waitKind = 0;
  return 1;
}

int CmdStandIn(ScriptContext&, Scene&) { return 1; }
