// The in-game menu's profiles page over the in-memory engine: the name
// buttons' looks, a profile opened from the script's next menu command with
// its texts, picture, face and gauges, the darkening wipe of the first
// profile, a second profile replacing the first, and back.
#include "game/screens/profiles_page.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/screens/profile_rules.h"
#include "game/system/framework_host.h"
#include "game/work/staff_names.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"
#include "tests/game/system/fake_window.h"
#include "video/blit/blit_routines.h"

namespace {

using screentest::Coded;
using screentest::CodedPicture;

// The tag goes into each coded pixel along with its place, so one pixel read back tells which
// picture it came from and from where.
constexpr uint32_t kSheetTag = 0xFF;  // opaque: sheets blend over the panel unchanged
constexpr uint32_t kPanelTag = 0x40;
constexpr int32_t kPanelWidth = 246, kPanelHeight = 284;

// Name button i (0-based) where the menu leaves it once it slid in.
int32_t NameX(int32_t h) { return 80 * ((h - 1) % 2) + 5; }
// h counts from 1, two buttons to a row: h = 4 gives x = 80 * 1 + 5 = 85 and y = 192 + 30 * 1 + 5
// = 227. The 5 keeps the point inside the 80 by 30 button; Start takes it off again to place the
// button's corner.
int32_t NameY(int32_t h) { return 192 + 30 * ((h - 1) / 2) + 5; }

// One profile scene of the script: its text and, when given, its picture.
std::string ProfileScene(const std::string& text, const char* picture = nullptr) {
  // The text goes into string s1, and command 4 is the menu command that ends the scene. Scenes
  // joined end to end are therefore used up one for each profile opened.
  std::string source = "expr s1 \"" + text + "\" =\n";
  if (picture) source += "command 11 \"" + std::string(picture) + "\" 3\n";
  return source + "command 4\n";
}

// A test calls Start once and MakePage for each page it wants. The script's position lives in
// context_, so a new page goes on with the next scene instead of the first one.
class ProfilesPageTest : public scenariotest::ScenarioTest {
 protected:
  // SCRIPT runs after the variables are sized.
  void Start(const std::string& script) {
    // The declare has to come first, because the tests set registers and the scenes set strings
    // that exist only once they are sized.
    LoadMain(context_, "statement declare 5000 1024\ncommand 26\n" + script + "stop\n");
    int32_t id = 0;
    // Runs the declare and halts at command 26, so the first click on a name goes on with the
    // test's own SCRIPT.
    ASSERT_EQ(context_.StepToCommand(&id), 1);
    AddScript("SYSINIT.MES", "statement declare 5000 1024\ncommand 26\nstop\n");
    Framework().surfaceRenderer = &renderer_;
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    Framework().window = &window_;
    // The sizes end exactly at the last cells the tests expect: 768 + 80 = 848 across and 480 + 30
    // = 510 down.
    video_.pictures["fr_ac001.MCG"] = CodedPicture(kSheetTag, 848, 510);
    video_.pictures["fr_pf001.MCG"] = CodedPicture(kSheetTag, 532, 120);
    video_.pictures["fr_pf002.MCG"] = CodedPicture(kSheetTag, 508, 110);
    video_.pictures["fr_pf003.MCG"] = CodedPicture(kPanelTag, kPanelWidth, kPanelHeight);
    // Fifteen faces of 80 rows each, one per heroine; the gauge sheet on the next line holds ten
    // rows of 12.
    video_.pictures["fr_da002.MCG"] = CodedPicture(kSheetTag, 64, 1200);
    video_.pictures["fr_bs015.MCG"] = CodedPicture(kSheetTag, 120, 120);
    for (const char* picture : {"BU_A01.MCG", "BU_B01.MCG"}) video_.pictures[picture] = CodedPicture(kSheetTag, 8, 8);
    tabSheet_ = std::make_unique<_FILESURFACE>("fr_ac001");
    for (int32_t i = 0; i < kMenuNameButtonCount; ++i) {
      // The number in the name has two digits: i = 0 gives FRM_NAMECMD01 and i = 9 gives
      // FRM_NAMECMD10.
      std::string name = "FRM_NAMECMD" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
      names_[i] = std::make_unique<_FILELAYER>(80, 30, 22001 + i, name.c_str());
      names_[i]->SetPosition(float(NameX(i + 1) - 5), float(NameY(i + 1) - 5));
    }
    // FRM_PROFILECO's alpha is checked against this value after a profile opens, so it must differ
    // from the 77 that a later click uses.
    Records().config->windowDensity = 123;
    // A frame count far above what a test reaches, so the pump keeps working until a test lowers
    // it.
    video_.pumpFailsAfter = 100000;
  }

