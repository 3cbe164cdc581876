/*
 * Draws the whole week schedule into one layer while the panel is constructed. The job plan is
 * read from script registers, and the rules turn it, with the date, weekday and snapshot, into a
 * list of copies from three sheets. Nothing redraws it later, so a changed plan needs a new panel.
 */
#include "game/screens/week_schedule_panel.h"

#include "game/screens/menu_page.h"
#include "game/screens/week_schedule_rules.h"
#include "game/system/script_context.h"

namespace {

constexpr int32_t kPanelOrder = 25021;
constexpr char kPanelName[] = "FRM_ITEMSCDL";

WeekPlanJobs ReadWeekPlan(const ScriptContext& context) {
  // Zeroed first, so a job whose read stores nothing is 0.
  WeekPlanJobs plan{};
  for (int32_t row = 0; row < kStaffRows; ++row)
    for (int32_t d = 0; d < kWeekDays; ++d)
      context.GetInt(kScriptRegister, ShiftRegisters::WeekPlan(row, d), &plan.job[row][d]);
  return plan;
}

}  // namespace

WeekSchedulePanel::WeekSchedulePanel(const MenuShared& shared)
    : layer_(kScheduleWidth, kScheduleHeight, kPanelOrder, kPanelName) {
  _FILESURFACE& surface = layer_.GetSurface();
  const SchedulePlace place = WeekSchedulePlace(shared.date);
  surface.LoadImageRect(0, 0, kScheduleWidth, kScheduleUpperHeight, "fr_bs001", 0, 0);
  if (place.lowerPart)
    surface.LoadImageRect(0, kScheduleUpperHeight, kScheduleWidth, kScheduleLowerHeight, "fr_bs002", 0, 0);

  _FILESURFACE digits("fr_bs003"), plates("fr_bs005"), cells("fr_bs006");
  const WeekPlanJobs plan = ReadWeekPlan(shared.context);
  // These copies go on top of the background pictures, which must be loaded first.
  for (const ScheduleBlit& b : WeekScheduleBlits(shared.date, shared.weekday, shared.snapshot, plan)) {
    _FILESURFACE* sheet = b.sheet == ScheduleSheet::kDigits       ? &digits
                          : b.sheet == ScheduleSheet::kNamePlates ? &plates
                                                                  : &cells;
    surface.Blit(b.x, b.y, b.w, b.h, sheet, b.sourceX, b.sourceY);
  }

  layer_.SetPosition(float(place.x), float(place.y));
  // The surface keeps its full height; this rectangle limits what is shown to `shownHeight`.
  const SurfaceRect shown{0, 0, kScheduleWidth, place.shownHeight};
  layer_.SetSourceRect(&shown);
  layer_.Show(0);
}
