/*
 * Draws the town map and the second map straight into the scene's background picture, turns mouse
 * positions into targets and writes the chosen place to script registers. Availability and marks
 * are read once, in the constructor; after that level_ says which map is up and hovered_ which
 * target is highlighted. A change of view keeps one order: prepare the mask, redraw, run the
 * transition, then Enter the new level. A failed transition or a confirmed close skips Enter and
 * is reported to the menu as a failure or a quit.
 */
#include "game/screens/map_page.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/command_menu_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/map_rules.h"
#include "game/screens/menu_sounds.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/system/click_map.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

constexpr int32_t kMapTab = 4;
constexpr int32_t kTabWidth = 132;
constexpr int32_t kTabHeight = 30;
constexpr uint32_t kPressedMs = 200;
constexpr int32_t kForced = 1;
constexpr int32_t kCaptureScreen = -1;
constexpr int32_t kOpaque = 1;
constexpr int32_t kClear = 0;
constexpr uint32_t kBlack = 0;
constexpr int32_t kMarkLayerAlpha = 255;

class MapPage final : public MenuPage {
 public:
  explicit MapPage(MenuShared& shared)
      : shared_(shared),
        scene_(shared.scene),
        clickMap_(kTownClickMap, 0, 0),
        markers_(kTownMarkerSheet),
        secondPlaces_(kSecondMapPlaceSheet),
        switch_(kMapSwitchSheet),
        faces_(kFaceMarkSheet),
        frame_(kMarkFrameSheet) {
    int32_t stored[kMapPlaces + 1] = {};
    // Place p's mark sits in register 645 + p, so place 14 reads 659; entry 0 stays unused.
    for (int32_t p = 1; p <= kMapPlaces; ++p) stored[p] = Register(kPlaceMarkRegister + uint32_t(p));
    places_ = ReadMapPlaces(shared.snapshot, stored, Register(kMenuPlaceRegister));
  }

  int Open() override {
    // The mask is prepared while the old view is still on the screen, since it captures that as
    // the picture to change from; drawing first would lose it.
    scene_.effect.PrepareMask(0, kMapOpenMask, kCaptureScreen);
    scene_.messageWindow.Show(0);
    DrawTownMap();
    // Tabs are stacked in the sheet 30 pixels apart, so tab 4 is copied from y = 3 * 30 = 90 onto
    // entry 3 of the array.
    shared_.tabs[kMapTab - 1]->GetSurface().Blit(0, 0, kTabWidth, kTabHeight, &shared_.tabSheet, 0,
                                                  (kMapTab - 1) * kTabHeight);
    if (!Transition()) return 0;
    Enter(MapLevel::kTown);
    return 1;
  }

  void Hover(int32_t x, int32_t y) override {
    const MapTarget target = TargetAt(x, y);
    // Redraws happen on a change of target alone. The current place is not a target, so its own
    // look is not overwritten by the normal one below.
    if (target == hovered_) return;
    DrawTarget(hovered_, MapLook::kNormal);
    DrawTarget(target, MapLook::kHover);
    hovered_ = target;
  }

  // The target is worked out afresh from the click position, not taken from hovered_, so a click
  // without an earlier hover works too.
  MenuStep Click(int32_t x, int32_t y) override {
    const MapTarget target = TargetAt(x, y);
    switch (target.kind) {
      case MapTargetKind::kPlace:
        return Choose(target.place);
      case MapTargetKind::kSwitch:
        return ToSecondMap();
      case MapTargetKind::kBack:
        return BackToTown();
      case MapTargetKind::kNone:
        break;
    }
    return MenuStep::kStay;
  }

  // Steps back one level: from the second map to the town map, staying on the page, and from the
  // town map to the tabs with the scene's picture restored.
  MenuStep Back() override {
    if (level_ == MapLevel::kSecond) {
      scene_.effect.PrepareMask(0, kMapCloseMask, kCaptureScreen);
      DrawTownMap();
      if (!Transition()) return MenuStep::kQuit;
      Enter(MapLevel::kTown);
      return MenuStep::kStay;
    }
    scene_.effect.PrepareMask(0, kMapCloseMask, kCaptureScreen);
    scene_.messageWindow.Show(1);
    _FILESURFACE& marks = scene_.tempLayer.Layer().GetSurface();
    scene_.tempLayer.Layer().Show(0);
    marks.Fill(kBlack);
    marks.SetAlphaAll(kOpaque);
    RestoreBackground();
    if (!Transition()) return MenuStep::kQuit;
    // On the closed level TargetAt finds nothing, so hovers and clicks have no effect until Open
    // runs again.
    Enter(MapLevel::kClosed);
    return MenuStep::kBackToTabs;
  }

