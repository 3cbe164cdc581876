#pragma once
// The save and load list's rules that need no layers: where a row's parts
// go, which sheet cells the status panel takes, the question's text, which
// region the mouse counts as over, and the alphas and scales of the opening
// and closing animations.
#include <cstddef>
#include <cstdint>

// Rows 1-15 of the list art are 34 pixels apart.
inline constexpr int32_t kSaveRowPitch = 34;
inline int32_t RowOffset(int32_t row) { return kSaveRowPitch * (row - 1); }

// Click map regions: 1-15 the rows, then the page tabs and the two buttons.
inline constexpr int kFirstTabRegion = 16;
inline constexpr int kExecuteRegion = 21;
inline constexpr int kBackRegion = 22;
inline bool IsRowRegion(int region) { return region >= 1 && region <= 15; }
inline bool IsTabRegion(int region) { return region >= kFirstTabRegion && region < kFirstTabRegion + 5; }

// The region the list acts on: in load mode an empty row counts as none, and
// the current page's tab always does.
int EffectiveRegion(int region, int page, bool loadMode, const bool (&rowUsed)[15]);

// A digit to draw: its sheet digit at x.
struct PlacedDigit {
  int32_t x;
  int32_t digit;
};
// The slot number 1-99 on a row (x 13 and 25, one digit at 25) or on the
// menu (x 155 and 167, one digit at 167); answers the count.
int32_t SlotNumberDigits(int32_t slot, int32_t tensX, int32_t unitsX, PlacedDigit (&out)[2]);
// The status date: month at 62 (months 1-9), day tens at 94 unless 0, day
// units at 106; answers the count.
int32_t StatusDateDigits(int32_t dateCode, PlacedDigit (&out)[3]);
// The money's five places at x 154, 166, 186, 198, 210, leading zeros left
// out (MoneyDigits of save_slots.h gives the digits).
inline constexpr int32_t kStatusMoneyX[5] = {154, 166, 186, 198, 210};

// The stamina bar's width: 14 pixels for each full 10, none below 10.
inline int32_t StaminaBarWidth(int32_t stamina) { return stamina < 10 ? 0 : stamina / 10 * 14; }
// The parameter bar cell for a value, -1 (no bar) below 10.
inline int32_t ParameterBarCell(int32_t value) { return value < 10 ? -1 : value / 10 - 1; }
// A heroine's cell y on a sheet of size-high cells, -1 outside 1-15.
inline int32_t HeroineCellY(int32_t heroine, int32_t size) {
  return heroine >= 1 && heroine <= 15 ? (heroine - 1) * size : -1;
}

// Looks of the tabs and buttons: their sheet column x.
enum class ControlLook { Normal, Hovered, Pressed };
int32_t TabCellX(ControlLook look);
int32_t TabCellY(int32_t page, bool loadMode);
int32_t ButtonCellX(ControlLook look);
// The execute button's row in save mode and in load mode, and the back
// button's.
int32_t ButtonCellY(bool execute, bool loadMode);

// The question before an overwrite or a load: the slot number in full-width
// digits, then the mode's text.
void SlotQuestion(int32_t slot, bool save, char* out, size_t size);

// One frame of the opening (frames 1-50): the temp layer's visible band
// from y top to y bottom, then the alphas and scales (percent) of the menu,
// the status panel and the list.
struct OpeningStep {
  int32_t bandTop, bandBottom;
  int32_t menuAlpha, statusAlpha, listAlpha;
  float menuScale, statusScale, listScale;
};
inline constexpr int32_t kOpeningFrames = 50;
OpeningStep OpeningAt(int32_t frame);

// One frame of the closing (frames 1-17): the temp layer's alpha, the
// panels' alpha and scale, and how far the list has slid left and the status
// panel right.
struct ClosingStep {
  int32_t tempAlpha;
  int32_t alpha;
  float scale;
  int32_t slide;
};
inline constexpr int32_t kClosingFrames = 17;
ClosingStep ClosingAt(int32_t frame);

// The cover over a page change: 225 falling by 30 a frame, hidden when the
// next step would fall below 0; frame k (1-8) and -1 once hidden.
int32_t PageCoverAlpha(int32_t frame);
