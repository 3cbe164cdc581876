#pragma once
// Week plans: the fixed plans of the regular staff, the weekday-1 switch to
// the planned week, and the daily step that sets today's jobs.
#include "game/work/shift_records.h"

// Clears the job table and writes the fixed plan of the week code (word 170)
// into rows 1-4; other week codes leave the table unassigned.
void ShiftWeekPresets(ShiftRecord* record);
// Moves the next-week plan into the current week and clears the next-week
// plan and the old week's support jobs. The record's job table is scratch.
void StartShiftWeek(WorkVariables& vars, ShiftRecord* record);
// Today's job of every row and the works-today flags, for the record's date
// and weekday.
void ApplyTodayShift(WorkVariables& vars, ShiftRecord* record);
// The daily step up to the night-to-morning transition: a new week on
// weekday 1, the week-start parameter copy on weekday 7, today's shift, and
// the daily flag reset. The record holds the day afterwards.
void RunDailyShiftStep(WorkVariables& vars, ShiftRecord* record);