  // The page over the menu's shared objects on DATE with the name words of
  // ENABLED and the snapshot words of WORDS set.
  void MakePage(int32_t date, std::initializer_list<int32_t> enabled, std::initializer_list<int32_t> words = {}) {
    // The page was built over *shared_, so it has to go before the object it refers to.
    page_.reset();
    shared_.reset();
    // Starts from zeros, so names and words set for an earlier case don't carry over.
    snapshot_ = StatusSnapshot{};
    // The unlock of name h is word 38 + h: 39 for the first name, 53 for the fifteenth.
    for (int32_t h : enabled) snapshot_.word[38 + h] = 1;
    for (int32_t w : words) snapshot_.word[w] = 1;
    shared_ =
        std::make_unique<MenuShared>(MenuShared{*scene_, context_, *tabSheet_, {}, {}, snapshot_, date, 1, false});
    // The page gets plain pointers; names_ keeps ownership, and the same layers serve every page a
    // test makes.
    for (int32_t i = 0; i < kMenuNameButtonCount; ++i) shared_->nameButtons[i] = names_[i].get();
    page_ = MakeProfilesPage(*shared_);
    ASSERT_EQ(page_->Open(), 1);
  }

  MenuStep ClickName(int32_t h) { return page_->Click(NameX(h), NameY(h)); }

  // The tab sheet's cell that name button h shows.
  uint32_t NameLook(int32_t h) { return video_.PixelAt(names_[h - 1]->GetSurface().GetHandle(), 0, 0); }
  // The value expected in a button's top left pixel when it shows the cell that starts at (x, y)
  // of the tab sheet.
  static uint32_t Cell(int32_t x, int32_t y) { return Coded(kSheetTag, x, y); }
  // The panel's pixel at (x, y) with the sheet's cell pixel blended over it.
  static uint32_t Blended(int32_t x, int32_t y, int32_t cellX, int32_t cellY) {
    return BlendPixel32(Coded(kPanelTag, x, y), Cell(cellX, cellY));
  }

  LayerInfo Info(const char* name) {
    // Zeroed first, so a layer that isn't found gives a recorded failure and zeros rather than
    // stray values.
    LayerInfo info{};
    EXPECT_EQ(video_.GetLayerInfoByName(name, &info), 0) << name;
    return info;
  }
  // The rectangles are kept in the order they were set: front() is the first since the layer was
  // recorded, back() the one now in force.
  const std::vector<SurfaceRect>& Rects(const char* layer) { return video_.sourceRects[uint32_t(Info(layer).number)]; }
  uint32_t PanelPixel(int32_t x, int32_t y) { return video_.PixelAt(Info("FRM_PROFILEDATA").shown, x, y); }
  // Counts the captures taken into the scene's effect layer. The tests expect one for each profile
  // opened and one more for closing it.
  int EffectCaptures() {
    int n = 0;
    for (const auto& capture : video_.captures) n += capture.target == scene_->effect.Layer().GetSurface().GetHandle();
    return n;
  }
  int32_t Register(uint32_t index) {
    // Stays -1 if the read fails, which none of the expected values equals.
    int32_t value = -1;
    context_.GetInt(kScriptRegister, index, &value);
    return value;
  }
  const BustupSlot& Centre() { return Records().bustups->slot[2]; }
  // The texts drawn by the last profile: the introduction, then the four lines.
  std::vector<std::string> LastTexts() {
    // With fewer than five texts all of them are returned, so the comparison fails instead of
    // reaching before the start of the list.
    const std::vector<std::string>& texts = services_.texts;
    return texts.size() < 5 ? texts : std::vector<std::string>(texts.end() - 5, texts.end());
  }
  std::vector<std::string> Expected(const std::string& intro, int32_t h) {
    std::vector<std::string> out{intro};
    for (int32_t kind = 0; kind < kProfileTextKinds; ++kind) {
      char line[kProfileTextBytes] = {};
      // The lines come from the game's own builder, with the heroine counted from 0. The tests
      // thus check which lines are drawn, for whom and in what order, not their wording.
      BuildProfileText(line, sizeof line, snapshot_, h - 1, kind);
      out.push_back(line);
    }
    return out;
  }

