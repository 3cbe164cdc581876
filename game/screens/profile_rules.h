#pragma once
// The profiles page of the in-game menu: the heroines' profile texts (game
// content, Shift-JIS), which name buttons and profile panels are unlocked,
// and the places of the page's sheet cells.
#include <cstddef>
#include <cstdint>

#include "game/work/shift_records.h"
#include "plugin/surface.h"

inline constexpr int32_t kProfileHeroines = 15;
inline constexpr size_t kProfileTextBytes = 100;
inline constexpr int32_t kProfileParams = 3;

enum ProfileTextKind : int32_t {
  kProfileName = 0,
  kProfileBirthday = 1,
  kProfileMeasurements = 2,
  kProfilePersonality = 3,
};
inline constexpr int32_t kProfileTextKinds = 4;

struct ProfileTables {
  const char* birthday[kProfileHeroines];
  const char* measurements[kProfileHeroines + 1];  // the last one while they are still hidden
  const char* personality[kProfileHeroines];       // heroine 8's entry is chosen by flags instead
  const char* flaggedPersonality[3];               // heroine 8: word 71; word 72 or 73; neither
};
const ProfileTables& GameProfileTables();

// The profile line of KIND for heroine index 0-14 into OUT (SIZE bytes,
// always terminated, never splitting a double-byte character); empty for an
// index or kind out of range.
void BuildProfileText(char* out, size_t size, const StatusSnapshot& snapshot, int32_t heroineIndex, int32_t kind);

// Whether heroine 1-15's name button can be clicked.
bool ProfileNameEnabled(const StatusSnapshot& snapshot, int32_t heroine);
// Whether the profile of heroine 1-15 shows the face and the parameter
// gauges on DATE (MMDD): 1 or 0.
int IsProfileOpen(int32_t date, const StatusSnapshot& snapshot, int32_t heroine);

// Cells of the menu's tab sheet for the name buttons.
enum class ProfileNameLook { kNormal, kHover, kPressed, kUnavailable };
struct ProfileCell {
  int32_t x, y;
};
ProfileCell ProfileNameCell(int32_t heroine, ProfileNameLook look);

// The row of the face sheet for heroine 1-15.
int32_t ProfileFaceRowY(int32_t heroine);
// The row of the gauge sheet for a parameter VALUE, -1 below 10; values
// above 100 show the full gauge.
int32_t ProfileGaugeRowY(int32_t value);
// The register of parameter K (0-2) of heroine 1-15.
uint32_t ProfileParamRegister(int32_t heroine, int32_t k);

// The darkening layer behind the first profile opens from the middle of the
// screen in kProfileShadeSteps steps (1-based).
inline constexpr int32_t kProfileShadeSteps = 10;
SurfaceRect ProfileShadeRect(int32_t step);
int32_t ProfileShadeAlpha(int32_t date);