 private:
  int32_t Register(uint32_t index) {
    int32_t value = 0;
    shared_.context.GetInt(kScriptRegister, index, &value);
    return value;
  }

  // The same region number means different things on the two maps: region 1 is place 1 in town and
  // place 14 on the second map. The click map loaded by the draw methods and level_ must therefore
  // change together.
  MapTarget TargetAt(int32_t x, int32_t y) {
    return MapTargetAt(level_, clickMap_.RegionAt(uint32_t(x), uint32_t(y)), places_);
  }

  void Enter(MapLevel level) {
    level_ = level;
    // The old target belongs to the picture just replaced; if it were kept, the next Hover would
    // draw its normal look over the new map.
    hovered_ = {MapTargetKind::kNone, 0};
  }

  _FILESURFACE& Background() { return scene_.background.Layer().GetSurface(); }

  // The mask runs at the map's speed, forced; then the close check.
  bool Transition() {
    // The close check runs after a completed transition; if either fails, the callers stop before
    // Enter.
    return scene_.effect.RunMaskTransition(scene_.inputRecord, kMapMaskSpeed, kForced) &&
           PassCloseCheck(scene_, shared_.context);
  }

  // The pressed look stays a moment with the confirm or cancel sound.
  bool Press(const MapTarget& target, bool confirm) {
    DrawTarget(target, MapLook::kPressed);
    PlayMenuSe(scene_.SystemVoice(), confirm);
    // The frame is pumped before the sleep so that the pressed look is on the screen for those 200
    // ms.
    if (!PumpFrame(0)) return false;
    Framework().timer->Sleep(kPressedMs);
    return true;
  }

  // Restores the scene before leaving the menu. The registers are written after the transition has
  // succeeded, so a quit on the way leaves the result, the action count and the place untouched.
  MenuStep Choose(int32_t place) {
    if (!Press({MapTargetKind::kPlace, place}, true)) return MenuStep::kQuit;
    scene_.effect.PrepareMask(0, kMapCloseMask, kCaptureScreen);
    scene_.messageWindow.Show(1);
    scene_.tempLayer.Layer().Show(0);
    RestoreBackground();
    if (!Transition()) return MenuStep::kQuit;
    ScriptContext& context = shared_.context;
    context.SetInt(kScriptRegister, kMenuResultRegister, kMenuPlace);
    context.SetInt(kScriptRegister, kDayActionsRegister, Register(kDayActionsRegister) + 1);
    // The constructor reads this same register as the current place, so a page built later marks
    // this choice as current unless a script changes it in between.
    context.SetInt(kScriptRegister, kMenuPlaceRegister, place);
    Enter(MapLevel::kClosed);
    return MenuStep::kLeave;
  }

  MenuStep ToSecondMap() {
    if (!Press({MapTargetKind::kSwitch, 0}, true)) return MenuStep::kQuit;
    scene_.effect.PrepareMask(0, kMapOpenMask, kCaptureScreen);
    DrawSecondMap();
    if (!Transition()) return MenuStep::kQuit;
    Enter(MapLevel::kSecond);
    return MenuStep::kStay;
  }

  // Ends like Back on the second map, but with the button's pressed look and the cancel sound
  // first.
  MenuStep BackToTown() {
    if (!Press({MapTargetKind::kBack, 0}, false)) return MenuStep::kQuit;
    scene_.effect.PrepareMask(0, kMapCloseMask, kCaptureScreen);
    DrawTownMap();
    if (!Transition()) return MenuStep::kQuit;
    Enter(MapLevel::kTown);
    return MenuStep::kStay;
  }

  // The picture the scene showed before the map, with its display effect.
  void RestoreBackground() {
    // The maps were drawn over the scene's own surface, so its picture has to be loaded again by
    // name, and the effect applied anew to the fresh pixels.
    Background().LoadInto(Records().background->name);
    scene_.background.ApplyEffect(scene_.background.EffectType());
  }

