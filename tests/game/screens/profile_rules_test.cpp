// The profiles page's rules: which profiles show the face and gauges on
// which dates, the profile lines and their unlocks, and the sheet cells.
#include "game/screens/profile_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "game/work/staff_names.h"

namespace {

// Sets the words at the listed indexes to 1 and leaves the rest at 0, so a case names only the
// unlocks it depends on.
StatusSnapshot WithWords(std::initializer_list<int32_t> words) {
  StatusSnapshot snapshot{};
  for (int32_t w : words) snapshot.word[w] = 1;
  return snapshot;
}

// Dates are month * 100 + day, and neighbouring days pin the edges of a range, as 724 and 725 do
// for heroine 6. Heroines 1 to 5 open without any word; 6 to 14 need word heroine - 2, so 8 opens
// with word 6 but not with 5. Numbers 0 and 16 lie outside the heroines and stay closed.
TEST(ProfileRules, FaceAndGaugesShowByDateAndHire) {
  struct Case {
    int32_t date, heroine;
    std::initializer_list<int32_t> words;
    int open;
  } cases[] = {
      {718, 1, {}, 0},    {718, 3, {}, 0},    {719, 1, {}, 1},    {831, 5, {}, 1},    {828, 2, {}, 1},
      {829, 2, {}, 0},    {718, 6, {4}, 0},   {724, 6, {4}, 0},   {725, 6, {4}, 1},   {807, 6, {4}, 1},
      {808, 6, {4}, 0},   {730, 6, {}, 0},    {730, 7, {4}, 0},   {730, 7, {5}, 1},   {730, 8, {6}, 1},
      {730, 8, {5}, 0},   {807, 9, {7}, 0},   {808, 9, {7}, 1},   {821, 10, {8}, 1},  {815, 11, {9}, 1},
      {815, 11, {8}, 0},  {822, 11, {9}, 0},  {821, 12, {10}, 0}, {822, 12, {10}, 1}, {831, 13, {11}, 1},
      {825, 14, {12}, 1}, {825, 14, {11}, 0}, {730, 15, {}, 0},   {730, 0, {}, 0},    {730, 16, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.date) + " heroine " + std::to_string(c.heroine));
    EXPECT_EQ(IsProfileOpen(c.date, WithWords(c.words), c.heroine), c.open);
  }
}

TEST(ProfileRules, NameButtonsFollowTheirWords) {
  StatusSnapshot snapshot{};
  // The button of heroine h follows word 38 + h, so these two words are those of heroines 1 and
  // 15, the ends of the range.
  snapshot.word[39] = snapshot.word[53] = 1;
  for (int32_t h = 0; h <= 16; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(ProfileNameEnabled(snapshot, h), h == 1 || h == 15);
  }
}

