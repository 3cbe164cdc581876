/*
 * Draws the start menu's items, polls the mouse once a frame and runs the action of the clicked
 * item. Act reduces each action to one of three outcomes, and Run either keeps looping or returns
 * 1 or 0. What the game needs to know travels through the shared state record and the script
 * registers, so it is set before Act returns. Full screens and the file jump hide the items first,
 * and they are shown again only when the menu goes on; the name lists open beside them.
 */
#include "game/screens/debug_menu.h"

#include <memory>

#include "game/scenario/game_phases.h"
#include "game/scenario/restore_after_load.h"
#include "game/scenario/save_load_screen.h"
#include "game/scenario/scene.h"
#include "game/screens/config_screen.h"
#include "game/screens/debug_file_jump.h"
#include "game/screens/debug_lists.h"
#include "game/screens/debug_menu_rules.h"
#include "game/screens/ending_credits.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/game_layers.h"
#include "game/system/script_context.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000;
constexpr uint32_t kEmotionCharacterRegister = 559;
constexpr uint32_t kMouthCharacterRegister = 560;

// How an item's action went on: the menu goes on, the game begins (1), or
// the program ends (0).
enum class Next { kOn, kBegin, kLeave };

// Lives for one RunDebugMenu call, and its text layers go with it. It keeps references to the
// context, the scene and the state record, so these must outlive it.
class DebugMenu {
 public:
  DebugMenu(ScriptContext& context, Scene& scene) : context_(context), scene_(scene), state_(*Records().state) {}

  int Run() {
    for (int32_t n = 1; n <= kDebugMenuItems; ++n) {
      // Items count from 1 and the array from 0. The pointer is null only outside 1-13, which the
      // loop's bounds exclude.
      const DebugMenuItem& item = *DebugMenuItemAt(n);
      items_[n - 1] = std::make_unique<_TEXTLAYER>(item.width, kDebugMenuItemHeight, item.order, item.layerName);
      _TEXTSURFACE& text = items_[n - 1]->GetSurface();
      text.SetFontSize(kDebugMenuFontSize);
      text.DrawText(item.label, 0, kWhite, nullptr);
      items_[n - 1]->SetPosition(float(kDebugMenuItemX), float(item.y));
    }
    _INPUTSTATE& input = scene_.inputRecord;
    for (;;) {
      input.Poll();
      if (DebugQuitConfirmed(scene_, context_, input)) return 0;
      int x = 0, y = 0;
      input.GetPosition(&x, &y);
      int32_t hovered = 0;
      for (int32_t n = 1; n <= kDebugMenuItems && !hovered; ++n) {
        if (items_[n - 1]->HitTest(uint32_t(x), uint32_t(y))) hovered = n;
      }
      // Every item is coloured again each frame, so no earlier hover has to be remembered.
      for (int32_t n = 1; n <= kDebugMenuItems; ++n) items_[n - 1]->SetColour(n == hovered ? kRed : kWhite);
      if (hovered && input.WasReleased(kInputLeftButton)) {
        const Next next = Act(*DebugMenuItemAt(hovered));
        if (next != Next::kOn) return next == Next::kBegin ? 1 : 0;
      } else if (input.WasReleased(kInputRightButton)) {
        // Only when no item acted: a list cancelled by the right button
        // leaves its last poll in the record.
        return 0;
      }
      // A failed frame means the program is ending, not that a game begins.
      if (!PumpFrame(0)) return 0;
    }
  }

 private:
  void ShowItems(uint32_t on) {
    for (auto& item : items_) item->Show(on);
  }

  Next Begin(int32_t startMode) {
    state_.startMode = startMode;
    return Next::kBegin;
  }

  Next Act(const DebugMenuItem& item) {
    switch (item.action) {
      case DebugAction::kStart:
      case DebugAction::kSkipOpening:
      case DebugAction::kEffectTest:
      case DebugAction::kTrial:
        return Begin(item.startMode);
      case DebugAction::kFileJump:
        ShowItems(0);
        state_.startMode = item.startMode;
        // The jump returns 1 after a declined question too, so the game then begins in the file
        // jump's start mode all the same.
        return DebugFileJump(context_, scene_) ? Next::kBegin : Next::kLeave;
      case DebugAction::kLoad:
        return Load();
      case DebugAction::kConfig:
        ShowItems(0);
        if (!RunConfigScreen(scene_, context_)) {
          // A config screen that returns 0 ends the program, and the main state is set here to say
          // so.
          state_.mainState = kMainStateLeave;
          return Next::kLeave;
        }
        ShowItems(1);
        return Next::kOn;
      case DebugAction::kExtra:
        if (!DebugHeroineList(context_, scene_)) return Next::kLeave;
        // Written after a cancel as well, so the register then holds 0 and no earlier choice stays
        // behind. The menu goes on without a change of start mode.
        context_.SetInt(kScriptRegister, kReplayHeroineRegister, state_.replayHeroine);
        return state_.replayHeroine ? Begin(item.startMode) : Next::kOn;
      case DebugAction::kEmotionTest:
        return Character(kEmotionCharacterRegister, item.startMode);
      case DebugAction::kMouthTest:
        return Character(kMouthCharacterRegister, item.startMode);
      case DebugAction::kEndingTest:
        ShowItems(0);
        if (!RunEndingCredits(scene_, context_)) return Next::kLeave;
        ShowItems(1);
        return Next::kOn;
      case DebugAction::kEnd:
        state_.mainState = kMainStateLeave;
        return Next::kLeave;
      case DebugAction::kMemory:
        break;
    }
    return Next::kOn;
  }

  // Shared by the two tests that need a character. A negative result is a cancel and 0 is the
  // program's end, so the two must be told apart before the number reaches the register: choosing
  // entry 3 for the emotion test puts 3 into register 559.
  Next Character(uint32_t reg, int32_t startMode) {
    const int chosen = DebugCharacterList(context_, scene_);
    if (chosen < 0) return Next::kOn;
    if (chosen == 0) return Next::kLeave;
    context_.SetInt(kScriptRegister, reg, chosen);
    return Begin(startMode);
  }

  Next Load() {
    ShowItems(0);
    // One screen object serves both calls, since the restore works from the screen the list was
    // run on.
    SaveLoadScreen screen;
    if (!RunSaveLoadList(screen, context_, scene_, 0)) return Next::kLeave;
    // The list can also close with nothing chosen; then the items come back and the menu goes on.
    if (state_.loadChosen) return RestoreAfterLoad(screen, context_, scene_) ? Next::kBegin : Next::kLeave;
    ShowItems(1);
    return Next::kOn;
  }

  ScriptContext& context_;
  Scene& scene_;
  GameStateRecord& state_;
  std::unique_ptr<_TEXTLAYER> items_[kDebugMenuItems];
};

}  // namespace

int RunDebugMenu(ScriptContext& context, Scene& scene) { return DebugMenu(context, scene).Run(); }
