/*
 * Runs the picture gallery as a modal loop on a base layer lent by the caller. Opening draws the
 * first page, then Run polls input, updates the hover, carries out a click and pumps a frame.
 * Pages, sub-pages and modes are redrawn on the base surface and then revealed by a transition,
 * while viewing hides that layer and uses the scene's background and standing pictures. Replay
 * hands control to the scenario loop and may come back. A failed frame or transition travels up as
 * false or kEnd and makes Run return 0.
 */
#include "game/screens/cg_gallery.h"

#include <memory>

#include "game/scenario/bustup_rules.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/scenario_loop.h"
#include "game/scenario/scene.h"
#include "game/screens/cg_gallery_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/new_game_registers.h"
#include "game/screens/persistent_flag_sync.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/screens/system_voice.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

constexpr char kTabSheet[] = "fr_cg024";
constexpr char kSubPageSheet[] = "fr_cg021";
constexpr char kButtonSheet[] = "fr_cg022";
constexpr char kDigitSheet[] = "fr_cg023";
constexpr char kHeadingSheet[] = "fr_cg025";
constexpr char kCursorSheet[] = "fr_cg026";
constexpr char kOpeningPicture[] = "fr_ex001";
constexpr char kFirstArea[] = "fr_cg012";
constexpr char kTitleBackground[] = "fr_st001";
constexpr char kClickMapName[] = "cg_clm";
constexpr char kCursorName[] = "FRM_CGCURBASE";
constexpr int32_t kCursorOrder = 480002;
constexpr int32_t kCursorWidth = 166, kCursorHeight = 126;
// The pressed look lies one cursor width to the right of the normal one in the sheet.
constexpr int32_t kCursorPressedColumn = 166;
constexpr char kMusic[] = "BGM_15.mp2";
constexpr int32_t kMusicChannel = 1;
constexpr int32_t kReplayStartMode = 5;

constexpr int32_t kTabWidth = 82, kTabHeight = 24;
constexpr int32_t kSubPageWidth = 48, kSubPageHeight = 30;
constexpr int32_t kButtonWidth = 102, kButtonHeight = 30;
constexpr GalleryPoint kModePlace{290, 557};
constexpr GalleryPoint kBackPlace{678, 557};
constexpr GalleryPoint kHeadingPlace{136, 24};
constexpr int32_t kHeadingWidth = 192, kHeadingHeight = 36;
constexpr int32_t kDigitWidth = 24, kDigitHeight = 32, kDigitY = 24;
constexpr int32_t kAreaX = 24, kAreaY = 79, kAreaWidth = 754, kAreaHeight = 398;

constexpr int32_t kFade = 10;
constexpr int32_t kModeFade = 25;
constexpr int32_t kVariantFade = 30;
constexpr char kViewOpenMask[] = "APM995O.ACD";
constexpr char kViewCloseMask[] = "APM995C.ACD";
constexpr int32_t kViewMaskSpeed = 24;
constexpr char kPageMask[] = "APM010O.ACD";
constexpr int32_t kPageMaskSpeed = 60;
constexpr char kLateVariantMask[] = "APM026O.ACD";
constexpr int32_t kLateVariantSpeed = 50;
constexpr int32_t kFirstLateEntry = 13;  // page 16's entries from here change along a mask
constexpr uint32_t kPressedMs = 150;
constexpr int32_t kBlack = 0;

// One visit to the gallery. It borrows the scene, context, base layer and records by reference, so
// these must outlive it; the sheets, cursor and click map are its own.
class CgGallery {
 public:
  CgGallery(Scene& scene, ScriptContext& context, _FILELAYER& base)
      : scene_(scene), context_(context), base_(base), records_(Records()), input_(scene.inputRecord) {}

  // Whatever ends the screen, its pictures are let go: the objects by their
  // owners, the base surface's animation here.
  ~CgGallery() {
    StopSystemVoice(scene_.sound.System());
    Surface().ReleaseMca();
  }

