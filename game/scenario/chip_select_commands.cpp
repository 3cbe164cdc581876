/*
 * Joins the chip rules to the scene's panel. RunChipSelect gets the offer, fills and lays out the
 * panel and sets the wait kind; ChipSelectMade later turns the hovered chip into a stored pick and
 * sets the wait kind back to 0. In between, the message record's commandId must go on naming the
 * command that made the offer, because the pick is stored under it.
 */
#include "game/scenario/chip_select_commands.h"

#include "game/scenario/chip_select_rules.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/work/work_variables.h"

namespace {

constexpr int32_t kWaitChipSelect = 3;

int RunChipSelect(int32_t commandId, ScriptContext& context, Scene& scene) {
  ContextWorkVariables vars(context);
  const ChipOffer offer = ChipSelectOffer(commandId, vars);
  ChipSelectPanel& panel = scene.chipSelect;
  // The panel holds this command's chips only.
  panel.Clear();
  // A settled choice leaves the loop running.
  if (offer.count == 0) return 1;
  for (int32_t i = 0; i < offer.count; ++i) panel.AddChip(offer.chips[i]);
  panel.Layout();
  // Set only after the empty offer has returned above, so a settled command never makes the loop
  // wait for a click.
  Records().message->waitKind = kWaitChipSelect;
  scene.messageWindow.ShowCursor(0);
  // A failed frame pump ends the loop at its next frame.
  if (offer.flipIn) panel.PlayFlipIn(scene.inputRecord);
  return 1;
}

}  // namespace

int CmdChipSelect6(ScriptContext& context, Scene& scene) { return RunChipSelect(6, context, scene); }
int CmdChipSelect7(ScriptContext& context, Scene& scene) { return RunChipSelect(7, context, scene); }
int CmdChipSelect8(ScriptContext& context, Scene& scene) { return RunChipSelect(8, context, scene); }
int CmdChipSelect9(ScriptContext& context, Scene& scene) { return RunChipSelect(9, context, scene); }
int CmdChipSelect14(ScriptContext& context, Scene& scene) { return RunChipSelect(14, context, scene); }
int CmdChipSelect16(ScriptContext& context, Scene& scene) { return RunChipSelect(16, context, scene); }

int ChipSelectMade(Scene& scene, ScriptContext& context) {
  ChipSelectPanel& panel = scene.chipSelect;
  // Read before Clear, while the panel still holds the chips the player is pointing at.
  const int32_t picked = panel.GetHoveredChip();
  panel.PlayReveal(scene.inputRecord);
  panel.Clear();
  MessageState& message = *Records().message;
  ContextWorkVariables vars(context);
  StoreChipPick(message.commandId, picked, vars);
  message.waitKind = 0;
  return 1;
}
