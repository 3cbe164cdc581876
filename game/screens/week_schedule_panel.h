#pragma once
// The items page's week schedule panel "FRM_ITEMSCDL": the week's dates, the
// staff lines and their jobs, drawn once when the menu starts and shown
// while the page shows the schedule.
#include "game/system/game_layers.h"

struct MenuShared;

class WeekSchedulePanel {
 public:
  // Drawn for the menu's date and placed; hidden.
  explicit WeekSchedulePanel(const MenuShared& shared);

  void Show(uint32_t flag) { layer_.Show(flag); }

 private:
  _FILELAYER layer_;
};
