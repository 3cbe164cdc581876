/*
 * Fixed tables and stateless functions that turn a place, a look or a click region into screen
 * corners, sheet cells and targets. ReadMapPlaces gathers availability, marks and the current
 * place into one MapPlaces, which MapTargetAt then uses to judge clicks, while PlanPlaceMark turns
 * a stored mark into a drawing. Places count from 1 and the tables from 0, so a place is checked
 * before it is used as an index.
 */
#include "game/screens/map_rules.h"

namespace {

constexpr int32_t kSpecialMark = 17;
constexpr int32_t kSwitchRegion = 14;
constexpr int32_t kSecondMapPlaces = kMapPlaces - kTownPlaces;
// 18 - 13 + 1 = 6, the region after the five places.
constexpr int32_t kBackRegion = kSecondMapPlaces + 1;
// The back button's row follows the five place rows: 5 * 176 = 880.
constexpr int32_t kSecondMapBackRow = 880;
constexpr MapPoint kSpecialCell{0, 1024};
constexpr int32_t kFaceOffsetX = 4, kFaceOffsetY = 2;
constexpr int32_t kSpecialOffset = 26;  // below a town mark, right of a second-map one

// Marker and mark corners of places 1-18.
constexpr MapPoint kMarkers[kMapPlaces] = {
    {109, 422}, {278, 422}, {106, 314}, {490, 422}, {0, 0},    {666, 422}, {490, 304}, {493, 120}, {578, 120},
    {668, 120}, {488, 2},   {576, 2},   {224, 84},  {24, 230}, {354, 424}, {224, 230}, {184, 20},  {524, 20}};
constexpr MapPoint kMarks[kMapPlaces] = {
    {161, 420}, {333, 420}, {158, 282}, {542, 418}, {0, 0},    {717, 418}, {540, 303}, {546, 118}, {628, 118},
    {720, 118}, {547, 0},   {632, 0},   {274, 52},  {150, 210}, {480, 404}, {350, 210}, {310, 0},  {650, 0}};

bool IsPlace(int32_t place) { return place >= 1 && place <= kMapPlaces; }
bool OnSecondMap(int32_t place) { return place >= kFirstSecondMapPlace && place <= kMapPlaces; }

}  // namespace

bool PlaceAvailable(int32_t place, const StatusSnapshot& snapshot) {
  switch (place) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 13:
      return true;
    // Places 7, 10, 11 and 12 each depend on a snapshot word of their own, open when it is not 0.
    case 7: return snapshot.word[0] != 0;
    case 10: return snapshot.word[1] != 0;
    case 11: return snapshot.word[2] != 0;
    case 12: return snapshot.word[3] != 0;
    default:
      // Lets 14-18 through and refuses everything else, including place 5, whose table corners are
      // just {0, 0}.
      return OnSecondMap(place);
  }
}

int32_t MenuPlaceMark(int32_t place, int32_t stored, bool available, int32_t current) {
  if (!available || place == current || stored < 0 || stored > kSpecialMark) return 0;
  return stored;
}

MapPlaces ReadMapPlaces(const StatusSnapshot& snapshot, const int32_t stored[kMapPlaces + 1], int32_t current) {
  MapPlaces places{};
  places.current = current;
  for (int32_t p = 1; p <= kMapPlaces; ++p) {
    // Availability must be set first, because the mark on the next line depends on it.
    places.available[p] = PlaceAvailable(p, snapshot);
    places.mark[p] = MenuPlaceMark(p, stored[p], places.available[p], current);
  }
  return places;
}

MapPoint PlaceMarkerAt(int32_t place) { return IsPlace(place) ? kMarkers[place - 1] : MapPoint{0, 0}; }

MapPoint PlaceMarkAt(int32_t place) { return IsPlace(place) ? kMarks[place - 1] : MapPoint{0, 0}; }

// The look picks the column and the place the row: place 3 hovered is {84 * 1, 2 * 96} = {84,
// 192}. Reordering MapLook would shift the columns in all four cell functions.
MapPoint TownMarkerCell(int32_t place, MapLook look) {
  return {kTownMarkerWidth * int32_t(look), (place - 1) * kTownMarkerHeight};
}

// Rows start at place 14, so place 16 pressed is {178 * 3, 2 * 176} = {534, 352}.
MapPoint SecondPlaceCell(int32_t place, MapLook look) {
  return {kSecondPlaceWidth * int32_t(look), (place - kFirstSecondMapPlace) * kSecondPlaceHeight};
}

MapPoint SecondMapBackCell(MapLook look) { return {kSecondPlaceWidth * int32_t(look), kSecondMapBackRow}; }

MapPoint MapSwitchCell(MapLook look) { return {kMapSwitchWidth * int32_t(look), 0}; }

MarkDrawing PlanPlaceMark(int32_t place, int32_t mark) {
  MarkDrawing drawing{MarkStyle::kNone, {0, 0}, {0, 0}, {0, 0}};
  if (!IsPlace(place) || mark < 1 || mark > kSpecialMark) return drawing;
  const MapPoint at = PlaceMarkAt(place);
  // Places 3, 13 and 14-18 show which mark they hold; the others show one small mark for any value
  // from 1 to 17.
  const bool framed = OnSecondMap(place) || place == 3 || place == 13;
  if (!framed) {
    drawing.style = MarkStyle::kSmall;
    drawing.at = at;
    drawing.cell = place == 2 ? MapPoint{93, 169} : MapPoint{236, 334};
  } else if (mark == kSpecialMark) {
    drawing.style = MarkStyle::kSpecial;
    // Place 3 at {158, 282} gets the special mark at {158, 308}; place 15 at {480, 404} gets it at
    // {506, 404}.
    drawing.at = OnSecondMap(place) ? MapPoint{at.x + kSpecialOffset, at.y} : MapPoint{at.x, at.y + kSpecialOffset};
    drawing.cell = kSpecialCell;
  } else {
    drawing.style = MarkStyle::kFramedFace;
    drawing.at = at;
    drawing.face = {at.x + kFaceOffsetX, at.y + kFaceOffsetY};
    // Faces are stacked 64 apart: mark 5 starts at y = 256, and mark 16 ends at 1024, where the
    // special cell begins.
    drawing.cell = {0, (mark - 1) * kFaceMarkSize};
  }
  return drawing;
}

MapTarget MapTargetAt(MapLevel level, int32_t region, const MapPlaces& places) {
  constexpr MapTarget kNothing{MapTargetKind::kNone, 0};
  if (level == MapLevel::kTown) {
    // Tested before the range check, which would reject 14 as lying beyond the 13 town places.
    if (region == kSwitchRegion) return {MapTargetKind::kSwitch, 0};
    if (region < 1 || region > kTownPlaces) return kNothing;
    if (!places.available[region] || region == places.current) return kNothing;
    return {MapTargetKind::kPlace, region};
  }
  if (level == MapLevel::kSecond) {
    if (region == kBackRegion) return {MapTargetKind::kBack, 0};
    if (region < 1 || region > kSecondMapPlaces) return kNothing;
    // Region 3 becomes place 16. Availability is not tested, since PlaceAvailable accepts 14-18
    // whatever the snapshot holds.
    const int32_t place = region + kTownPlaces;
    if (place == places.current) return kNothing;
    return {MapTargetKind::kPlace, place};
  }
  return kNothing;
}
