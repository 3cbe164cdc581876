#pragma once
// The in-game menu's rules: when a day part ends without the menu, what rest
// and a visit write, the menu's music, the tabs' availability and their cells
// on the tab sheet, the visit targets, and the tab and name-button positions
// of each animation frame.
#include <cstdint>
#include <vector>

#include "game/screens/script_variables.h"

struct StatusSnapshot;

// Register 164's answers.
enum MenuResult : int32_t {
  kMenuPlace = 1,
  kMenuVisit = 2,
  kMenuProfile = 3,
  kMenuItem = 4,
  kMenuRest = 5,
  kMenuNoMenu = 6,
  kMenuEveningRest = 7,
};

inline constexpr int32_t kEveningDayPart = 2;
inline constexpr int32_t kStaminaMax = 100;
inline constexpr int32_t kRestStamina = 40;

// The registers of a menu call as it starts.
struct MenuStart {
  int32_t dayPart;        // register 172
  int32_t actions;        // register 174
  bool secondAllowed;     // flag 2611
  int32_t date;           // register 253
};

// The day part is over and the menu is not shown.
bool DayPartOver(const MenuStart& start);
// Register 172 after the day part ended without the menu.
int32_t DayPartAfterNoMenu(const MenuStart& start);
// The menu shows the evening (date 817 always does).
bool EveningMenu(const MenuStart& start);
// "BGM_02.mp2" after the first day part and on 718 and 818, else "BGM_01.mp2".
const char* MenuMusic(const MenuStart& start);

// What a rest writes and how its chip scene runs.
struct RestOutcome {
  int32_t result;        // register 164
  int32_t dayPart;       // register 172
  int32_t stamina;       // register 161
  bool chipScene;        // the PC chip scene runs (not in the evening)
  int32_t chipVariant;   // its variant: the day part is not 1
  bool fullStamina;      // its full-stamina ending
};
RestOutcome Rest(const MenuStart& start, bool eveningMenu, int32_t stamina);

// Tab numbers 1-6 and the looks of the sheet's columns.
inline constexpr int32_t kTabProfiles = 1, kTabRest = 2, kTabVisit = 3, kTabMap = 4, kTabItems = 5, kTabSystem = 6;
enum class MenuLook : int32_t { kNormal = 0, kHover = 1, kUnavailable = 2, kPressed = 3 };

struct SheetCell {
  int32_t x, y;
  bool operator==(const SheetCell&) const = default;
};
inline constexpr int32_t kTabWidth = 132;
inline constexpr int32_t kNameWidth = 80;
inline constexpr int32_t kMenuRowHeight = 30;

bool TabAvailable(int32_t tab, bool eveningMenu, int32_t date);
// The tab's cell in LOOK (tab 2 of the evening menu in its evening row).
SheetCell TabCell(int32_t tab, MenuLook look, bool eveningMenu);
// The look a tab starts in: normal, or unavailable.
MenuLook TabStartLook(int32_t tab, bool eveningMenu, int32_t date);
// System button 1-5 (load, save, configuration, title, quit) in LOOK.
SheetCell SystemButtonCell(int32_t button, MenuLook look);
// The name of heroine or visit target 1-16 in LOOK.
SheetCell NameCell(int32_t name, MenuLook look);
// The blank unavailable name.
inline constexpr SheetCell kBlankName{528 + 2 * kNameWidth, 480};
// Target 14 while flag 2331 is set.
inline constexpr SheetCell kBlockedVisitName{528 + 2 * kNameWidth, 390};

// The visit page's buttons.
inline constexpr int32_t kVisitButtonCount = 11;
int32_t VisitTarget(int32_t button);  // button 0-10: its target, 0 outside
// Button 0-10 may be chosen: enabled by the snapshot and not visited last.
bool VisitChoosable(int32_t button, const StatusSnapshot& snapshot, int32_t lastVisited);
// The cell button 0-10 shows when the page opens.
SheetCell VisitButtonCell(int32_t button, const StatusSnapshot& snapshot, int32_t lastVisited, bool blocked);

// Name button i's resting place.
struct MenuPoint {
  float x, y;
  bool operator==(const MenuPoint&) const = default;
};
inline constexpr float kTabX = 14;
MenuPoint NameButtonPlace(int32_t button);

// Frame by frame, the tops of the six tabs while the column spreads or
// gathers (SpreadMenuColumn) and while it slides (SlideMenuColumn), and the
// slide step of the name buttons (SlideNameButtons).
std::vector<float> SpreadSteps(bool open);
float SpreadTabY(float step, int32_t tab, bool open);  // tab 0-5
std::vector<float> SlideSteps(bool open);
float SlideTabY(float step);
// Tabs 2-6 (index 1-5) after a slide.
float SlideRestY(int32_t tab);
std::vector<float> NameSlideSteps(bool open);
MenuPoint NameButtonAt(float step, int32_t button);
