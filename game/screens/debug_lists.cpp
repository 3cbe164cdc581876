/*
 * Shows a column of names and polls the input once a frame until an entry is picked, the list is
 * cancelled or the program ends. RunList owns the text layers while the choice lasts and reports
 * how it ended. The two list functions turn that into different codes: a cancelled character list
 * gives -1, a cancelled heroine list still gives 1.
 */
#include "game/screens/debug_lists.h"

#include <memory>

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/debug_menu_rules.h"
#include "game/screens/game_records.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000;
// Bounds the layer array in RunList. The character list fills it completely, so a longer layout
// needs a larger value here.
constexpr int32_t kMaxEntries = 24;

// What ended a list: an entry (1-based), a cancel, or the program's end.
struct ListEnd {
  int32_t chosen;  // 0 none
  bool cancelled;
  int32_t hovered;
};

ListEnd RunList(DebugList list, ScriptContext& context, Scene& scene) {
  const DebugListLayout layout = DebugListLayoutOf(list);
  std::unique_ptr<_TEXTLAYER> entries[kMaxEntries];
  for (int32_t k = 0; k < layout.entries; ++k) {
    char name[16];
    DebugListLayerName(list, k + 1, name, sizeof name);
    entries[k] = std::make_unique<_TEXTLAYER>(layout.width, layout.height, layout.firstOrder + k, name);
    _TEXTSURFACE& text = entries[k]->GetSurface();
    text.SetFontSize(layout.fontSize);
    entries[k]->SetPosition(float(layout.x), float(layout.firstY + layout.stride * k));
    text.DrawText(DebugListName(list, k + 1), 0, kWhite, nullptr);
    // The text is drawn once in white; hovering later changes only the layer's colour.
    entries[k]->SetColour(kWhite);
  }
  _INPUTSTATE& input = scene.inputRecord;
  int32_t hovered = 0;
  for (;;) {
    input.Poll();
    if (DebugQuitConfirmed(scene, context, input)) return {0, false, hovered};
    int x = 0, y = 0;
    input.GetPosition(&x, &y);
    int32_t now = 0;
    for (int32_t k = 0; k < layout.entries && !now; ++k) {
      if (entries[k]->HitTest(uint32_t(x), uint32_t(y))) now = k + 1;
    }
    // Entry 0 means none and has no layer, so the old and the new entry are each tested before the
    // index is lowered by one.
    if (now != hovered) {
      if (hovered) entries[hovered - 1]->SetColour(kWhite);
      if (now) entries[now - 1]->SetColour(kRed);
      hovered = now;
    }
    const bool click = input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter);
    // A click beside the entries chooses nothing and keeps the list open. Enter also takes the
    // entry under the mouse.
    if (click && hovered) return {hovered, false, hovered};
    if (input.WasReleased(kInputEsc) || input.WasReleased(kInputRightButton)) return {0, true, hovered};
    if (!PumpFrame(0)) return {0, false, hovered};
  }
}

}  // namespace

bool DebugQuitConfirmed(Scene& scene, ScriptContext& context, _INPUTSTATE& input) {
  const bool close = Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12);
  return close && ConfirmQuit(scene, context);
}

int DebugCharacterList(ScriptContext& context, Scene& scene) {
  const ListEnd end = RunList(DebugList::kCharacters, context, scene);
  if (end.chosen) return end.chosen;
  return end.cancelled ? -1 : 0;
}

int DebugHeroineList(ScriptContext& context, Scene& scene) {
  const ListEnd end = RunList(DebugList::kHeroines, context, scene);
  GameStateRecord& state = *Records().state;
  if (end.chosen) {
    state.replayHeroine = end.chosen;
    return 1;
  }
  // The record can be 0 after a cancel and after the program's end, so the caller must go by the
  // return value.
  state.replayHeroine = end.cancelled ? 0 : end.hovered;
  return end.cancelled ? 1 : 0;
}
