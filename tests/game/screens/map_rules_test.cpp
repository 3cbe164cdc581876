// The map page's rules: which places can be chosen, which marks survive,
// where markers and marks stand, the sheet cells and what a region means.
#include "game/screens/map_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a snapshot in which just the listed words are 1 and the others 0. The indices are not
// checked and must lie inside the word array.
StatusSnapshot Snapshot(std::initializer_list<int32_t> words) {
  StatusSnapshot snapshot{};
  for (int32_t w : words) snapshot.word[w] = 1;
  return snapshot;
}

struct AvailabilityCase {
  int32_t place;
  int32_t word;  // the snapshot word that opens it, -1 none
  bool always;   // available with no word set
};

// Every place against an empty snapshot, against only its own word and
// against every other word set.
TEST(MapRules, PlaceAvailabilityFollowsItsOwnWordOnly) {
  // Places 7, 10, 11 and 12 depend on words 0 to 3 in that order. Place 5 has no word and is not
  // always open either, so nothing in the snapshot can open it.
  const std::vector<AvailabilityCase> cases = {
      {1, -1, true},  {2, -1, true},  {3, -1, true},  {4, -1, true},  {5, -1, false}, {6, -1, true},
      {7, 0, false},  {8, -1, true},  {9, -1, true},  {10, 1, false}, {11, 2, false}, {12, 3, false},
      {13, -1, true}, {14, -1, true}, {15, -1, true}, {16, -1, true}, {17, -1, true}, {18, -1, true},
  };
  for (const AvailabilityCase& c : cases) {
    EXPECT_EQ(PlaceAvailable(c.place, Snapshot({})), c.always) << c.place;
    StatusSnapshot others{};
    // With no word of its own a place gets all 74 words set here. For place 5 that shows it stays
    // shut even then.
    for (int32_t w = 0; w < 74; ++w) others.word[w] = w == c.word ? 0 : 1;
    EXPECT_EQ(PlaceAvailable(c.place, others), c.always) << c.place;
    if (c.word >= 0) EXPECT_TRUE(PlaceAvailable(c.place, Snapshot({c.word}))) << c.place;
  }
  // Places are numbered from 1 to 18, and a number on either side of that range is unavailable
  // whatever the snapshot says.
  EXPECT_FALSE(PlaceAvailable(0, Snapshot({0, 1, 2, 3})));
  EXPECT_FALSE(PlaceAvailable(19, Snapshot({0, 1, 2, 3})));
}

struct MarkCase {
  int32_t place, stored;
  bool available;
  int32_t current, expected;
};

// A mark survives only if it is between 1 and 17, its place is available and the player is not
// there now. Otherwise the result is 0, no mark. Mark 9 on place 15 is dropped when the current
// place is 15 and kept when it is 14.
TEST(MapRules, MarksAreDroppedOnUnavailableCurrentAndUnknownValues) {
  const std::vector<MarkCase> cases = {
      {1, 5, true, 0, 5},     {1, 17, true, 2, 17}, {1, 16, true, 1, 0},  {7, 3, false, 0, 0},
      {7, 40, true, 0, 0},    {7, 18, true, 0, 0},  {7, -1, true, 0, 0},  {15, 9, true, 15, 0},
      {15, 9, true, 14, 9},   {18, 0, true, 0, 0},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(MenuPlaceMark(c.place, c.stored, c.available, c.current), c.expected)
        << c.place << " " << c.stored << " " << c.available << " " << c.current;
  }
}

TEST(MapRules, ReadPlacesAppliesAvailabilityToMarks) {
  // Indexed by place number, so entry 0 is unused and the array needs one element more than there
  // are places.
  int32_t stored[kMapPlaces + 1] = {};
  // Gives each place a valid mark, wrapping after 17: place 16 gets 17 and place 17 gets 1. A zero
  // in the result can then only come from a rule.
  for (int32_t p = 1; p <= kMapPlaces; ++p) stored[p] = p % 17 + 1;
  stored[7] = 40;
  const MapPlaces places = ReadMapPlaces(Snapshot({0, 2}), stored, 9);
  EXPECT_EQ(places.current, 9);
  for (int32_t p = 1; p <= kMapPlaces; ++p) {
    // Words 0 and 2 open places 7 and 11, which leaves 10 and 12 shut along with 5. Place 7 is
    // open but still loses its mark, since 40 is out of range.
    const bool shut = p == 5 || p == 10 || p == 12;
    EXPECT_EQ(places.available[p], !shut) << p;
    const int32_t expected = shut || p == 9 || p == 7 ? 0 : p % 17 + 1;
    EXPECT_EQ(places.mark[p], expected) << p;
  }
}