  // Members are destroyed from the last to the first, so the page goes before shared_, and both go
  // before the buttons, sheet, scene and context they were built over. Keep this order when adding
  // members.
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
  screentest::CopyingRenderer renderer_{video_, services_};
  frameworktest::FakeWindow window_;
  std::unique_ptr<_FILESURFACE> tabSheet_;
  std::unique_ptr<_FILELAYER> names_[kMenuNameButtonCount];
  StatusSnapshot snapshot_{};
  std::unique_ptr<MenuShared> shared_;
  std::unique_ptr<MenuPage> page_;
};

TEST_F(ProfilesPageTest, NameButtonsShowTheirUnlocks) {
  Start(ProfileScene("one"));
  MakePage(730, {1, 4, 15});
  for (int32_t h = 1; h <= kMenuNameButtonCount; ++h) {
    SCOPED_TRACE(h);
    const bool enabled = h == 1 || h == 4 || h == 15;
    // An enabled name has its own row in the sheet, so h = 15 shows the cell at y = 420; all
    // locked names share the single cell at (688, 480).
    EXPECT_EQ(NameLook(h), enabled ? Cell(528, 30 * (h - 1)) : Cell(688, 480));
  }
  EXPECT_TRUE(video_.HiddenItself("FRM_PROFILEBASE"));
  EXPECT_TRUE(video_.HiddenItself("FRM_PROFILEDATA"));
  // The panel starts cut to its top 188 rows, which leaves out the face at row 196 and the gauges
  // from row 208.
  EXPECT_EQ(Rects("FRM_PROFILEDATA").front().bottom, 188);
  // The page's objects under their panels.
  const struct {
    const char* name;
    const char* parent;  // null: none
    float x, y;
  } places[] = {
      {"FRM_PROFILEBASE", nullptr, 134, 475},         {"FRM_PROFILECO", "FRM_PROFILEBASE", 12, 5},
      {"FRM_PROBASETEXT", "FRM_PROFILEBASE", 26, 10}, {"FRM_PROFILEDATA", nullptr, 552, 106},
      {"FRM_PROFDATEXT1", "FRM_PROFILEDATA", 50, 38}, {"FRM_PROFDATEXT4", "FRM_PROFILEDATA", 50, 128},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    const LayerInfo info = Info(place.name);
    EXPECT_EQ(info.parent, place.parent ? Info(place.parent).number : 0);
    EXPECT_EQ(info.position[0], place.x);
    EXPECT_EQ(info.position[1], place.y);
  }
  // A click on a locked name or beside the buttons does nothing.
  const int frames = video_.frames;
  EXPECT_EQ(ClickName(2), MenuStep::kStay);
  EXPECT_EQ(page_->Click(400, 100), MenuStep::kStay);
  EXPECT_EQ(video_.frames, frames);
  // No profile was opened, so the register that receives the open heroine's number is still 0.
  EXPECT_EQ(Register(167), 0);
  // Back with no profile open leaves the page at once.
  EXPECT_EQ(page_->Back(), MenuStep::kBackToTabs);
  EXPECT_EQ(video_.frames, frames);
}

// The column of the sheet tells the state: 528 is enabled, 608 lit, 768 open, and 688 locked.
TEST_F(ProfilesPageTest, HoverLightsEnabledNamesButNotTheOpenOne) {
  Start(ProfileScene("one", "BU_A01"));
  MakePage(730, {1, 3});
  page_->Hover(NameX(3), NameY(3));
  EXPECT_EQ(NameLook(3), Cell(608, 60));
  page_->Hover(NameX(2), NameY(2));  // locked: the lit one goes back
  EXPECT_EQ(NameLook(3), Cell(528, 60));
  EXPECT_EQ(NameLook(2), Cell(688, 480));
  page_->Hover(NameX(1), NameY(1));
  EXPECT_EQ(NameLook(1), Cell(608, 0));
  ASSERT_EQ(ClickName(1), MenuStep::kStay);
  EXPECT_EQ(NameLook(1), Cell(768, 0));
  // Name 3 is lit and then left for name 1, which is open: name 3 must go back to its plain cell
  // while name 1 keeps the open look.
  for (int32_t h : {3, 1}) page_->Hover(NameX(h), NameY(h));
  EXPECT_EQ(NameLook(1), Cell(768, 0));
  EXPECT_EQ(NameLook(3), Cell(528, 60));
}

TEST_F(ProfilesPageTest, FirstProfileDarkensThenASecondReplacesIt) {
  // Two profiles are opened; the third scene is there so that a click on the open name would still
  // find one to show.
  Start(ProfileScene("first scene", "BU_A01") + ProfileScene("second scene", "BU_B01") +
        ProfileScene("third scene", "BU_A01"));
  MakePage(817, {1, 3, 4}, {27});
  ASSERT_EQ(ClickName(3), MenuStep::kStay);
  EXPECT_EQ(Register(164), 3);
  EXPECT_EQ(Register(167), 3);
  EXPECT_EQ(LastTexts(), Expected("first scene", 3));
  EXPECT_STREQ(Centre().name, "BU_A01");
  EXPECT_FALSE(video_.HiddenItself("FRM_PROFILEBASE"));
  EXPECT_FALSE(video_.HiddenItself("FRM_PROFILEDATA"));
  EXPECT_EQ(Info("FRM_PROFILECO").alpha, 123);
  EXPECT_EQ(NameLook(3), Cell(768, 60));
  EXPECT_EQ(EffectCaptures(), 1);
  // The darkening layer opens from the middle in ten frames, at 96 on 817.
  const std::vector<SurfaceRect> wipe = Rects("EF_TEMPLAYER");
  ASSERT_EQ(wipe.size(), 10u);
  for (int32_t step = 1; step <= 10; ++step) {
    SCOPED_TRACE(step);
    // Each step adds 30 rows above and below the middle row 300: step 1 shows 270 to 330, step 10
    // the full 0 to 600.
    EXPECT_EQ(wipe[step - 1].top, 300 - 30 * step);
    EXPECT_EQ(wipe[step - 1].bottom, 300 + 30 * step);
    EXPECT_EQ(wipe[step - 1].right, 800);
  }
  EXPECT_FALSE(video_.HiddenItself("EF_TEMPLAYER"));
  EXPECT_EQ(Info("EF_TEMPLAYER").alpha, 96);

  // Changed between two clicks to show that the density is read again for each profile, not kept
  // from the first.
  Records().config->windowDensity = 77;
  ASSERT_EQ(ClickName(4), MenuStep::kStay);
  EXPECT_EQ(Register(167), 4);
  EXPECT_EQ(LastTexts(), Expected("second scene", 4));
  EXPECT_STREQ(Centre().name, "BU_B01");
  EXPECT_EQ(Info("FRM_PROFILECO").alpha, 77);
  EXPECT_EQ(NameLook(3), Cell(528, 60));
  EXPECT_EQ(NameLook(4), Cell(768, 90));
  EXPECT_EQ(Rects("EF_TEMPLAYER").size(), 10u);  // no second wipe
  EXPECT_EQ(EffectCaptures(), 2);
  // The profile already open is not opened again.
  const int frames = video_.frames;
  EXPECT_EQ(ClickName(4), MenuStep::kStay);
  EXPECT_EQ(video_.frames, frames);
}

// The date, the heroine and the hire words decide how much of the panel is shown. The face and
// gauges are drawn into the panel's picture even when its lower part is cut off, so the two are
// checked apart.
TEST_F(ProfilesPageTest, PanelShowsFaceAndGaugesOnlyWhileTheProfileIsOpen) {
  struct Case {
    const char* what;
    int32_t date, heroine;
    std::initializer_list<int32_t> words;
    int32_t params[3];
    bool whole;        // the panel's whole picture shown, not its top 188 rows
    bool face;         // the face blended
    // The row is 12 * (value / 10 - 1): 20 gives 12, 55 gives 48, 100 gives 108. Below ten no
    // gauge is drawn, and values above 100 stay on the last row, as 150 does.
    int32_t gauge[3];  // the gauge row drawn, -1 none
  } cases[] = {
      {"heroine 1: gauges from ten, held full", 730, 1, {}, {9, 10, 150}, true, true, {-1, 0, 108}},
      {"hired heroine 6 in her period", 730, 6, {4}, {55, 0, 100}, true, true, {48, -1, 108}},
      {"heroine 6 before her period", 720, 6, {4}, {55, 20, 30}, false, true, {48, 12, 24}},
      {"heroine 6 not hired", 730, 6, {}, {55, 20, 30}, false, true, {48, 12, 24}},
      {"heroine 9 out of her period", 730, 9, {7}, {55, 20, 30}, false, true, {48, 12, 24}},
      {"no profile on 718", 718, 1, {}, {55, 20, 30}, false, true, {48, 12, 24}},
      {"heroine 15 never", 730, 15, {}, {55, 20, 30}, false, false, {-1, -1, -1}},
  };
  std::string script;
  // One scene for each case, because every click uses one up.
  for (size_t i = 0; i < std::size(cases); ++i) script += ProfileScene("case " + std::to_string(i));
  Start(script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::initializer_list<int32_t> enabled = {c.heroine};
    MakePage(c.date, enabled, c.words);
    // The three parameters lie in blocks of 15 registers, one register per heroine: heroine 6 has
    // 121, 136 and 151.
    for (int32_t k = 0; k < 3; ++k) context_.SetInt(kScriptRegister, 115 + c.heroine + 15 * k, c.params[k]);
    ASSERT_EQ(ClickName(c.heroine), MenuStep::kStay);
    const SurfaceRect shown = Rects("FRM_PROFILEDATA").back();
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.right, 246);
    EXPECT_EQ(shown.bottom, c.whole ? kPanelHeight : 188);
    // The face is 64 by 80 with its corner at (8, 196). This checks its first pixel and the next
    // check its last, at (8 + 63, 196 + 79), so a wrong size or offset shows up.
    EXPECT_EQ(PanelPixel(8, 196), c.face ? Blended(8, 196, 0, 80 * (c.heroine - 1)) : Coded(kPanelTag, 8, 196));
    EXPECT_EQ(PanelPixel(71, 275),
              c.face ? Blended(71, 275, 63, 80 * (c.heroine - 1) + 79) : Coded(kPanelTag, 71, 275));
    for (int32_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      // The gauges are 120 by 12 and start at rows 208, 236 and 264; again the first and last
      // pixels are compared.
      const int32_t y = 208 + 28 * k;
      EXPECT_EQ(PanelPixel(118, y), c.gauge[k] < 0 ? Coded(kPanelTag, 118, y) : Blended(118, y, 0, c.gauge[k]));
      EXPECT_EQ(PanelPixel(237, y + 11),
                c.gauge[k] < 0 ? Coded(kPanelTag, 237, y + 11) : Blended(237, y + 11, 119, c.gauge[k] + 11));
    }
    // The panel's top is never drawn over.
    EXPECT_EQ(PanelPixel(8, 187), Coded(kPanelTag, 8, 187));
  }
}