  void DrawTarget(const MapTarget& target, MapLook look) {
    switch (target.kind) {
      case MapTargetKind::kPlace:
        DrawPlace(target.place, look);
        break;
      case MapTargetKind::kSwitch: {
        const MapPoint cell = MapSwitchCell(look);
        Background().Blit(kMapSwitchAt.x, kMapSwitchAt.y, kMapSwitchWidth, kMapSwitchHeight, &switch_, cell.x,
                          cell.y);
        break;
      }
      case MapTargetKind::kBack:
        // The way back has a pressed look only.
        if (look == MapLook::kPressed) {
          const MapPoint cell = SecondMapBackCell(look);
          Background().Blit(kSecondMapBackAt.x, kSecondMapBackAt.y, kSecondPlaceWidth, kSecondPlaceHeight,
                            &secondPlaces_, cell.x, cell.y);
        }
        break;
      case MapTargetKind::kNone:
        break;
    }
  }

  void DrawPlace(int32_t place, MapLook look) {
    const MapPoint at = PlaceMarkerAt(place);
    // Places from 14 up use the larger cells of the second map's sheet; lower ones use the town
    // marker sheet.
    if (place >= kFirstSecondMapPlace) {
      const MapPoint cell = SecondPlaceCell(place, look);
      Background().Blit(at.x, at.y, kSecondPlaceWidth, kSecondPlaceHeight, &secondPlaces_, cell.x, cell.y);
    } else {
      const MapPoint cell = TownMarkerCell(place, look);
      Background().Blit(at.x, at.y, kTownMarkerWidth, kTownMarkerHeight, &markers_, cell.x, cell.y);
    }
  }

  void DrawTownMap() {
    Background().LoadInto(kTownMapPicture);
    for (int32_t p = 1; p <= kTownPlaces; ++p) {
      // An unavailable place gets no marker, and MapTargetAt refuses it as a target as well.
      if (places_.available[p]) DrawPlace(p, p == places_.current ? MapLook::kCurrent : MapLook::kNormal);
    }
    clickMap_.Reload(kTownClickMap, 0, 0);
    DrawMarks(1, kTownPlaces);
  }

  void DrawSecondMap() {
    Background().LoadInto(kSecondMapPicture);
    // A current place of 0 or 1-13 is not on this map. The other places here get their cells drawn
    // first when Hover or Press touches them.
    if (places_.current >= kFirstSecondMapPlace && places_.current <= kMapPlaces) {
      DrawPlace(places_.current, MapLook::kCurrent);
    }
    clickMap_.Reload(kSecondClickMap, 0, 0);
    DrawMarks(kFirstSecondMapPlace, kMapPlaces);
  }

  // The marks of places FIRST-LAST on the cleared, shown temp layer.
  void DrawMarks(int32_t first, int32_t last) {
    _FILESURFACE& marks = scene_.tempLayer.Layer().GetSurface();
    // Wipes the marks of the map shown before, which would otherwise stay over the new one.
    marks.SetAlphaAll(kClear);
    scene_.tempLayer.Show(kMarkLayerAlpha);
    for (int32_t p = first; p <= last; ++p) {
      // Unavailable places and the current one already carry mark 0, which plans as kNone and
      // draws nothing.
      const MarkDrawing mark = PlanPlaceMark(p, places_.mark[p]);
      switch (mark.style) {
        case MarkStyle::kFramedFace:
          marks.Blit(mark.at.x, mark.at.y, kMarkFrameSize, kMarkFrameSize, &frame_, 0, 0);
          // Blended after the frame, so that the face lies on top of it.
          marks.BlitBlend(mark.face.x, mark.face.y, kFaceMarkSize, kFaceMarkSize, &faces_, mark.cell.x, mark.cell.y);
          break;
        case MarkStyle::kSpecial:
          marks.Blit(mark.at.x, mark.at.y, kSmallMarkSize, kSmallMarkSize, &faces_, mark.cell.x, mark.cell.y);
          break;
        case MarkStyle::kSmall:
          marks.Blit(mark.at.x, mark.at.y, kSmallMarkSize, kSmallMarkSize,
                     &scene_.chipPanel.Sheet(ChipSheet::kMoodIcons), mark.cell.x, mark.cell.y);
          break;
        case MarkStyle::kNone:
          break;
      }
    }
  }

  MenuShared& shared_;
  Scene& scene_;
  _CLICKMAP clickMap_;
  _FILESURFACE markers_, secondPlaces_, switch_, faces_, frame_;
  // Fixed for the page's lifetime: later changes to the registers do not show here.
  MapPlaces places_{};
  MapLevel level_ = MapLevel::kClosed;
  // The target last drawn with the hover look; kNone draws nothing, so the first Hover on a map
  // has nothing to undo.
  MapTarget hovered_{MapTargetKind::kNone, 0};
};

}  // namespace

std::unique_ptr<MenuPage> MakeMapPage(MenuShared& shared) { return std::make_unique<MapPage>(shared); }