struct Box {
  int32_t place;
  MapPoint at;
  int32_t w, h;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x 100
// and one starting at 100 lie apart.
bool Overlap(const Box& a, const Box& b) {
  return a.at.x < b.at.x + b.w && b.at.x < a.at.x + a.w && a.at.y < b.at.y + b.h && b.at.y < a.at.y + a.h;
}

// The markers of one map, with its button, lie on the screen apart from
// each other, so that each can be drawn in its looks alone.
TEST(MapRules, MarkersOfEachMapLieApartOnTheScreen) {
  // Place 0 stands for the map's button, which must keep clear of the markers just as they do of
  // each other.
  std::vector<Box> town = {{0, kMapSwitchAt, kMapSwitchWidth, kMapSwitchHeight}};
  // Place 5 can never be chosen, so its marker position is left out of the check.
  for (int32_t p = 1; p <= kTownPlaces; ++p)
    if (p != 5) town.push_back({p, PlaceMarkerAt(p), kTownMarkerWidth, kTownMarkerHeight});
  std::vector<Box> second = {{0, kSecondMapBackAt, kSecondPlaceWidth, kSecondPlaceHeight}};
  for (int32_t p = kFirstSecondMapPlace; p <= kMapPlaces; ++p)
    second.push_back({p, PlaceMarkerAt(p), kSecondPlaceWidth, kSecondPlaceHeight});
  for (const std::vector<Box>* map : {&town, &second}) {
    for (size_t i = 0; i < map->size(); ++i) {
      const Box& a = (*map)[i];
      EXPECT_GE(a.at.x, 0) << a.place;
      EXPECT_GE(a.at.y, 0) << a.place;
      EXPECT_LE(a.at.x + a.w, 800) << a.place;
      EXPECT_LE(a.at.y + a.h, 600) << a.place;
      // Starting at i + 1 compares each pair once and keeps a box from being tested against
      // itself.
      for (size_t j = i + 1; j < map->size(); ++j) EXPECT_FALSE(Overlap(a, (*map)[j])) << a.place << " " << (*map)[j].place;
    }
  }
  EXPECT_EQ(PlaceMarkerAt(15), (MapPoint{354, 424}));
  EXPECT_EQ(PlaceMarkAt(13), (MapPoint{274, 52}));
  // Place numbers outside the table give the origin and not a read past its ends.
  EXPECT_EQ(PlaceMarkerAt(0), (MapPoint{0, 0}));
  EXPECT_EQ(PlaceMarkAt(19), (MapPoint{0, 0}));
}

struct CellCase {
  const char* what;
  MapPoint got, expected;
};

// Looks are columns and places are rows. A town cell is 84 by 96, so place 13 as current is at 2 *
// 84 = 168 and 12 * 96 = 1152. Second map cells are 178 by 176 with rows counted from place 14,
// and the back button takes the sixth row, 5 * 176 = 880. The switch has a single row with steps
// of 108.
TEST(MapRules, SheetCellsByPlaceAndLook) {
  const std::vector<CellCase> cases = {
      {"town 1 normal", TownMarkerCell(1, MapLook::kNormal), {0, 0}},
      {"town 4 hover", TownMarkerCell(4, MapLook::kHover), {84, 288}},
      {"town 13 current", TownMarkerCell(13, MapLook::kCurrent), {168, 1152}},
      {"town 7 pressed", TownMarkerCell(7, MapLook::kPressed), {252, 576}},
      {"second 14 normal", SecondPlaceCell(14, MapLook::kNormal), {0, 0}},
      {"second 16 current", SecondPlaceCell(16, MapLook::kCurrent), {356, 352}},
      {"second 18 pressed", SecondPlaceCell(18, MapLook::kPressed), {534, 704}},
      {"back pressed", SecondMapBackCell(MapLook::kPressed), {534, 880}},
      {"switch hover", MapSwitchCell(MapLook::kHover), {108, 0}},
      {"switch pressed", MapSwitchCell(MapLook::kPressed), {324, 0}},
  };
  for (const CellCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

struct PlanCase {
  int32_t place, mark;
  MarkStyle style;
  MapPoint at, face, cell;
};

// The place decides whether a mark is small or large, and on the large ones mark 17 takes the
// special style in place of a framed face. Both large styles read their cell at (mark - 1) * 64
// down the sheet, so mark 5 is at 256 and mark 17 at 1024. A framed face sits 4 right and 2 down
// from its frame. Small marks have their own cells, where 1 and 17 share one.
TEST(MapRules, MarkDrawingByPlaceAndMark) {
  const std::vector<PlanCase> cases = {
      {3, 5, MarkStyle::kFramedFace, {158, 282}, {162, 284}, {0, 256}},
      {13, 1, MarkStyle::kFramedFace, {274, 52}, {278, 54}, {0, 0}},
      {13, 17, MarkStyle::kSpecial, {274, 78}, {0, 0}, {0, 1024}},
      {16, 16, MarkStyle::kFramedFace, {350, 210}, {354, 212}, {0, 960}},
      {15, 17, MarkStyle::kSpecial, {506, 404}, {0, 0}, {0, 1024}},
      {2, 4, MarkStyle::kSmall, {333, 420}, {0, 0}, {93, 169}},
      {8, 17, MarkStyle::kSmall, {546, 118}, {0, 0}, {236, 334}},
      {1, 1, MarkStyle::kSmall, {161, 420}, {0, 0}, {236, 334}},
      {4, 0, MarkStyle::kNone, {0, 0}, {0, 0}, {0, 0}},
      {4, 18, MarkStyle::kNone, {0, 0}, {0, 0}, {0, 0}},
      {19, 3, MarkStyle::kNone, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const PlanCase& c : cases) {
    // An unknown place or mark, or mark 0, must give kNone with all points zero.
    const MarkDrawing d = PlanPlaceMark(c.place, c.mark);
    EXPECT_EQ(d.style, c.style) << c.place << " " << c.mark;
    EXPECT_EQ(d.at, c.at) << c.place << " " << c.mark;
    EXPECT_EQ(d.face, c.face) << c.place << " " << c.mark;
    EXPECT_EQ(d.cell, c.cell) << c.place << " " << c.mark;
  }
}

struct TargetCase {
  MapLevel level;
  int32_t region;
  MapTarget expected;
};

// A region number means something only together with the map level. In the town, regions 1 to 13
// are the places themselves and 14 is the switch. On the second map region r is place 13 + r, so 5
// is place 18, and 6 is the back button. The current place and shut places give no target.
TEST(MapRules, RegionsNameChoosablePlacesAndButtons) {
  int32_t stored[kMapPlaces + 1] = {};
  const MapPlaces town = ReadMapPlaces(Snapshot({1}), stored, 4);     // 7, 11, 12 closed
  const MapPlaces second = ReadMapPlaces(Snapshot({}), stored, 15);
  // Targets that are not places carry 0 as their place, and the comparison includes that field.
  constexpr MapTarget kNone{MapTargetKind::kNone, 0};
  const std::vector<TargetCase> townCases = {
      {MapLevel::kTown, 1, {MapTargetKind::kPlace, 1}},  {MapLevel::kTown, 4, kNone},
      {MapLevel::kTown, 5, kNone},                       {MapLevel::kTown, 7, kNone},
      {MapLevel::kTown, 10, {MapTargetKind::kPlace, 10}}, {MapLevel::kTown, 13, {MapTargetKind::kPlace, 13}},
      {MapLevel::kTown, 14, {MapTargetKind::kSwitch, 0}}, {MapLevel::kTown, 15, kNone},
      {MapLevel::kTown, 0, kNone},                        {MapLevel::kClosed, 1, kNone},
      {MapLevel::kClosed, 14, kNone},
  };
  for (const TargetCase& c : townCases) EXPECT_EQ(MapTargetAt(c.level, c.region, town), c.expected) << c.region;
  const std::vector<TargetCase> secondCases = {
      {MapLevel::kSecond, 1, {MapTargetKind::kPlace, 14}}, {MapLevel::kSecond, 2, kNone},
      {MapLevel::kSecond, 5, {MapTargetKind::kPlace, 18}}, {MapLevel::kSecond, 6, {MapTargetKind::kBack, 0}},
      {MapLevel::kSecond, 7, kNone},                       {MapLevel::kSecond, 14, kNone},
      {MapLevel::kSecond, 0, kNone},
  };
  for (const TargetCase& c : secondCases) EXPECT_EQ(MapTargetAt(c.level, c.region, second), c.expected) << c.region;
}

}  // namespace