TEST_F(ProfilesPageTest, EachProfileStartsFromTheCleanPanel) {
  Start(ProfileScene("one") + ProfileScene("two"));
  MakePage(730, {1, 2});
  // Heroine 1's registers 116, 131 and 146. A value of 90 picks gauge row 12 * 8 = 96.
  for (int32_t k = 0; k < 3; ++k) context_.SetInt(kScriptRegister, 116 + 15 * k, 90);
  ASSERT_EQ(ClickName(1), MenuStep::kStay);
  ASSERT_EQ(PanelPixel(118, 208), Blended(118, 208, 0, 96));
  ASSERT_EQ(ClickName(2), MenuStep::kStay);  // heroine 2's parameters are 0
  // The gauge of the first profile has to be gone: with parameters of 0 nothing is drawn here to
  // cover an old one.
  EXPECT_EQ(PanelPixel(118, 208), Coded(kPanelTag, 118, 208));
  EXPECT_EQ(PanelPixel(8, 196), Blended(8, 196, 0, 80));
}

// The cases run in order along one joined script, each starting where the last one stopped. The
// case without a menu command must stay last, since it runs into the final stop.
TEST_F(ProfilesPageTest, PictureIsTheLastBeforeTheNextMenuCommand) {
  struct Case {
    const char* what;
    std::string script;   // up to the menu command that ends this profile's scene
    const char* picture;  // null: none
    const char* text;
  } cases[] = {
      {"no picture before the menu command", ProfileScene("plain"), nullptr, "plain"},
      {"the last of two, the first after the previous menu command",
       "command 11 \"BU_B01\" 3\n" + ProfileScene("two", "BU_A01"), "BU_A01", "two"},
      {"a name too long for its buffer", ProfileScene("long", std::string(100, 'B').c_str()), nullptr, "long"},
      // The script ends before a menu command: what it gave is shown.
      {"the script stops first", "expr s1 \"unfinished\" =\ncommand 11 \"BU_B01\" 3\n", "BU_B01", "unfinished"},
  };
  std::string script;
  for (const Case& c : cases) script += c.script;
  Start(script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakePage(730, {1});
    ASSERT_EQ(ClickName(1), MenuStep::kStay);
    EXPECT_EQ(Centre().shown != 0, c.picture != nullptr);
    if (c.picture) {
      EXPECT_STREQ(Centre().name, c.picture);
    }
    EXPECT_EQ(LastTexts(), Expected(c.text, 1));
    // Closing empties the centre slot. Without that, a case that expects no picture would still
    // find the one shown before it.
    ASSERT_EQ(page_->Back(), MenuStep::kStay);
    ASSERT_FALSE(Centre().shown);
  }
}