// The index counts from 0 while heroine numbers count from 1, so index 7 is heroine 8.
// Measurements show once word 24 + index is set, and row 15 of the table is the text shown until
// then: index 3 needs word 27, and word 28 does not help it. Heroine 8 picks her personality from
// words 71 to 73, where 71 wins over 72.
TEST(ProfileRules, LinesOfEachKind) {
  const ProfileTables& t = GameProfileTables();
  struct Case {
    const char* what;
    int32_t index, kind;
    std::initializer_list<int32_t> words;
    std::string expected;
  } cases[] = {
      {"name of the first", 0, kProfileName, {}, HeroineFullName(1)},
      {"name of the last", 14, kProfileName, {}, HeroineFullName(15)},
      {"birthday", 4, kProfileBirthday, {}, t.birthday[4]},
      {"measurements known", 3, kProfileMeasurements, {27}, t.measurements[3]},
      {"measurements of another known", 3, kProfileMeasurements, {28}, t.measurements[15]},
      {"measurements hidden", 14, kProfileMeasurements, {}, t.measurements[15]},
      {"measurements of the last known", 14, kProfileMeasurements, {38}, t.measurements[14]},
      {"personality", 6, kProfilePersonality, {71}, t.personality[6]},
      {"heroine 8, word 71", 7, kProfilePersonality, {71, 72}, t.flaggedPersonality[0]},
      {"heroine 8, word 72", 7, kProfilePersonality, {72}, t.flaggedPersonality[1]},
      {"heroine 8, word 73", 7, kProfilePersonality, {73}, t.flaggedPersonality[1]},
      {"heroine 8, none", 7, kProfilePersonality, {}, t.flaggedPersonality[2]},
      {"index past the heroines", 15, kProfileName, {}, ""},
      {"negative index", -1, kProfileBirthday, {}, ""},
      {"unknown kind", 2, 4, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char out[kProfileTextBytes];
    // The filler shows whether a terminator is written even for an index or kind out of range,
    // which must give an empty string.
    std::memset(out, 'x', sizeof out);
    BuildProfileText(out, sizeof out, WithWords(c.words), c.index, c.kind);
    EXPECT_EQ(std::string(out), c.expected);
  }
}

TEST(ProfileRules, EveryLineIsPresentAndFitsItsBuffer) {
  const StatusSnapshot none{};
  // Words 24 to 38 reveal the measurements of all fifteen heroines, so the two snapshots cover the
  // hidden and the known text.
  const StatusSnapshot all = WithWords({24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38});
  for (int32_t i = 0; i < kProfileHeroines; ++i) {
    for (int32_t kind = 0; kind < kProfileTextKinds; ++kind) {
      SCOPED_TRACE(std::to_string(i) + " kind " + std::to_string(kind));
      for (const StatusSnapshot* snapshot : {&none, &all}) {
        char out[kProfileTextBytes] = {};
        BuildProfileText(out, sizeof out, *snapshot, i, kind);
        EXPECT_GT(std::strlen(out), 0u);
        // A length of kProfileTextBytes - 1 would fill the buffer and might be a cut text, so it
        // counts as a failure too.
        EXPECT_LT(std::strlen(out), kProfileTextBytes - 1);
      }
    }
  }
}

// A short buffer keeps whole characters: a two-byte character that does not
// fit is left out rather than cut after its first byte.
TEST(ProfileRules, ShortBuffersKeepWholeCharacters) {
  const std::string full = HeroineFullName(2);
  // With at least four bytes of name, sizes 1 to 4 cannot hold it with its terminator and have to
  // shorten it.
  ASSERT_GE(full.size(), 4u);
  for (size_t size : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(5)}) {
    SCOPED_TRACE(size);
    char out[8];
    std::memset(out, 'x', sizeof out);
    BuildProfileText(out, size, StatusSnapshot{}, 1, kProfileName);
    const size_t length = std::strlen(out);
    EXPECT_LT(length, size);
    EXPECT_EQ(length % 2, 0u);
    // Together with the two checks above, this stops the text from being cut shorter than needed:
    // size 4 leaves three bytes for text, and only length 2 passes.
    EXPECT_GE(length + 2, size - 1);
    EXPECT_EQ(std::string(out), full.substr(0, length));
    // The byte just past the given size must keep its filler, which proves the size is respected
    // although the array is larger.
    EXPECT_EQ(out[size], 'x');
  }
}

TEST(ProfileRules, SheetCellsAndRegisters) {
  // Available names sit in rows 30 apart, so heroine 15 is at 14 * 30 = 420, and the look picks
  // the column. The unavailable look has its own rows: heroine 7 is at 480, not at 180.
  struct Case {
    int32_t heroine;
    ProfileNameLook look;
    ProfileCell cell;
  } cases[] = {
      {1, ProfileNameLook::kNormal, {528, 0}},
      {3, ProfileNameLook::kHover, {608, 60}},
      {15, ProfileNameLook::kPressed, {768, 420}},
      {7, ProfileNameLook::kUnavailable, {688, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroine);
    const ProfileCell cell = ProfileNameCell(c.heroine, c.look);
    EXPECT_EQ(cell.x, c.cell.x);
    EXPECT_EQ(cell.y, c.cell.y);
  }
  EXPECT_EQ(ProfileFaceRowY(1), 0);
  EXPECT_EQ(ProfileFaceRowY(15), 1120);
  EXPECT_EQ(ProfileParamRegister(1, 0), 116u);
  // Parameters are zero-based and fifteen registers apart: 116 + 2 * 15 + 5 = 151.
  EXPECT_EQ(ProfileParamRegister(6, 2), 151u);
  EXPECT_EQ(ProfileParamRegister(15, 1), 145u);
}

// Each full ten moves one row of 12 down the sheet, starting at ten: 55 gives (5 - 1) * 12 = 48.
// Below ten there is no row, marked by -1, and from 100 on the row stays at 108.
TEST(ProfileRules, GaugeRowsFromTenAndHeldAtTheFullGauge) {
  struct Case {
    int32_t value, row;
  } cases[] = {{-5, -1}, {0, -1},  {9, -1},    {10, 0},    {19, 0},    {20, 12},
               {55, 48}, {99, 96}, {100, 108}, {109, 108}, {150, 108}, {100000, 108}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ProfileGaugeRowY(c.value), c.row);
  }
}

TEST(ProfileRules, ShadeOpensFromTheMiddle) {
  struct Case {
    int32_t step;
    SurfaceRect rect;
  } cases[] = {{1, {0, 270, 800, 330}}, {5, {0, 150, 800, 450}}, {10, {0, 0, 800, 600}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const SurfaceRect r = ProfileShadeRect(c.step);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
  // Both neighbours are checked to show that the stronger alpha belongs to 817 alone among the
  // three.
  EXPECT_EQ(ProfileShadeAlpha(817), 96);
  EXPECT_EQ(ProfileShadeAlpha(816), 64);
  EXPECT_EQ(ProfileShadeAlpha(818), 64);
}

}  // namespace
