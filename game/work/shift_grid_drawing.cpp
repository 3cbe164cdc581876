/*
 * Copies cells from the sheets onto the grid surface at fixed places and keeps no state of its
 * own. Each function overwrites only its own cells, so a single plate or button can be redrawn
 * without the rest of the grid.
 */
#include "game/work/shift_grid_drawing.h"

#include "game/system/game_surfaces.h"
#include "game/work/shift_screen_steps.h"

namespace {

constexpr int32_t kDigitWidth = 12, kDigitHeight = 16;
constexpr int32_t kMonthX = 77, kTensX = 99, kUnitsX = 111, kDigitY = 4, kDayStride = 68;
constexpr int32_t kPlateX = 9, kPlateY = 37, kPlateWidth = 54, kPlateHeight = 22, kRowStride = 31;
constexpr int32_t kCellWidth = 40, kCellHeight = 20;
constexpr int32_t kJobButtonX = 580, kJobButtonY = 40, kJobButtonStride = 28;
constexpr int32_t kButtonWidth = 54, kButtonHeight = 22;
constexpr int32_t kAutoX = 573, kAutoY = 172, kAutoSheetY = 22;
constexpr int32_t kOkX = 573, kOkY = 198, kOkSheetY = 0;

}  // namespace

void DrawShiftHeader(_FILESURFACE& grid, _FILESURFACE& digits, int32_t week, int32_t fromDay) {
  int32_t dates[kWeekDays] = {};
  ShiftWeekDates(week, dates);
  // A negative start draws the whole week, and one past the last day draws nothing.
  for (int32_t d = fromDay < 0 ? 0 : fromDay; d < kWeekDays; ++d) {
    // The first five days use the sheet's top digit row, d = 5 the row at 16 and d = 6 the row at
    // 32.
    const int32_t sheetY = d < 5 ? 0 : kDigitHeight * (d - 4);
    // Dates are month * 100 + day, so 807 splits into 8 and 7.
    const int32_t month = dates[d] / 100, day = dates[d] % 100;
    const int32_t x = kDayStride * d;
    grid.Blit(kMonthX + x, kDigitY, kDigitWidth, kDigitHeight, &digits, kDigitWidth * month, sheetY);
    // A day below 10 leaves the tens place untouched, so a digit already there stays visible.
    if (day >= 10) {
      grid.Blit(kTensX + x, kDigitY, kDigitWidth, kDigitHeight, &digits, kDigitWidth * (day / 10), sheetY);
    }
    grid.Blit(kUnitsX + x, kDigitY, kDigitWidth, kDigitHeight, &digits, kDigitWidth * (day % 10), sheetY);
  }
}

void DrawShiftPlate(_FILESURFACE& grid, _FILESURFACE& plates, int32_t line, int32_t id) {
  grid.Blit(kPlateX, kPlateY + kRowStride * line, kPlateWidth, kPlateHeight, &plates, 0, kPlateHeight * (id - 1));
}

// For the auto and OK buttons the look is itself the x column in the sheet, so it must be one of
// the kShiftButton values. Job buttons only ask whether it is normal, and any other look shows the
// highlighted cell.
void DrawShiftButton(_FILESURFACE& grid, _FILESURFACE& jobs, _FILESURFACE& buttons, int32_t region, int32_t look) {
  if (region == kShiftAutoRegion) {
    grid.Blit(kAutoX, kAutoY, kButtonWidth, kButtonHeight, &buttons, look, kAutoSheetY);
  } else if (region == kShiftOkRegion) {
    grid.Blit(kOkX, kOkY, kButtonWidth, kButtonHeight, &buttons, look, kOkSheetY);
  } else if (region >= kShiftFirstJobRegion && region <= kShiftLastJobRegion) {
    // The first job region is code 1 at y = 40, and the third is code 3 at y = 96.
    const int32_t code = region - kShiftFirstJobRegion + 1;
    const int32_t sheetX = look == kShiftButtonNormal ? kShiftSheetNormal : kShiftSheetHighlighted;
    grid.Blit(kJobButtonX, kJobButtonY + kJobButtonStride * (code - 1), kCellWidth, kCellHeight, &jobs, sheetX,
              ShiftJobCell(code).y);
  }
}
