#pragma once
// The in-game menu's map page without a device: which places can be chosen,
// the marks drawn beside them, where markers and marks stand, the sheet
// cells of every look, and what a click-map region stands for.
#include <cstdint>

#include "game/work/shift_records.h"

// Places 1-13 lie on the town map, 14-18 on the second map.
inline constexpr int32_t kMapPlaces = 18;
inline constexpr int32_t kTownPlaces = 13;
inline constexpr int32_t kFirstSecondMapPlace = 14;
inline constexpr uint32_t kPlaceMarkRegister = 645;  // + place: the place's mark

inline constexpr char kTownMapPicture[] = "fr_mv003";
inline constexpr char kSecondMapPicture[] = "fr_mv001";
inline constexpr char kSecondMapPlaceSheet[] = "fr_mv002";
inline constexpr char kMapSwitchSheet[] = "fr_mv004";
inline constexpr char kTownMarkerSheet[] = "fr_mv005";
inline constexpr char kFaceMarkSheet[] = "fr_mv006";
inline constexpr char kMarkFrameSheet[] = "fr_mv007";
inline constexpr char kTownClickMap[] = "map2_clm";
inline constexpr char kSecondClickMap[] = "map1_clm";
inline constexpr char kMapOpenMask[] = "APM998O.ACD";
inline constexpr char kMapCloseMask[] = "APM998C.ACD";
inline constexpr int32_t kMapMaskSpeed = 24;

inline constexpr int32_t kTownMarkerWidth = 84;
inline constexpr int32_t kTownMarkerHeight = 96;
inline constexpr int32_t kSecondPlaceWidth = 178;
inline constexpr int32_t kSecondPlaceHeight = 176;
inline constexpr int32_t kMapSwitchWidth = 108;
inline constexpr int32_t kMapSwitchHeight = 30;
inline constexpr int32_t kFaceMarkSize = 64;
inline constexpr int32_t kMarkFrameSize = 72;
inline constexpr int32_t kSmallMarkSize = 46;  // the special mark and the small place mark

// 1 the town map, 2 the second map (0: the page is closed).
enum class MapLevel : int32_t { kClosed = 0, kTown = 1, kSecond = 2 };
enum class MapLook : int32_t { kNormal, kHover, kCurrent, kPressed };

struct MapPoint {
  int32_t x;
  int32_t y;
  bool operator==(const MapPoint&) const = default;
};

// The places as the menu found them when it started: index p for place p.
struct MapPlaces {
  bool available[kMapPlaces + 1];  // second-map places are always available
  int32_t mark[kMapPlaces + 1];    // 0 none, 1-16 a face, 17 the special mark
  int32_t current;                 // register 165: 0 none, 1-18
};

// Whether town place 1-13 can be chosen; second-map places always can.
bool PlaceAvailable(int32_t place, const StatusSnapshot& snapshot);
// STORED the value of a place's mark register. A mark is dropped on an
// unavailable place and on the current one; a value outside 0-17 is none.
int32_t MenuPlaceMark(int32_t place, int32_t stored, bool available, int32_t current);
// STORED[p] the mark register of place p (index 0 unused).
MapPlaces ReadMapPlaces(const StatusSnapshot& snapshot, const int32_t stored[kMapPlaces + 1], int32_t current);

// Top-left corners of place 1-18's marker and mark on the screen.
MapPoint PlaceMarkerAt(int32_t place);
MapPoint PlaceMarkAt(int32_t place);
inline constexpr MapPoint kMapSwitchAt{26, 255};
inline constexpr MapPoint kSecondMapBackAt{484, 230};

// Sheet cells: a town marker in "fr_mv005", a second-map place or the back
// button in "fr_mv002", the switch button in "fr_mv004".
MapPoint TownMarkerCell(int32_t place, MapLook look);
MapPoint SecondPlaceCell(int32_t place, MapLook look);
MapPoint SecondMapBackCell(MapLook look);
MapPoint MapSwitchCell(MapLook look);

// How a mark is drawn: a face of "fr_mv006" over the frame "fr_mv007", the
// special 46x46 cell of "fr_mv006", or the small place mark of the chip
// panel's mood sheet.
enum class MarkStyle : int32_t { kNone, kFramedFace, kSpecial, kSmall };
struct MarkDrawing {
  MarkStyle style;
  MapPoint at;    // the frame, the special cell or the small mark
  MapPoint face;  // the face over the frame
  MapPoint cell;  // the source cell of the face, the special or the small mark
};
MarkDrawing PlanPlaceMark(int32_t place, int32_t mark);

// What a click-map region of a map stands for.
enum class MapTargetKind : int32_t { kNone, kPlace, kSwitch, kBack };
struct MapTarget {
  MapTargetKind kind;
  int32_t place;  // for kPlace: 1-18
  bool operator==(const MapTarget&) const = default;
};
// Region 1-13 of the town map is its place when that is available and not
// the current one, 14 the switch to the second map; region 1-5 of the second
// map is place region + 13 unless current, 6 the way back. Anything else is
// none.
MapTarget MapTargetAt(MapLevel level, int32_t region, const MapPlaces& places);
