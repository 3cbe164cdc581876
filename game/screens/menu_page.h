#pragma once
// A page of the in-game menu (profiles, map, items) that runs inside the
// menu's frame loop. The menu builds its pages when it starts, after its own
// tab and name-button layers, and destroys them on every way out; a page
// draws only its own objects and the shared ones it is handed.
#include <cstdint>

#include "game/work/shift_records.h"

class Scene;
class ScriptContext;
class _FILELAYER;
class _FILESURFACE;

inline constexpr int32_t kMenuTabCount = 6;
inline constexpr int32_t kMenuNameButtonCount = 15;

// What the menu owns and its pages may draw into or read.
struct MenuShared {
  Scene& scene;
  ScriptContext& context;
  _FILESURFACE& tabSheet;                         // "fr_ac001"
  _FILELAYER* tabs[kMenuTabCount];                // "FRM_BASECMD01"-"06"
  _FILELAYER* nameButtons[kMenuNameButtonCount];  // "FRM_NAMECMD01"-"15"
  const StatusSnapshot& snapshot;                 // read once when the menu starts
  int32_t date;                                   // register 253
  int32_t weekday;                                // register 254
  bool eveningMenu;
};

// What a click or a back action on a page asks of the menu.
enum class MenuStep {
  kStay,          // the page goes on
  kBackToTabs,    // the page closed itself; the menu returns to its tab column (on the
                  // profiles page: the name buttons slide away first)
  kBackRequest,   // the menu's back action runs, as for a right click
  kLeave,         // the column closes (SpreadMenuColumn close) and the menu leaves with 1
  kQuit,          // the program is to end: the menu returns 0
};

class MenuPage {
 public:
  virtual ~MenuPage() = default;
  // Runs after the tab column collapsed for this page's tab: 0 when the
  // program is to end.
  virtual int Open() = 0;
  // The mouse at (x, y) on this page: hover looks change.
  virtual void Hover(int32_t x, int32_t y) = 0;
  // A left click or Enter at (x, y).
  virtual MenuStep Click(int32_t x, int32_t y) = 0;
  // A right click, Esc or a back request (the cancel sound already played).
  virtual MenuStep Back() = 0;
  // Around a sub-screen (history, the save and load list) opened from the
  // message window: hide what the page shows, and show it again as its state
  // says.
  virtual void HideForSubScreen() {}
  virtual void RestoreAfterSubScreen() {}
};