  // Returns 1 when the visit ends normally, by the back button, a right click or a replay that
  // does not resume the gallery, and 0 when a confirmed quit or a failed step cuts it short.
  int Run() {
    if (!Opening()) return 0;
    for (;;) {
      input_.Poll();
      if (Framework().signal->PollClose() == 0 || input_.WasReleased(kInputF12) || records_.state->closePending) {
        // Cleared before the question is asked, so a declined quit is not asked again on the next
        // turn.
        records_.state->closePending = 0;
        if (ConfirmQuit(scene_, context_)) return 0;
      }
      // The hover is refreshed before clicks are handled, because Click acts on the region stored
      // here. While a picture is viewed the region is forced to 0.
      Hover(viewing_ ? 0 : HoveredRegion());
      if (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter)) {
        const Step step = Click();
        if (step != Step::kOn) return step == Step::kTitle ? 1 : 0;
      }
      if (input_.WasReleased(kInputRightButton) || input_.WasReleased(kInputEsc)) {
        if (viewing_) {
          if (!EndView()) return 0;
        } else {
          leave_ = true;
        }
      }
      // Leaving is a flag so that the back button and the right button share this ending: the
      // button's current look is drawn, one frame shows it, and it stays for 150 ms.
      if (leave_) {
        DrawButton(kBackPlace, GalleryBackCell(GalleryLook::kCurrent));
        if (!PumpFrame(0)) return 0;
        Framework().timer->Sleep(kPressedMs);
        return 1;
      }
      if (!PumpFrame(0)) return 0;
    }
  }

 private:
  enum class Step { kOn, kTitle, kEnd };

  _FILESURFACE& Surface() { return base_.GetSurface(); }
  PersistentFlags& Persistent() { return *records_.persistent; }

  // The sheets come first because the draw methods blit from them. A failed uncover returns early,
  // with the cursor and click map still null.
  bool Opening() {
    tabs_.Load(kTabSheet);
    subPages_.Load(kSubPageSheet);
    buttons_.Load(kButtonSheet);
    digits_.Load(kDigitSheet);
    headings_.Load(kHeadingSheet);
    ContextFlags flags(context_);
    // This precedes the unlock, percent and replay queries below, which read the same persistent
    // record.
    PullPersistentFlags(Persistent(), flags);

    // The fade is prepared before the new picture is loaded and run after it. The same sequence is
    // repeated below for the gallery page itself.
    scene_.effect.PrepareFade(nullptr, 0, -1);
    scene_.effect.SetOrder(0, 0);
    Surface().LoadInto(kOpeningPicture);
    if (!UncoverChecked(scene_, context_, kFade)) return false;

    scene_.effect.PrepareFade(nullptr, 0, -1);
    scene_.effect.SetOrder(0, 0);
    Surface().LoadInto(kFirstArea);
    for (int32_t p = 0; p < kGalleryPages; ++p)
      if (GalleryPageUnlocked(Persistent(), p)) DrawTab(p, GalleryLook::kNormal);
    page_ = GalleryFirstPage(Persistent());
    // Drawn over the normal look that the loop above may have given this tab.
    DrawTab(page_, GalleryLook::kCurrent);
    DrawSubPageButtons();
    DrawPercent();
    replays_ = GalleryReplaysAvailable(Persistent());
    DrawModeButton(replays_ && page_ != kGalleryOtherPage ? GalleryLook::kNormal : GalleryLook::kUnavailable);
    LoadThumbs();
    if (!UncoverChecked(scene_, context_, kFade)) return false;

    // The cursor and the click map are created once the page is uncovered; Hover and HoveredRegion
    // need them, and Run calls those after a successful Opening.
    cursor_ = std::make_unique<_FILELAYER>(kCursorWidth, kCursorHeight, kCursorOrder, kCursorName);
    CursorLook(0);
    cursor_->SetPosition(float(GalleryThumbPlace(0).x), float(GalleryThumbPlace(0).y));
    cursor_->Show(0);
    Greet();
    PlayMusic();
    map_ = std::make_unique<_CLICKMAP>(kClickMapName, 0, 0);
    return true;
  }

  void Greet() {
    const GalleryVoicePick pick = PickGalleryVoice(Persistent(), records_.message->lastHeroine, GameRandom());
    if (pick.complete) {
      // Completion is written to both the persistent record and the script's flag, so the two
      // agree.
      Persistent().word[kGalleryCompleteWord] = 1;
      context_.SetInt(kScriptFlag, kGalleryCompleteFlag, 1);
    }
    _AUDIOCHANNEL& system = scene_.sound.System();
    system.SetVolume(records_.config->voiceVolume);
    StopSystemVoice(system);
    if (pick.voice) PlaySystemVoice(system, pick.voice);
  }

  void PlayMusic() {
    // With music switched off nothing is played, but the name and the playing mark are still
    // recorded, so the loop slot describes the music this screen wants.
    if (records_.config->musicOn) scene_.sound.Play(kMusicChannel, scene_, kMusic, 0);
    scene_.sound.RecordName(kMusicChannel, kMusic);
    records_.loopSounds->channel[kMusicChannel - 1].playing = 1;
  }

  int32_t HoveredRegion() {
    int x = 0, y = 0;
    input_.GetPosition(&x, &y);
    const int32_t region = map_->RegionAt(uint32_t(x), uint32_t(y));
    // Regions that cannot be used now are reported as 0. They get no highlight, and Click can act
    // on the hovered region without testing locks again.
    return Hoverable(region) ? region : 0;
  }

  bool Hoverable(int32_t region) {
    if (region >= kGalleryFirstThumbRegion && region < kGalleryFirstThumbRegion + kGalleryThumbs) {
      return GalleryItemUnlocked(Persistent(), page_, mode_, ItemIndex(region - kGalleryFirstThumbRegion));
    }
    if (region >= kGalleryFirstTabRegion && region < kGalleryFirstTabRegion + kGalleryPages) {
      const int32_t page = region - kGalleryFirstTabRegion;
      // The current page is excluded, and so is the page without replays while replay mode is on.
      return GalleryPageUnlocked(Persistent(), page) && page != page_ &&
             !(page == kGalleryOtherPage && mode_ == kGalleryReplayMode);
    }
    if (region >= kGalleryFirstSubPageRegion && region < kGalleryFirstSubPageRegion + kGalleryMaxSubPages) {
      const int32_t s = region - kGalleryFirstSubPageRegion;
      // Sub-pages exist in picture mode alone, and the page's own count limits how many of the
      // buttons respond.
      return mode_ == kGalleryPictureMode && s != subPage_ && s < GallerySubPageCount(page_);
    }
    if (region == kGalleryModeRegion) {
      return replays_ && (page_ != kGalleryOtherPage || mode_ == kGalleryReplayMode);
    }
    return region == kGalleryBackRegion;
  }

  // Replay mode has a single sheet of items, so the thumb's place is the index. In picture mode
  // the earlier sub-pages' thumbs are counted in front of it.
  int32_t ItemIndex(int32_t j) const { return mode_ == kGalleryReplayMode ? j : subPage_ * kGalleryThumbs + j; }

  // Draws on a change of region only: the old one goes back to normal before the new one lights
  // up. Thumbs are marked by the cursor layer instead, which just moves when the pointer goes from
  // one thumb to another.
  void Hover(int32_t region) {
    if (region == hovered_) return;
    const bool fromThumb = IsThumb(hovered_);
    if (hovered_) DrawRegion(hovered_, GalleryLook::kNormal);
    if (region) DrawRegion(region, GalleryLook::kHover);
    if (IsThumb(region)) {
      const GalleryPoint at = GalleryThumbPlace(region - kGalleryFirstThumbRegion);
      cursor_->SetPosition(float(at.x), float(at.y));
      if (!fromThumb) cursor_->Show(1);
    } else if (fromThumb) {
      cursor_->Show(0);
    }
    hovered_ = region;
  }

  static bool IsThumb(int32_t region) {
    return region >= kGalleryFirstThumbRegion && region < kGalleryFirstThumbRegion + kGalleryThumbs;
  }

  void DrawRegion(int32_t region, GalleryLook look) {
    if (region >= kGalleryFirstTabRegion && region < kGalleryFirstTabRegion + kGalleryPages) {
      DrawTab(region - kGalleryFirstTabRegion, look);
    } else if (region >= kGalleryFirstSubPageRegion && region < kGalleryFirstSubPageRegion + kGalleryMaxSubPages) {
      DrawSubPage(region - kGalleryFirstSubPageRegion, look);
    } else if (region == kGalleryModeRegion) {
      DrawModeButton(look);
    } else if (region == kGalleryBackRegion) {
      DrawButton(kBackPlace, GalleryBackCell(look));
    }
  }

  Step Click() {
    // While viewing, a click anywhere asks for the next variant, whatever lies under the pointer.
    if (viewing_) return NextVariant() ? Step::kOn : Step::kEnd;
    const int32_t region = hovered_;
    if (IsThumb(region)) {
      if (!PressCursor()) return Step::kEnd;
      const int32_t j = region - kGalleryFirstThumbRegion;
      if (mode_ == kGalleryPictureMode) return View(j) ? Step::kOn : Step::kEnd;
      return Replay(j);
    }
    if (region >= kGalleryFirstTabRegion && region < kGalleryFirstTabRegion + kGalleryPages) {
      return ChangePage(region - kGalleryFirstTabRegion) ? Step::kOn : Step::kEnd;
    }
    if (region >= kGalleryFirstSubPageRegion && region < kGalleryFirstSubPageRegion + kGalleryMaxSubPages) {
      return ChangeSubPage(region - kGalleryFirstSubPageRegion) ? Step::kOn : Step::kEnd;
    }
    if (region == kGalleryModeRegion) return SwitchMode() ? Step::kOn : Step::kEnd;
    if (region == kGalleryBackRegion) leave_ = true;
    return Step::kOn;
  }

  // The caller has already drawn the pressed look; one frame makes it visible and the sleep holds
  // it. Input is not polled meanwhile.
  bool Pressed() {
    if (!PumpFrame(0)) return false;
    Framework().timer->Sleep(kPressedMs);
    return true;
  }

  bool PressCursor() {
    CursorLook(kCursorPressedColumn);
    if (!Pressed()) return false;
    CursorLook(0);
    return true;
  }

  bool View(int32_t j) {
    viewEntry_ = subPage_ * kGalleryThumbs + j;
    char name[kGalleryNameSize];
    // An entry without a first variant returns true before any layer changes, so the gallery
    // simply stays open.
    if (!CgGalleryVariantName(page_, viewEntry_, 0, name)) return true;
    base_.Show(0);
    cursor_->Show(0);
    // The cursor was hidden directly, so the hovered region is forgotten too; otherwise Hover
    // would take the cursor for visible and not show it again.
    hovered_ = 0;
    _FILESURFACE& background = scene_.background.Layer().GetSurface();
    // A standing picture is placed over a background chosen for the entry, while other pictures
    // fill the background layer themselves.
    if (IsStandingPicture(name)) {
      background.LoadInto(CgBustupBackground(page_, viewEntry_));
      scene_.bustups.Show(name, kPlaceCentre, &scene_);
    } else {
      background.LoadInto(name);
    }
    viewing_ = true;
    // Variant 0 is on screen now, so the next click asks for variant 1.
    nextVariant_ = 1;
    return MaskWipe(scene_, kViewOpenMask, kViewMaskSpeed);
  }

  bool NextVariant() {
    char name[kGalleryNameSize];
    // Running out of variants ends the view. With three variants, View shows 0, two clicks show 1
    // and 2, and the third click returns to the thumbnails.
    if (!CgGalleryVariantName(page_, viewEntry_, nextVariant_, name)) return EndView();
    ++nextVariant_;
    if (IsStandingPicture(name)) {
      scene_.bustups.Show(name, kPlaceCentre, &scene_);
    } else {
      scene_.background.Layer().GetSurface().LoadInto(name);
    }
    if (page_ == kGalleryOtherPage && viewEntry_ >= kFirstLateEntry) {
      scene_.effect.PrepareMask(0, kLateVariantMask, -1);
      return scene_.effect.RunMaskTransition(input_, kLateVariantSpeed, 0) != 0;
    }
    return CrossFadeChecked(scene_, context_, kVariantFade);
  }

  // The gallery is put back in front and the viewed pictures are cleared behind it before the
  // closing mask runs. The hide call is made whether or not a standing picture was shown.
  bool EndView() {
    viewing_ = false;
    base_.Show(1);
    BlackBackground();
    scene_.bustups.Hide(kHidePlace + kPlaceCentre, &scene_);
    return MaskWipe(scene_, kViewCloseMask, kViewMaskSpeed);
  }

  void BlackBackground() {
    _FILESURFACE& background = scene_.background.Layer().GetSurface();
    background.SetAlphaAll(1);
    background.Fill(kBlack);
  }

  // Heroine and scene numbers start at 1: the thumb at index 4 on page index 2 sets heroine 3 and
  // scene 5. The heroine and start mode go into both the state record and the script registers.
  Step Replay(int32_t j) {
    GameStateRecord& state = *records_.state;
    StopSystemVoice(scene_.sound.System());
    scene_.sound.Stop(kMusicChannel);
    records_.loopSounds->channel[kMusicChannel - 1].playing = 0;
    state.replayHeroine = page_ + 1;
    state.startMode = kReplayStartMode;
    state.mainState = kMainStateScenario;
    records_.message->lastHeroine = 0;
    context_.SetInt(kScriptRegister, kReplayHeroineRegister, page_ + 1);
    context_.SetInt(kScriptRegister, kReplaySceneRegister, j + 1);
    context_.SetInt(kScriptRegister, kStartModeRegister, kReplayStartMode);
    // The screen is covered before the layers are hidden, so their removal does not show.
    if (!CoverChecked(scene_, context_, kBlack, kFade)) return Step::kEnd;
    base_.Show(0);
    cursor_->Show(0);
    scene_.background.Layer().Show(0);
    BlackBackground();
    if (!RunScenarioLoop(context_, scene_)) return Step::kEnd;
    ResetSceneForTitle(scene_, context_);
    ResetMessageState();
    // This was set to a nonzero value above. If it is still nonzero after the loop, the visit ends
    // here; zero lets the gallery resume below.
    if (state.replayHeroine != 0) return Step::kTitle;

    // The replay returned to the title: the gallery goes on in replay mode.
    context_.LoadFile(kStartupScript);
    InitNewGameRegisters(context_, Persistent());
    state.startMode = 0;
    // The replay registers are cleared after the new-game setup, so these zeros are what remains
    // in them.
    context_.SetInt(kScriptRegister, kReplayHeroineRegister, 0);
    context_.SetInt(kScriptRegister, kReplaySceneRegister, 0);
    context_.SetInt(kScriptRegister, kStartModeRegister, 0);
    base_.Show(1);
    CursorLook(0);
    hovered_ = 0;
    scene_.background.Layer().Show(1);
    scene_.background.Layer().GetSurface().LoadInto(kTitleBackground);
    if (!UncoverFromBlack()) return Step::kEnd;
    PlayMusic();
    // Drops the input gathered during the replay, so it does not act on the gallery.
    input_.Reset();
    return Step::kOn;
  }

  // Covering first gives the uncover a black screen to start from, after the layers were changed.
  bool UncoverFromBlack() {
    CoverScreen(scene_, kBlack);
    return UncoverChecked(scene_, context_, kFade);
  }

  // The new tab shows its current look during the pause while the rest still belongs to the old
  // page. The page index must change before the area, buttons and thumbs are drawn, since they
  // read it.
  bool ChangePage(int32_t page) {
    DrawTab(page, GalleryLook::kCurrent);
    if (!Pressed()) return false;
    DrawTab(page_, GalleryLook::kNormal);
    page_ = page;
    subPage_ = 0;
    // Without this, the next Hover would redraw the newly current tab in its normal look.
    // ChangeSubPage does the same for its button.
    hovered_ = 0;
    DrawArea();
    if (mode_ == kGalleryPictureMode) {
      DrawSubPageButtons();
      if (replays_) DrawModeButton(page_ == kGalleryOtherPage ? GalleryLook::kUnavailable : GalleryLook::kNormal);
    }
    LoadThumbs();
    return MaskWipe(scene_, kPageMask, kPageMaskSpeed);
  }

  bool ChangeSubPage(int32_t s) {
    DrawSubPage(s, GalleryLook::kCurrent);
    if (!Pressed()) return false;
    DrawSubPage(subPage_, GalleryLook::kNormal);
    subPage_ = s;
    hovered_ = 0;
    DrawArea();
    // No animation is loaded here: frames are numbered across the page's sub-pages, so the one
    // already loaded covers the new sub-page as well.
    DrawThumbs();
    return MaskWipe(scene_, kPageMask, kPageMaskSpeed);
  }

  bool SwitchMode() {
    DrawModeButton(GalleryLook::kCurrent);
    if (!Pressed()) return false;
    // The mode flips between the two button draws, so the pressed look comes from the old mode's
    // cell and the hover look from the new one's.
    mode_ = mode_ == kGalleryPictureMode ? kGalleryReplayMode : kGalleryPictureMode;
    // The hovered region stays on this button, so its hover look matches and Hover restores the
    // normal one when the pointer leaves.
    DrawModeButton(GalleryLook::kHover);
    DrawHeading();
    subPage_ = 0;
    DrawArea();
    DrawTab(kGalleryOtherPage,
            mode_ == kGalleryReplayMode ? GalleryLook::kUnavailable : GalleryLook::kNormal);
    DrawSubPageButtons();
    LoadThumbs();
    return CrossFadeChecked(scene_, context_, kModeFade);
  }

  void DrawTab(int32_t page, GalleryLook look) {
    const GalleryPoint at = GalleryTabPlace(page), cell = GalleryTabCell(page, look);
    Surface().Blit(at.x, at.y, kTabWidth, kTabHeight, &tabs_, cell.x, cell.y);
  }

  void DrawSubPage(int32_t s, GalleryLook look) {
    const GalleryPoint at = GallerySubPagePlace(s), cell = GallerySubPageCell(s, look);
    Surface().Blit(at.x, at.y, kSubPageWidth, kSubPageHeight, &subPages_, cell.x, cell.y);
  }

  // Sub-page 0 current, the others normal below the page's count and
  // unavailable from it; in replay mode only the first one counts.
  void DrawSubPageButtons() {
    const int32_t count = mode_ == kGalleryReplayMode ? 1 : GallerySubPageCount(page_);
    DrawSubPage(0, GalleryLook::kCurrent);
    for (int32_t s = 1; s < kGalleryMaxSubPages; ++s)
      DrawSubPage(s, s < count ? GalleryLook::kNormal : GalleryLook::kUnavailable);
  }

  void DrawModeButton(GalleryLook look) { DrawButton(kModePlace, GalleryModeCell(mode_, look)); }

  void DrawButton(GalleryPoint at, GalleryPoint cell) {
    Surface().Blit(at.x, at.y, kButtonWidth, kButtonHeight, &buttons_, cell.x, cell.y);
  }

  void DrawHeading() {
    // The sheet has a row of 36 pixels per mode value, so mode 1 is read from y 36.
    Surface().Blit(kHeadingPlace.x, kHeadingPlace.y, kHeadingWidth, kHeadingHeight, &headings_, 0,
                   kHeadingHeight * mode_);
  }

  // Digit cells lie side by side, 24 pixels wide: a 7 is read from x 168. The figure is drawn
  // once, while the screen opens.
  void DrawPercent() {
    GalleryDigit digits[3];
    const int32_t count = GalleryPercentDigits(GalleryPercent(Persistent()), digits);
    for (int32_t i = 0; i < count; ++i)
      Surface().BlitBlend(digits[i].x, kDigitY, kDigitWidth, kDigitHeight, &digits_, kDigitWidth * digits[i].digit, 0);
  }

  // Repaints the whole thumbnail area and so wipes the old thumbs; the new ones have to be drawn
  // after it.
  void DrawArea() {
    char name[kGalleryNameSize];
    GalleryAreaPicture(GalleryAreaFrames(page_, mode_, subPage_), name);
    Surface().LoadImageRect(kAreaX, kAreaY, kAreaWidth, kAreaHeight, name, 0, 0);
  }

  void LoadThumbs() {
    char name[kGalleryNameSize];
    GalleryThumbAnimation(page_, mode_, name);
    // The previous page's animation is released before the next is loaded into the same surface.
    // Page and mode must already hold their new values, as they choose the file.
    Surface().ReleaseMca();
    Surface().LoadMca(name);
    DrawThumbs();
  }

  void DrawThumbs() {
    for (int32_t j = 0; j < kGalleryThumbs; ++j) {
      const int32_t index = ItemIndex(j);
      // A locked item is skipped, so the area picture stays visible in its place.
      if (!GalleryItemUnlocked(Persistent(), page_, mode_, index)) continue;
      const GalleryPoint at = GalleryThumbPlace(j);
      Surface().DrawMcaFrame(uint32_t(index), at.x, at.y);
    }
  }

  void CursorLook(int32_t column) {
    cursor_->GetSurface().LoadImageRect(0, 0, kCursorWidth, kCursorHeight, kCursorSheet, column, 0);
  }

  Scene& scene_;
  ScriptContext& context_;
  _FILELAYER& base_;
  GameRecords& records_;
  _INPUTSTATE& input_;
  _FILESURFACE tabs_, subPages_, buttons_, digits_, headings_;
  // Null until the end of Opening.
  std::unique_ptr<_FILELAYER> cursor_;
  std::unique_ptr<_CLICKMAP> map_;
  // A starting value that Opening replaces with the first page to show.
  int32_t page_ = kGalleryOtherPage;
  int32_t subPage_ = 0;
  int32_t mode_ = kGalleryPictureMode;
  bool replays_ = false;
  bool viewing_ = false;
  int32_t viewEntry_ = 0;
  int32_t nextVariant_ = 0;
  // Region 0 means that nothing is hovered.
  int32_t hovered_ = 0;
  bool leave_ = false;
};

}  // namespace

int RunCgGallery(Scene& scene, ScriptContext& context, _FILELAYER& base) {
  // The gallery object is a temporary, so its destructor has stopped the voice and released the
  // animation before the caller gets the result.
  return CgGallery(scene, context, base).Run();
}