TEST_F(ProfilesPageTest, BackClosesTheProfileThenLeavesThePage) {
  Start(ProfileScene("one", "BU_A01"));
  MakePage(730, {1});
  ASSERT_EQ(ClickName(1), MenuStep::kStay);
  ASSERT_TRUE(Centre().shown);
  EXPECT_EQ(page_->Back(), MenuStep::kStay);
  EXPECT_FALSE(Centre().shown);
  EXPECT_TRUE(video_.HiddenItself("FRM_PROFILEBASE"));
  EXPECT_TRUE(video_.HiddenItself("FRM_PROFILEDATA"));
  EXPECT_TRUE(video_.HiddenItself("EF_TEMPLAYER"));
  EXPECT_EQ(Info("EF_TEMPLAYER").alpha, 255);
  // Closing also gives the darkening layer back its full height and, above, its full alpha, so the
  // narrowed band of the wipe isn't left behind.
  const SurfaceRect whole = Rects("EF_TEMPLAYER").back();
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.bottom, 600);
  EXPECT_EQ(NameLook(1), Cell(528, 0));
  // One capture came from opening the profile and one from closing it.
  EXPECT_EQ(EffectCaptures(), 2);
  const int frames = video_.frames;
  EXPECT_EQ(page_->Back(), MenuStep::kBackToTabs);
  EXPECT_EQ(video_.frames, frames);
}

TEST_F(ProfilesPageTest, AFailingFramePumpEndsTheProgram) {
  Start(ProfileScene("one", "BU_A01") + ProfileScene("two"));
  for (int fails : {0, 5, 12}) {
    SCOPED_TRACE(fails);
    // Each round needs a new page, because the failed click broke off partway through opening the
    // last one.
    MakePage(730, {1});
    // Counted from the frames already shown, so the pump gives out 0, 5 or 12 frames into this
    // click whatever ran before.
    video_.pumpFailsAfter = video_.frames + fails;
    EXPECT_EQ(ClickName(1), MenuStep::kQuit);
    video_.pumpFailsAfter = 100000;
  }
  MakePage(730, {1});
  ASSERT_EQ(ClickName(1), MenuStep::kStay);
  // The very next frame fails, which shows that closing a profile runs frames too and passes their
  // failure on.
  video_.pumpFailsAfter = video_.frames;
  EXPECT_EQ(page_->Back(), MenuStep::kQuit);
}

}  // namespace
