/*
 * Turns slots, dates, frames and control states into plain numbers for drawing: sheet cells, digit
 * places, alphas and scales, besides the question's text. Each function works from its arguments
 * alone and keeps no state, so calls may come in any order and a frame can be computed again.
 */
#include "game/screens/save_list_rules.h"

#include <cstdio>

namespace {

int32_t Clamped(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

float AtLeastFull(float scale) { return scale < 100.0f ? 100.0f : scale; }

constexpr const char* kWideDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

}  // namespace

int EffectiveRegion(int region, int page, bool loadMode, const bool (&rowUsed)[15]) {
  // The row test comes first because it keeps the rowUsed index within 0-14.
  if (IsRowRegion(region) && loadMode && !rowUsed[region - 1]) return 0;
  if (region == kFirstTabRegion + page - 1) return 0;
  return region >= 1 && region <= kBackRegion ? region : 0;
}

int32_t SlotNumberDigits(int32_t slot, int32_t tensX, int32_t unitsX, PlacedDigit (&out)[2]) {
  if (slot < 1 || slot > 99) return 0;
  int32_t count = 0;
  // Slot 42 gives 4 at tensX and 2 at unitsX; slot 7 gives just 7 at unitsX.
  if (slot >= 10) out[count++] = {tensX, slot / 10};
  out[count++] = {unitsX, slot % 10};
  return count;
}

int32_t StatusDateDigits(int32_t dateCode, PlacedDigit (&out)[3]) {
  const int32_t month = dateCode / 100, day = dateCode % 100;
  int32_t count = 0;
  // Code 719 gives 7, 1 and 9, while 805 skips the tens place and gives 8 and 5.
  if (month >= 1 && month <= 9) out[count++] = {62, month};
  if (day / 10 != 0) out[count++] = {94, day / 10};
  out[count++] = {106, day % 10};
  return count;
}

int32_t TabCellX(ControlLook look) { return look == ControlLook::Normal ? 0 : look == ControlLook::Hovered ? 48 : 144; }
int32_t TabCellY(int32_t page, bool loadMode) { return (page - 1) * 30 + (loadMode ? 150 : 0); }
int32_t ButtonCellX(ControlLook look) {
  return look == ControlLook::Normal ? 0 : look == ControlLook::Hovered ? 236 : 708;
}
int32_t ButtonCellY(bool execute, bool loadMode) { return !execute ? 60 : loadMode ? 30 : 0; }

void SlotQuestion(int32_t slot, bool save, char* out, size_t size) {
  // The clamp keeps both indices into the ten-entry digit table in range.
  const int32_t n = Clamped(slot, 0, 99);
  char number[8] = {};
  if (n >= 10) {
    std::snprintf(number, sizeof number, "%s%s", kWideDigits[n / 10], kWideDigits[n % 10]);
  } else {
    std::snprintf(number, sizeof number, "%s", kWideDigits[n]);
  }
  std::snprintf(out, size, "%s%s", number,
                save ? "番のデータを上書きします。\nよろしいですか？" : "番のデータをロードします。\nよろしいですか？");
}

OpeningStep OpeningAt(int32_t frame) {
  OpeningStep step{};
  const int32_t band = Clamped(frame, 0, 10) * 30;
  step.bandTop = 300 - band;
  step.bandBottom = 300 + band;
  // The panels start after the band has opened fully at frame 10. Each reaches alpha 255 and scale
  // 100 on the same frame: the menu at 30, the status panel at 40, the list at 50.
  const int32_t k = frame > 10 ? frame - 10 : 0;
  step.menuAlpha = Clamped(13 * k, 0, 255);
  step.statusAlpha = Clamped(13 * k - 130, 0, 255);
  step.listAlpha = Clamped(13 * k - 260, 0, 255);
  step.menuScale = AtLeastFull(110.0f - 0.5f * float(k));
  step.statusScale = AtLeastFull(115.0f - 0.5f * float(k));
  step.listScale = AtLeastFull(120.0f - 0.5f * float(k));
  return step;
}

ClosingStep ClosingAt(int32_t frame) {
  ClosingStep step{};
  step.tempAlpha = Clamped(64 - 4 * frame, 0, 255);
  // Alpha runs from 240 at frame 1 to 0 at frame 17, where the slide is 306.
  step.alpha = Clamped(240 - 15 * (frame - 1), 0, 255);
  step.scale = 100.5f + 0.5f * float(frame - 1);
  step.slide = frame * (frame + 1);  // 2, then 4 more, then 6 more...
  return step;
}

int32_t PageCoverAlpha(int32_t frame) {
  const int32_t alpha = 225 - 30 * (frame - 1);
  return alpha < 0 ? -1 : alpha;
}
