/*
 * Drives the items page of the menu as a small state machine: item list, movie list or schedule.
 * Open fades the item slots in, Click acts on the slot under the mouse according to state_, and
 * Back leaves one level at a time. The movie list reuses the item slots, and shownId_ records
 * which picture each slot currently holds. Handlers report through MenuStep whether the menu
 * stays, goes back, leaves or quits. Slots are numbered from 1 here, with 0 for none.
 */
#include "game/screens/items_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/scenario/game_phases.h"
#include "game/scenario/movie_requests.h"
#include "game/scenario/scene.h"
#include "game/screens/command_menu_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/item_tables.h"
#include "game/screens/menu_script_steps.h"
#include "game/screens/persistent_flag_sync.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/screens/week_schedule_panel.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

constexpr char kItemSheet[] = "fr_it001";
constexpr int32_t kFirstSlotOrder = 25001;
constexpr int32_t kItemsTab = 5;
constexpr int32_t kTabWidth = 132, kTabHeight = 30;
constexpr int32_t kFontSize = 24;
constexpr int32_t kFade = 10;
constexpr int32_t kRiseStep = 15;
// One step below full, so the first frame of the fall already differs from the open page.
constexpr int32_t kFallStart = 240;
constexpr int32_t kZoomAlphaStep = 10;
constexpr float kZoomStep = 0.5f;  // percent a frame
// The middle of a 188 by 78 cell.
constexpr float kZoomPivotX = 94, kZoomPivotY = 39;
constexpr uint32_t kPressedMs = 200;
constexpr uint32_t kQuestionMs = 150;
constexpr uint32_t kMoviePressedMs = 150;
constexpr int32_t kMusicChannel = 1;
constexpr int32_t kBlack = 0, kWhite = 0xFFFFFF;
constexpr int32_t kCaptureScreen = -1;
// Items 1 and 2 have no flag and head the table, so they always fill slots 1 and 2.
constexpr int32_t kMovieShelfSlot = 1, kScheduleSlot = 2;
constexpr char kMovieSuffix[] = "のデモムービーを再生します。";
constexpr char kUseQuestion[] = "を使用します。\nよろしいですか？";

enum ItemState : int32_t { kClosed = 0, kItemList = 1, kMovieList = 2, kSchedule = 3 };

