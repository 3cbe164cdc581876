// The demo click maps of the screens that draw their controls themselves
// hold every region where the screen draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/config_controls.h"
#include "game/screens/map_rules.h"
#include "tests/demo/demo_manifest.h"

namespace {

// Compares the click-map regions written in the demo manifest with the rectangles the screen code
// gives for the same controls. ClickMapRegions turns one manifest entry into a table by region
// number, and each test looks up the drawn rectangle for a region and compares position and size
// exactly. The counts are asserted as well, because an entry that is not found or does not parse
// gives fewer regions rather than an error.
struct Rect {
  int x, y, w, h;
};

// REGION@X,Y,W,H;... of the manifest line of NAME.
std::map<int, Rect> ClickMapRegions(const std::string& name) {
  // Stays empty when the manifest has no click map of that name, so callers must check the size.
  std::map<int, Rect> regions;
  for (const demodata::ManifestEntry& entry : demodata::ReadManifest(DEMO_MANIFEST)) {
    if (entry.name != name || entry.kind != "clickmap") continue;
    std::istringstream items(entry.layout);
    for (std::string item; std::getline(items, item, ';');) {
      int region = 0;
      Rect r{};
      // "3@10,20,30,40" gives region 3 at 10,20, sized 30 by 40. An item with fewer than five
      // numbers is dropped, and a repeated region keeps its last rectangle.
      if (std::sscanf(item.c_str(), "%d@%d,%d,%d,%d", &region, &r.x, &r.y, &r.w, &r.h) == 5) regions[region] = r;
    }
  }
  return regions;
}

TEST(ScreenClickMaps, ConfigurationRegionsLieWhereTheScreenDrawsThem) {
  const std::map<int, Rect> regions = ClickMapRegions("conf_clm.MCG");
  // The loop walks the manifest's regions, so one left out shows up only in this count.
  ASSERT_EQ(regions.size(), size_t(kConfigRegions));
  for (const auto& [region, r] : regions) {
    const ConfigRect drawn = ConfigRegionRect(region);
    EXPECT_EQ(r.x, drawn.x) << region;
    EXPECT_EQ(r.y, drawn.y) << region;
    EXPECT_EQ(r.w, drawn.w) << region;
    EXPECT_EQ(r.h, drawn.h) << region;
  }
}

struct MapRegionCase {
  const char* map;
  int region;
  MapPoint at;
  int w, h;
};

// Every place with a marker, the switch and the way back can be pointed at
// where the map page draws them.
TEST(ScreenClickMaps, MapRegionsLieWhereTheMarkersStand) {
  std::vector<MapRegionCase> cases = {{"map2_clm.MCG", 14, kMapSwitchAt, kMapSwitchWidth, kMapSwitchHeight},
                                      {"map1_clm.MCG", 6, kSecondMapBackAt, kSecondPlaceWidth, kSecondPlaceHeight}};
  for (int place = 1; place <= kTownPlaces; ++place) {
    if (place != 5) cases.push_back({"map2_clm.MCG", place, PlaceMarkerAt(place), kTownMarkerWidth, kTownMarkerHeight});
  }
  for (int place = kFirstSecondMapPlace; place <= kMapPlaces; ++place) {
    // Second-map regions count on from the town's last place: place kTownPlaces + 1 is region 1.
    cases.push_back({"map1_clm.MCG", place - kTownPlaces, PlaceMarkerAt(place), kSecondPlaceWidth, kSecondPlaceHeight});
  }
  const std::map<std::string, std::map<int, Rect>> maps = {{"map1_clm.MCG", ClickMapRegions("map1_clm.MCG")},
                                                           {"map2_clm.MCG", ClickMapRegions("map2_clm.MCG")}};
  EXPECT_EQ(maps.at("map2_clm.MCG").size(), 13u);
  EXPECT_EQ(maps.at("map1_clm.MCG").size(), 6u);
  for (const MapRegionCase& c : cases) {
    const auto& regions = maps.at(c.map);
    const auto it = regions.find(c.region);
    // Fatal, since the lines below read through the iterator.
    ASSERT_NE(it, regions.end()) << c.map << " " << c.region;
    EXPECT_EQ(it->second.x, c.at.x) << c.map << " " << c.region;
    EXPECT_EQ(it->second.y, c.at.y) << c.map << " " << c.region;
    EXPECT_EQ(it->second.w, c.w) << c.map << " " << c.region;
    EXPECT_EQ(it->second.h, c.h) << c.map << " " << c.region;
  }
}

}  // namespace
