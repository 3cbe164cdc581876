#pragma once
// The save and load screen: the list of one page of 15 slots beside the
// menu with the selected slot's status, the page tabs and the execute and
// back buttons. Its caller builds it for one visit, runs the list and, after
// a load, the scene's rebuild (restore_after_load.h), then destroys it.
#include <cstdint>
#include <memory>

#include "game/screens/save_list_rules.h"
#include "game/screens/save_slots.h"
#include "game/system/click_map.h"
#include "game/system/game_layers.h"

class Scene;
class ScriptContext;

class SaveLoadScreen {
 public:
  SaveLoadScreen();
  SaveLoadScreen(const SaveLoadScreen&) = delete;
  SaveLoadScreen& operator=(const SaveLoadScreen&) = delete;

  // The mode's art on the menu and the list.
  void SetMode(bool save) { save_ = save; }
  // The current page's rows: texts, numbers, icons and the tabs.
  void DrawList();
  // The menu art with the buttons; the status of the selected row when it
  // is used (its slot number, stamina, money, date, weekday, heroine, and
  // the staff column of the status panel).
  void DrawMenu();
  // The markers: the cursor over row (0 hides it) and the selection.
  void PlaceCursor(int32_t row);
  void Select(int32_t row);
  // The status fields of a used slot on the menu and the status panel.
  void DrawStatus(const SaveSlotSummary& summary, int32_t slot);

  SaveSlotSummary rows[kSlotsPerPage] = {};
  int32_t page = 1;
  int32_t selected = 0;  // row 1-15, 0 none
  ControlLook tabLook[kSavePages] = {};
  ControlLook executeLook = ControlLook::Normal;
  ControlLook backLook = ControlLook::Normal;

  _FILELAYER menu;
  _TEXTLAYER menuTime;
  _FILELAYER list;
  _FILELAYER cursor;
  _FILELAYER selection;
  std::unique_ptr<_TEXTLAYER> dates[kSlotsPerPage];
  std::unique_ptr<_TEXTLAYER> times[kSlotsPerPage];
  _FILELAYER status;
  _FILELAYER cover;  // "EF_SAVESCREEN": page changes and the end of a load
  _CLICKMAP clickMap;

 private:
  void DrawDigits(_FILESURFACE& target, const PlacedDigit* digits, int32_t count, int32_t y);
  void DrawStatusFields(const SaveSlotSummary& s, int32_t slot);
  void DrawStaffColumn(const SaveSlotSummary& s);

  bool save_ = true;
  _FILESURFACE digitSheet_;
  _FILESURFACE weekdaySheet_;
  _FILESURFACE staminaSheet_;
  _FILESURFACE heroineSheet_;
  _FILESURFACE iconSheet_;
  _FILESURFACE faceSheet_;
  _FILESURFACE barSheet_;
  _FILESURFACE tabSheet_;
  _FILESURFACE buttonSheet_;
};

// The page's 15 summaries read from their files.
void ScanSaveSlots(SaveLoadScreen& screen, int32_t page);
// The status panel of a used row.
void DrawSlotStatus(int32_t slot, SaveLoadScreen& screen, int32_t row);

// The modal list, save 1 to save and 0 to load: 0 when the program is to
// end, else 1; after a load `loadChosen` is 1 and the caller rebuilds the
// scene.
int RunSaveLoadList(SaveLoadScreen& screen, ScriptContext& context, Scene& scene, int32_t save);

// Saves or loads slot 0-74 (slot file 1-75) without the list; a load ends
// with the cover faded in black. 1 done, 0 when it failed or the pump ended.
int SaveOrLoadSlot(int32_t slot, SaveLoadScreen& screen, int32_t save, ScriptContext& context, Scene& scene);