class ItemsPage final : public MenuPage {
 public:
  explicit ItemsPage(MenuShared& shared)
      : shared_(shared), scene_(shared.scene), context_(shared.context), schedule_(shared) {
    // Loaded before the loop, because Draw copies from it.
    sheet_.Load(kItemSheet);
    // The flags are read once, here; a flag set later does not change this page.
    items_ = FillItemSlots(ContextFlags(context_));
    for (int32_t k = 0; k < kItemSlots; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "FRM_NAMEBASE%02d", int(k + 1));
      slots_[k] = std::make_unique<_FILELAYER>(kItemCellWidth, kItemCellHeight, kFirstSlotOrder + k, name);
      const ItemPoint at = ItemSlotPlace(k);
      slots_[k]->SetPosition(float(at.x), float(at.y));
      slots_[k]->Show(0);
      // Id 0 marks an empty slot. It must not be drawn, since its cell would lie above the sheet.
      shownId_[k] = k < items_.itemCount ? items_.slotItem[k] : 0;
      if (shownId_[k]) Draw(k + 1, ItemLook::kNormal);
    }
  }

  // Fades the item slots in over 17 frames, alpha 15 to 255. The state is set up even when a frame
  // fails, and the result 0 reports the failure.
  int Open() override {
    for (int32_t s = 1; s <= kItemSlots; ++s) {
      const bool shown = s <= items_.itemCount;
      if (shown) {
        SetItem(s, items_.slotItem[s - 1]);
        // Set before Show, so a slot does not appear at full strength first.
        Slot(s).SetAlpha(kRiseStep);
      }
      Slot(s).Show(shown);
    }
    bool pumped = true;
    for (int32_t alpha = kRiseStep; alpha <= 255; alpha += kRiseStep) {
      SetItemsAlpha(alpha);
      if (!PumpFrame(0)) {
        pumped = false;
        break;
      }
    }
    scene_.inputRecord.Reset();
    state_ = kItemList;
    hovered_ = 0;
    shared_.tabs[kItemsTab - 1]->GetSurface().Blit(0, 0, kTabWidth, kTabHeight, &shared_.tabSheet, 0,
                                                   (kItemsTab - 1) * kTabHeight);
    return pumped ? 1 : 0;
  }

  // Redraws only when the slot under the mouse changes. In the movie list the window text follows
  // too, and is emptied when no movie is under the mouse.
  void Hover(int32_t x, int32_t y) override {
    const int32_t s = HoverableAt(x, y);
    if (s == hovered_) return;
    if (hovered_) Draw(hovered_, ItemLook::kNormal);
    if (s) Draw(s, ItemLook::kHover);
    if (state_ == kMovieList) DescribeMovie(s);
    hovered_ = s;
  }

  // The slot that opened a list also leads out of it: clicking it returns kBackRequest, and the
  // closing itself is done in Back.
  MenuStep Click(int32_t x, int32_t y) override {
    switch (state_) {
      case kItemList: {
        const int32_t s = SlotAt(x, y, 1, items_.itemCount);
        return s ? ClickItem(s) : MenuStep::kStay;
      }
      case kMovieList: {
        if (SlotAt(x, y, kMovieShelfSlot, kMovieShelfSlot)) return MenuStep::kBackRequest;
        const int32_t s = SlotAt(x, y, 2, items_.movieCount + 1);
        return s ? PlayMovie(s) : MenuStep::kStay;
      }
      case kSchedule:
        return SlotAt(x, y, kScheduleSlot, kScheduleSlot) ? MenuStep::kBackRequest : MenuStep::kStay;
      default:
        return MenuStep::kStay;
    }
  }

  // With a description open, the first call only closes that and the next one closes the page.
  MenuStep Back() override {
    switch (state_) {
      case kItemList:
        return textSlot_ ? CloseDescription() : CloseList();
      case kMovieList:
        return CloseMovies();
      case kSchedule:
        return CloseSchedule();
      default:
        return MenuStep::kStay;
    }
  }

  // Leaves state_ alone, because RestoreAfterSubScreen uses it to decide what to show again.
  void HideForSubScreen() override {
    for (auto& slot : slots_) slot->Show(0);
    schedule_.Show(0);
  }

  void RestoreAfterSubScreen() override {
    if (state_ == kClosed) return;
    const int32_t shown = state_ == kMovieList ? items_.movieCount + 1 : items_.itemCount;
    // For the schedule this shows the item slots as well; OpenSchedule had set all but its own
    // slot to alpha 0, and that is not changed here.
    for (int32_t s = 1; s <= shown; ++s) Slot(s).Show(1);
    schedule_.Show(state_ == kSchedule);
  }

 private:
  _FILELAYER& Slot(int32_t s) { return *slots_[s - 1]; }

  // Slot s shows item or movie `id` in its normal look.
  void SetItem(int32_t s, int32_t id) {
    shownId_[s - 1] = id;
    Draw(s, ItemLook::kNormal);
  }

  void Draw(int32_t s, ItemLook look) {
    const ItemPoint cell = ItemCell(shownId_[s - 1], look);
    Slot(s).GetSurface().Blit(0, 0, kItemCellWidth, kItemCellHeight, &sheet_, cell.x, cell.y);
  }

  void SetItemsAlpha(int32_t alpha) {
    for (int32_t s = 1; s <= items_.itemCount; ++s) Slot(s).SetAlpha(alpha);
  }

  // The first slot from `first` to `last` under the point, 0 when none.
  int32_t SlotAt(int32_t x, int32_t y, int32_t first, int32_t last) {
    // The kItemSlots limit keeps a large last from reaching past slots_.
    for (int32_t s = first; s <= last && s <= kItemSlots; ++s)
      if (Slot(s).HitTest(uint32_t(x), uint32_t(y))) return s;
    return 0;
  }

  int32_t HoverableAt(int32_t x, int32_t y) {
    if (state_ == kItemList) {
      const int32_t s = SlotAt(x, y, 1, items_.itemCount);
      // The slot whose description is open keeps its pressed look, so it does not count for
      // hovering.
      return s == textSlot_ ? 0 : s;
    }
    if (state_ == kMovieList) return SlotAt(x, y, 2, items_.movieCount + 1);
    return 0;
  }

  void Text(const char* text) { scene_.messageWindow.DrawText(kFontSize, text, 0); }

  void DescribeMovie(int32_t s) {
    if (!s) {
      Text("");
      return;
    }
    const MovieEntry* movie = FindMovie(shownId_[s - 1]);
    Text((std::string(movie ? movie->title : "") + kMovieSuffix).c_str());
  }

  // Pumps first, so the look just drawn is on screen during the sleep. False means the program is
  // to end.
  bool PumpPressed(uint32_t ms) {
    if (!PumpFrame(0)) return false;
    Framework().timer->Sleep(ms);
    return true;
  }

  // The description in the window goes; its slot shows normal again.
  void DropDescription() {
    if (textSlot_) Draw(textSlot_, ItemLook::kNormal);
    textSlot_ = 0;
  }

  MenuStep ClickItem(int32_t s) {
    const int32_t id = items_.slotItem[s - 1];
    const ItemEntry* entry = FindItem(id);
    if (!entry) return MenuStep::kStay;
    switch (entry->action) {
      case ItemAction::kMovieShelf:
        return OpenMovies(s);
      case ItemAction::kSchedule:
        return OpenSchedule();
      case ItemAction::kDescription:
        return s == textSlot_ ? MenuStep::kStay : Describe(s, id);
      case ItemAction::kUse:
        return Use(s, id);
    }
    return MenuStep::kStay;
  }

  // Turns slots 2 and up into movies; slot 1 keeps its pressed look as the way back.
  MenuStep OpenMovies(int32_t s) {
    Draw(s, ItemLook::kPressed);
    if (textSlot_) Draw(textSlot_, ItemLook::kNormal);
    if (!PumpPressed(kPressedMs)) return MenuStep::kQuit;
    // Prepared before the slots change, so that the new list comes in with the fade.
    scene_.effect.PrepareFade(nullptr, 0, kCaptureScreen);
    Text("");
    textSlot_ = 0;
    for (int32_t s2 = 2; s2 <= kItemSlots; ++s2) {
      // Movie 0 goes to slot 2: with three movies, slots 2 to 4 show and 5 to 8 are hidden.
      const bool shown = s2 - 2 < items_.movieCount;
      if (shown) SetItem(s2, items_.movieList[s2 - 2]);
      Slot(s2).Show(shown);
    }
    if (!UncoverChecked(scene_, context_, kFade)) return MenuStep::kQuit;
    state_ = kMovieList;
    hovered_ = 0;
    return MenuStep::kStay;
  }

  MenuStep OpenSchedule() {
    scene_.effect.PrepareFade(nullptr, 0, kCaptureScreen);
    schedule_.Show(1);
    Text("");
    DropDescription();
    for (int32_t s = 1; s <= items_.itemCount; ++s)
      if (s != kScheduleSlot) Slot(s).SetAlpha(0);
    if (!UncoverChecked(scene_, context_, kFade)) return MenuStep::kQuit;
    state_ = kSchedule;
    return MenuStep::kStay;
  }

  // The text comes from the script: the id goes into its registers, the script runs on to its next
  // menu command, and the text is then read from its string slot. ClickItem has ruled out the slot
  // already open, so the two draws touch different slots.
  MenuStep Describe(int32_t s, int32_t id) {
    Draw(s, ItemLook::kPressed);
    if (textSlot_) Draw(textSlot_, ItemLook::kNormal);
    if (!PumpPressed(kPressedMs)) return MenuStep::kQuit;
    SetMenuResult(id);
    // A script that stops before its next menu command leaves no text to show.
    const char* text = nullptr;
    if (!StepToMenuCommand(context_) || !context_.GetString(kScriptString, kMessageTextSlot, &text) || !text)
      text = "";
    Text(text);
    textSlot_ = s;
    // Otherwise the next Hover would see the mouse leave this slot and draw it normal, losing the
    // pressed look.
    hovered_ = 0;
    return MenuStep::kStay;
  }

  // Shows the item's text, asks, and on yes fades all items while the chosen one grows. The script
  // learns the id from the registers, and the menu leaves.
  MenuStep Use(int32_t s, int32_t id) {
    const UsableItem* item = FindUsableItem(id);
    if (!item) return MenuStep::kStay;
    Draw(s, ItemLook::kPressed);
    if (textSlot_) Draw(textSlot_, ItemLook::kNormal);
    if (!PumpPressed(kPressedMs)) return MenuStep::kQuit;
    textSlot_ = 0;
    Text(item->text);
    if (!PumpPressed(kQuestionMs)) return MenuStep::kQuit;
    const std::string question = std::string(item->name) + kUseQuestion;
    if (!ConfirmDialog(scene_, question.c_str(), context_, 0)) {
      // The dialog also answers false when the game is being left, and only mainState tells that
      // from a plain no.
      if (Records().state->mainState == kMainStateLeave) return MenuStep::kQuit;
      Text("");
      Draw(s, ItemLook::kHover);
      hovered_ = s;
      return MenuStep::kStay;
    }
    float scale = 100 + kZoomStep;
    // Takes 25 frames: alpha goes from 245 to 5 while the scale rises from 100.5 to 112.5 percent.
    for (int32_t alpha = 255 - kZoomAlphaStep; alpha >= 0; alpha -= kZoomAlphaStep, scale += kZoomStep) {
      SetItemsAlpha(alpha);
      Slot(s).SetScale(kZoomPivotX, kZoomPivotY, scale, scale);
      if (!PumpFrame(0)) break;
    }
    SetMenuResult(id);
    return MenuStep::kLeave;
  }

  // Two registers carry the answer: one says that an item was chosen, the other which one.
  void SetMenuResult(int32_t id) {
    context_.SetInt(kScriptRegister, kMenuResultRegister, kMenuItem);
    context_.SetInt(kScriptRegister, kMenuItemRegister, id);
  }

  // Covers the screen, stops the music, plays the movie, uncovers and starts the music again if it
  // is on and its record still says playing.
  MenuStep PlayMovie(int32_t s) {
    const MovieEntry* movie = FindMovie(shownId_[s - 1]);
    if (!movie) return MenuStep::kStay;
    Draw(s, ItemLook::kPressed);
    if (!PumpPressed(kMoviePressedMs)) return MenuStep::kQuit;
    if (!CoverChecked(scene_, context_, s == 2 || s == 4 ? kBlack : kWhite, kFade)) return MenuStep::kQuit;
    if (scene_.sound.GetState(kMusicChannel) == kAudioPlaying) scene_.sound.Stop(kMusicChannel);
    if (!PlayMovieScreen(scene_, context_, movie->file)) return MenuStep::kQuit;
    if (s == 6) CoverScreen(scene_, kBlack);
    if (!UncoverChecked(scene_, context_, kFade)) return MenuStep::kQuit;
    LoopSoundSlot& music = Records().loopSounds->channel[kMusicChannel - 1];
    if (Records().config->musicOn && music.playing) {
      char name[sizeof music.name];
      std::memcpy(name, music.name, sizeof name);
      // Ends the name even when it fills the whole field.
      name[sizeof name - 1] = '\0';
      scene_.sound.Play(kMusicChannel, scene_, name, 0);
    }
    Draw(s, ItemLook::kHover);
    hovered_ = s;
    return MenuStep::kStay;
  }

  // Hover skipped this slot while its text was open, so the look is chosen here from where the
  // mouse is now.
  MenuStep CloseDescription() {
    int x = 0, y = 0;
    scene_.inputRecord.GetPosition(&x, &y);
    const bool over = Slot(textSlot_).HitTest(uint32_t(x), uint32_t(y)) != 0;
    Draw(textSlot_, over ? ItemLook::kHover : ItemLook::kNormal);
    if (over) hovered_ = textSlot_;
    textSlot_ = 0;
    Text("");
    return MenuStep::kStay;
  }

  // A failed frame ends the fade early, but the slots are still hidden and the state cleared
  // before kQuit is returned.
  MenuStep CloseList() {
    bool pumped = true;
    for (int32_t alpha = kFallStart; alpha >= 0 && pumped; alpha -= kRiseStep) {
      SetItemsAlpha(alpha);
      pumped = PumpFrame(0) != 0;
    }
    for (auto& slot : slots_) slot->Show(0);
    if (hovered_) Draw(hovered_, ItemLook::kNormal);
    state_ = kClosed;
    textSlot_ = 0;
    hovered_ = 0;
    return pumped ? MenuStep::kBackToTabs : MenuStep::kQuit;
  }

  MenuStep CloseMovies() {
    scene_.effect.PrepareFade(nullptr, 0, kCaptureScreen);
    for (int32_t s = 2; s <= kItemSlots; ++s) {
      // Slots that held movies beyond the number of items are hidden again: with four items and
      // five movies, slots 5 and 6 go.
      const bool shown = s <= items_.itemCount;
      if (shown) SetItem(s, items_.slotItem[s - 1]);
      Slot(s).Show(shown);
    }
    Text("");
    hovered_ = 0;
    if (!UncoverChecked(scene_, context_, kFade)) return MenuStep::kQuit;
    // Slot 1 keeps its pressed look through the fade and turns normal after it.
    Draw(kMovieShelfSlot, ItemLook::kNormal);
    state_ = kItemList;
    return MenuStep::kStay;
  }

  MenuStep CloseSchedule() {
    scene_.effect.PrepareFade(nullptr, 0, kCaptureScreen);
    schedule_.Show(0);
    // Undoes the alpha 0 that OpenSchedule gave the other slots.
    SetItemsAlpha(255);
    if (!UncoverChecked(scene_, context_, kFade)) return MenuStep::kQuit;
    Draw(kScheduleSlot, ItemLook::kNormal);
    state_ = kItemList;
    hovered_ = 0;
    return MenuStep::kStay;
  }

  MenuShared& shared_;
  Scene& scene_;
  ScriptContext& context_;
  _FILESURFACE sheet_;
  WeekSchedulePanel schedule_;
  std::unique_ptr<_FILELAYER> slots_[kItemSlots];
  ItemSlots items_{};
  // Draw finds its picture here, so an id must be stored before its slot is drawn; SetItem does
  // both.
  int32_t shownId_[kItemSlots] = {};
  int32_t state_ = kClosed;
  // The slot whose description is open, 0 for none. Only Describe sets it, so it always names an
  // item with a description.
  int32_t textSlot_ = 0;
  int32_t hovered_ = 0;
};

}  // namespace

// The page keeps references into shared, which must outlive it.
std::unique_ptr<MenuPage> MakeItemsPage(MenuShared& shared) { return std::make_unique<ItemsPage>(shared); }
