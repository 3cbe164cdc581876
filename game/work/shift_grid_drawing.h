#pragma once
// Drawing onto the shift grid base ("fr_bs001"): the week's date header, the
// staff name plates and the job, auto and OK buttons, shared by the shift
// screen and the developer week editor.
#include <cstdint>

class _FILESURFACE;

// Button looks: columns of the button sheet ("fr_bs012"); job buttons show
// the job sheet's normal or highlighted column.
inline constexpr int32_t kShiftButtonNormal = 0;
inline constexpr int32_t kShiftButtonHover = 54;
inline constexpr int32_t kShiftButtonUnavailable = 108;
inline constexpr int32_t kShiftButtonPressed = 162;

// The dates of `week` (a shift week code) from day `fromDay` on, with the
// digit sheet ("fr_bs003").
void DrawShiftHeader(_FILESURFACE& grid, _FILESURFACE& digits, int32_t week, int32_t fromDay);
// The name plate of staff id 1-15 on grid line 0-5, from the plate sheet
// ("fr_bs005").
void DrawShiftPlate(_FILESURFACE& grid, _FILESURFACE& plates, int32_t line, int32_t id);
// Button region 43-48 in a look; other regions draw nothing.
void DrawShiftButton(_FILESURFACE& grid, _FILESURFACE& jobs, _FILESURFACE& buttons, int32_t region, int32_t look);
