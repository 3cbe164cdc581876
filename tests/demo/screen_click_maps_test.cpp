// The demo click maps of the screens that draw their controls themselves
// hold every region where the screen draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "game/screens/config_controls.h"
#include "tests/demo/demo_manifest.h"

namespace {

struct Rect {
  int x, y, w, h;
};

// REGION@X,Y,W,H;... of the manifest line of NAME.
std::map<int, Rect> ClickMapRegions(const std::string& name) {
  std::map<int, Rect> regions;
  for (const demodata::ManifestEntry& entry : demodata::ReadManifest(DEMO_MANIFEST)) {
    if (entry.name != name || entry.kind != "clickmap") continue;
    std::istringstream items(entry.layout);
    for (std::string item; std::getline(items, item, ';');) {
      int region = 0;
      Rect r{};
      if (std::sscanf(item.c_str(), "%d@%d,%d,%d,%d", &region, &r.x, &r.y, &r.w, &r.h) == 5) regions[region] = r;
    }
  }
  return regions;
}

TEST(ScreenClickMaps, ConfigurationRegionsLieWhereTheScreenDrawsThem) {
  const std::map<int, Rect> regions = ClickMapRegions("conf_clm.MCG");
  ASSERT_EQ(regions.size(), size_t(kConfigRegions));
  for (const auto& [region, r] : regions) {
    const ConfigRect drawn = ConfigRegionRect(region);
    EXPECT_EQ(r.x, drawn.x) << region;
    EXPECT_EQ(r.y, drawn.y) << region;
    EXPECT_EQ(r.w, drawn.w) << region;
    EXPECT_EQ(r.h, drawn.h) << region;
  }
}

}  // namespace
