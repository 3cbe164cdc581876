// The standing characters and their emotion marks over the in-memory engine:
// places, slides and fades frame by frame, mouths and lip sync, the marks'
// frames, requests and removal, and game command 11 from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/scenario/bustup_view.h"
#include "game/scenario/emotion_marks.h"
#include "game/scenario/emotion_rules.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

// Indexed by slot: right, left, centre, which is the place kind less one. A slot keeps its canvas
// for good, while the place it stands for can change.
const char* const kCanvases[3] = {"BASEBU_RIGHT", "BASEBU_LEFT", "BASEBU_CENTER"};

// A layer that is not found fails the test here and gives a zeroed record, so later checks read
// zeros and not leftovers.
LayerInfo Info(const char* name) {
  LayerInfo info{};
  EXPECT_EQ(Framework().videoLayer->GetLayerInfoByName(name, &info), 0) << name;
  return info;
}

float CanvasX(int32_t slot) { return Info(kCanvases[slot]).position[0]; }
int32_t CanvasAlpha(int32_t slot) { return Info(kCanvases[slot]).alpha; }

// Pictures from the video fixture, scripts from the engine fixture.
class SceneSearch final : public _ISearch {
 public:
  // Keeps references only; both searches have to outlive this object.
  SceneSearch(_ISearch& pictures, _ISearch& scripts) : pictures_(pictures), scripts_(scripts) {}
  int Destroy() override { return 0; }
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  // The pictures are asked first and the scripts only when that fails, so a name known to both is
  // answered by the pictures. Any failure code becomes -1.
  int FindFile(const char* name, FileInfo* out, uint32_t where) override {
    return pictures_.FindFile(name, out, where) == 0 || scripts_.FindFile(name, out, where) == 0 ? 0 : -1;
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

 private:
  _ISearch& pictures_;
  _ISearch& scripts_;
};

// Blits that copy (the marks' frames), text as the scene fixture takes it.
class CopyingRenderer final : public _ISurfaceRenderer {
 public:
  // Plain blits go to the video device so that the tests can read the marks' pixels back; every
  // drawing call besides Blit, StretchBlit included, goes to the text renderer.
  CopyingRenderer(_ISurfaceRenderer& blits, _ISurfaceRenderer& text) : blits_(blits), text_(text) {}
  int Destroy() override { return 0; }
  int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t w, int32_t h, _MEDIARESOURCE* source, int32_t sx,
           int32_t sy, int32_t operation) override {
    return blits_.Blit(target, x, y, w, h, source, sx, sy, operation);
  }
  int StretchBlit(_MEDIARESOURCE* target, _MEDIARESOURCE* source, int32_t x, int32_t y, float sx, float sy) override {
    return text_.StretchBlit(target, source, x, y, sx, sy);
  }
  int DrawText(_MEDIARESOURCE* target, const char* text, uint32_t flags, const SurfaceRect* rect,
               uint32_t colour) override {
    return text_.DrawText(target, text, flags, rect, colour);
  }
  int TextControl(_MEDIARESOURCE* target, int32_t what, int32_t value) override {
    return text_.TextControl(target, what, value);
  }
  int GetTextPending(_MEDIARESOURCE* target, int32_t* shown) override { return text_.GetTextPending(target, shown); }

 private:
  _ISurfaceRenderer& blits_;
  _ISurfaceRenderer& text_;
};

// Scene tests with both searches joined and real blits. The framework pointers are replaced in the
// constructor, before a test builds its Scene, and the test bodies then compare the slot records
// with what the video device saw.
class BustupTest : public ScenarioTest {
 protected:
  BustupTest() {
    Framework().search = &bothSearch_;
    Framework().surfaceRenderer = &renderer_;
    for (const char* name : {"BU_A01", "BU_A02", "BU_B01", "BU_B03", "BU_B04", "BU_B07", "BU_O02"}) {
      AddPicture(std::string(name) + ".MCG", 550, 600, 0xFF808080);
    }
    // Only these three have a mouth animation. BU_B07 has one although its costume has no mouth
    // place, so a test can tell that the file was not asked for; BU_B04 and the A pictures have
    // none.
    for (const char* name : {"BU_B03", "BU_B07", "BU_O02"}) AddPicture(std::string(name) + ".MCA", 64, 32, 0xFF000000);
  }

  // A second call with the same name replaces the picture, which the display effect test uses to
  // turn BU_A01 red.
  void AddPicture(const std::string& name, int32_t width, int32_t height, uint32_t colour) {
    video_.pictures[name] = frameworktest::MemoryPicture{width, height,
                                                         std::vector<uint32_t>(size_t(width) * height, colour)};
  }
  // A sheet whose 64-px cells have the colours CellColour(0..3).
  void AddSheet(const std::string& name) {
    // 256 pixels across make four cells; x / 64 gives cell 0 for x 0 to 63 and cell 3 for x 192 to
    // 255.
    frameworktest::MemoryPicture sheet{256, 64, std::vector<uint32_t>(256 * 64)};
    for (int32_t y = 0; y < 64; ++y) {
      for (int32_t x = 0; x < 256; ++x) sheet.pixels[size_t(y) * 256 + x] = CellColour(x / 64);
    }
    video_.pictures[name + ".MCG"] = sheet;
  }
  // Cells 0 to 3 get blue 0x20, 0x40, 0x60 and 0x80 at full alpha, so a pixel tells both which
  // frame is drawn and whether the layer was cleared.
  static uint32_t CellColour(int32_t cell) { return 0xFF000000u | uint32_t(0x20 * (cell + 1)); }

  // Frames pumped while `run` runs.
  template <typename Run>
  int FramesOf(Run run) {
    // The counter runs on through the whole test, so only its difference belongs to `run`; 0 means
    // the call finished without pumping a frame.
    const int before = video_.frames;
    run();
    return video_.frames - before;
  }
  // Refers to the live record, so a test sees the changes of each later call without fetching the
  // slot again.
  BustupSlot& Slot(int32_t slot) { return Records().bustups->slot[slot]; }
  // ASSERT_EQ returns from this helper only; the test goes on after a failure here.
  void SetRegister(ScriptContext& context, uint32_t index, int32_t value) {
    ASSERT_EQ(context.SetInt(kScriptRegister, index, value), 1);
  }
  int32_t Register(ScriptContext& context, uint32_t index) {
    // -7 is a value no test expects, so a read that leaves it untouched cannot pass as a cleared
    // register.
    int32_t value = -7;
    context.GetInt(kScriptRegister, index, &value);
    return value;
  }

  // The base fixture is built before these members, so the devices they refer to already exist.
  SceneSearch bothSearch_{video_, search_};
  CopyingRenderer renderer_{video_, services_};
};

// Kinds count from 1 and slots from 0, so on an empty scene kind 1 lands in slot 0. Without a
// scene to run frames on, the canvas is at its final x as soon as Show returns.
TEST_F(BustupTest, PlacesPutTheCanvasAtTheirX) {
  const struct {
    int32_t kind, slot;
    float x;
  } cases[] = {{1, 0, 300}, {2, 1, -50}, {3, 2, 125}};
  ScriptContext context;
  Scene scene(context);
  for (const auto& c : cases) {
    EXPECT_EQ(scene.bustups.Show("BU_A01", c.kind, nullptr), 1);
    EXPECT_EQ(CanvasX(c.slot), c.x) << c.kind;
    EXPECT_EQ(Slot(c.slot).shown, 1);
    EXPECT_EQ(Slot(c.slot).character, 1);
    EXPECT_STREQ(Slot(c.slot).name, "BU_A01");
    scene.bustups.HideAll();
    EXPECT_EQ(Slot(c.slot).shown, 0);
  }
  // Kinds outside the places, missing and over-long pictures show nothing.
  EXPECT_EQ(scene.bustups.Show("BU_A01", 0, nullptr), 1);
  // An invalid kind answers 1 and only a picture that cannot be shown answers 0, so the answer
  // alone does not tell whether a slot was filled.
  EXPECT_EQ(scene.bustups.Show("BU_A01", 4, nullptr), 1);
  EXPECT_EQ(scene.bustups.Show("BU_Z01", 1, nullptr), 0);
  // 6 + 60 = 66 characters, over the 63 a name may have. The picture is added all the same, so the
  // refusal comes from the length and not from a missing file.
  const std::string tooLong = "BU_A01" + std::string(60, 'x');
  AddPicture(tooLong + ".MCG", 550, 600, 0xFF808080);
  EXPECT_EQ(scene.bustups.Show(tooLong.c_str(), 1, nullptr), 0);
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(Slot(slot).shown, 0) << slot;
}

// The slide has to finish before the fade starts. The update hook samples both canvases once a
// frame, which shows the order and not just the end state.
TEST_F(BustupTest, ANewCharacterAtTheRightSlidesTheCentredOneLeftFirst) {
  ScriptContext context;
  Scene scene(context);
  ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceCentre, nullptr), 1);
  std::vector<float> centreXs;
  std::vector<int32_t> rightAlphas;
  video_.onUpdate = [&] {
    centreXs.push_back(CanvasX(2));
    rightAlphas.push_back(CanvasAlpha(0));
  };
  // The slide from 125 to -50 takes 14 frames, samples 0 to 13; the fade-in takes 17, samples 14
  // to 30.
  EXPECT_EQ(FramesOf([&] { scene.bustups.Show("BU_B01", kPlaceRight, &scene); }), 14 + 17);
  ASSERT_EQ(centreXs.size(), 31u);
  // The comparison allows equal neighbours, so the two checks after it pin the landing to sample
  // 13 and no earlier.
  EXPECT_TRUE(std::is_sorted(centreXs.begin(), centreXs.begin() + 14, std::greater<float>()));
  EXPECT_GT(centreXs[12], -50.0f);
  EXPECT_EQ(centreXs[13], -50.0f);
  // The first fade frame is 15 and the seventeenth 17 * 15 = 255.
  EXPECT_EQ(rightAlphas[14], 15);
  EXPECT_EQ(rightAlphas[30], 255);
  // The slid character now stands at the left, with the left slot's order.
  EXPECT_EQ(Slot(2).place, kPlaceLeft);
  // Slots 1 and 2 have exchanged places: the slid character keeps slot 2 and its canvas, and the
  // empty slot 1 takes the centre. That way each place still belongs to exactly one slot.
  EXPECT_EQ(Slot(2).order, 2002);
  EXPECT_EQ(Slot(1).place, kPlaceCentre);
  EXPECT_STREQ(Slot(0).name, "BU_B01");
  EXPECT_EQ(CanvasX(0), 300.0f);
}

// A number is a character index, 0 is everyone, and kHidePlace plus a kind names a place. Several
// characters fade together, so hiding both still takes 17 frames. Only the one left at the right
// moves to the centre, 175 pixels in 14 more frames; the one left at the left stays. A target that
// is not there costs no frames.
TEST_F(BustupTest, HidingLeavesASingleCharacterAtTheCentre) {
  const struct {
    int32_t what;
    std::vector<int32_t> shown;  // slots still shown
    int frames;
    float rightX;                // slot 0's canvas when it stays
  } cases[] = {
      {2, {0}, 17 + 14, 125},          // B by character index: A slides to the centre
      {kHidePlace + kPlaceRight, {1}, 17, 0},  // A by its place: B stays at the left
      {0, {}, 17, 0},
      {5, {0, 1}, 0, 300},            // a character not shown
      {kHidePlace + kPlaceCentre, {0, 1}, 0, 300},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
    ASSERT_EQ(scene.bustups.Show("BU_B01", kPlaceLeft, nullptr), 1);
    EXPECT_EQ(FramesOf([&] { scene.bustups.Hide(c.what, &scene); }), c.frames) << c.what;
    std::vector<int32_t> shown;
    for (int32_t slot = 0; slot < 3; ++slot) {
      if (Slot(slot).shown) shown.push_back(slot);
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    // A hidden slot 0 has no meaningful x; the 0 in those rows is only a filler.
    if (Slot(0).shown) {
      EXPECT_EQ(CanvasX(0), c.rightX) << c.what;
    }
    // 31 frames, 17 + 14, mark the one case with a slide; the record's place has to follow the
    // canvas.
    if (c.frames == 31) {
      EXPECT_EQ(Slot(0).place, kPlaceCentre);
    }
  }
}

// A new picture of a character already in its place is swapped without a fade. A change of place
// fades out and in again, 17 + 17 = 34 frames, and whoever stands at the target leaves during the
// same fade-out.
TEST_F(BustupTest, ShowingACharacterAgainChangesMovesOrKeepsIt) {
  const struct {
    const char* name;
    int32_t kind;
    int frames;
    std::vector<std::string> names;  // of slots 0..2 afterwards
    std::vector<int32_t> places;
  } cases[] = {
      {"BU_A01", kPlaceRight, 0, {"BU_A01", "BU_B01", ""}, {1, 2, 3}},       // same picture, same place
      {"BU_A02", kPlaceRight, 0, {"BU_A02", "BU_B01", ""}, {1, 2, 3}},       // new expression in place
      {"BU_A01", kPlaceCentre, 34, {"BU_A01", "BU_B01", ""}, {3, 2, 1}},     // out, moved, in
      {"BU_A02", kPlaceLeft, 34, {"BU_A02", "", ""}, {2, 1, 3}},             // B leaves with it
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
    ASSERT_EQ(scene.bustups.Show("BU_B01", kPlaceLeft, nullptr), 1);
    EXPECT_EQ(FramesOf([&] { EXPECT_EQ(scene.bustups.Show(c.name, c.kind, &scene), 1); }), c.frames)
        << c.name << " at " << c.kind;
    EXPECT_EQ((std::vector<std::string>{Slot(0).name, Slot(1).name, Slot(2).name}), c.names) << c.name;
    // The character keeps slot 0 and the slot takes the new place, handing its old one to the slot
    // that had it: {1, 2, 3} becomes {3, 2, 1} for the centre. The three places stay a
    // permutation.
    EXPECT_EQ((std::vector<int32_t>{Slot(0).place, Slot(1).place, Slot(2).place}), c.places) << c.name;
    // The x comes from the slot's place, not from its index, because the two differ after a move.
    EXPECT_EQ(CanvasX(0), float(PlaceX(Slot(0).place))) << c.name;
    scene.bustups.HideAll();
  }
}

// Swap takes the left picture first, but slot 0 is the right one, so the expected names read in
// the opposite order to the arguments. Leaving and arriving are one fade each, however many
// characters take part, hence 34 frames even when both change sides.
TEST_F(BustupTest, PairsKeepTheCharactersAlreadyInPlace) {
  const struct {
    const char* left;
    const char* right;
    int frames;
    std::vector<std::string> names;
  } cases[] = {
      {"BU_B01", "BU_A02", 0, {"BU_A02", "BU_B01", ""}},   // both stay, A redrawn
      {"BU_B01", "BU_O02", 34, {"BU_O02", "BU_B01", ""}},  // A leaves, O comes
      {"BU_A01", "BU_B01", 34, {"BU_B01", "BU_A01", ""}},  // both change sides
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
    ASSERT_EQ(scene.bustups.Show("BU_B01", kPlaceLeft, nullptr), 1);
    EXPECT_EQ(FramesOf([&] { EXPECT_EQ(scene.bustups.Swap(c.left, c.right, &scene), 1); }), c.frames) << c.left;
    EXPECT_EQ((std::vector<std::string>{Slot(0).name, Slot(1).name, Slot(2).name}), c.names) << c.left;
    // Both canvases must end opaque, the one that never faded as well as the one that did.
    EXPECT_EQ(CanvasAlpha(0), 255);
    EXPECT_EQ(CanvasAlpha(1), 255);
  }
  ScriptContext context;
  Scene scene(context);
  // The right picture does not exist. The left one does, yet it is not shown either: a pair with a
  // missing picture is refused.
  EXPECT_EQ(scene.bustups.Swap("BU_A01", "BU_Z01", &scene), 0);
  EXPECT_EQ(Slot(1).shown, 0);
}

// Skip state 2 skips always, while 1 skips only a message already read, so {1, 0} still takes 17
// frames. A held Ctrl and a chosen load skip too.
TEST_F(BustupTest, FadesTakeSeventeenFramesUnlessSkipping) {
  const struct {
    int32_t skipState, messageRead;
    bool ctrl;
    int32_t loadChosen;
    int frames;
  } cases[] = {{0, 0, false, 0, 17}, {0, 0, true, 0, 0}, {2, 0, false, 0, 0},
               {1, 1, false, 0, 0},  {1, 0, false, 0, 17}, {0, 0, false, 1, 0}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    // Each case sets all four conditions again, because the records and the held keys are shared
    // by the cases.
    MessageState& message = *Records().message;
    message.skipState = c.skipState;
    message.messageRead = c.messageRead;
    Records().state->loadChosen = c.loadChosen;
    services_.held[kInputCtrl] = c.ctrl;
    // The key only reaches the scene through a poll, so this must come after the key is set and
    // before Show.
    scene.inputRecord.Poll();
    EXPECT_EQ(FramesOf([&] { scene.bustups.Show("BU_A01", kPlaceLeft, &scene); }), c.frames)
        << c.skipState << c.messageRead << c.ctrl << c.loadChosen;
    // A skipped fade still has to leave the canvas at its end value.
    EXPECT_EQ(CanvasAlpha(1), 255);
    EXPECT_EQ(FramesOf([&] { scene.bustups.Hide(0, &scene); }), c.frames);
    EXPECT_EQ(Slot(1).shown, 0);
  }
}

// Three ways a mouth comes and goes with the picture in the same slot: a known place, a costume
// without a place, and a picture without an animation file. The release counter shows that an old
// mouth is let go once and not kept under the new face.
TEST_F(BustupTest, MouthsByCostumeAndPicturesWithoutOne) {
  ScriptContext context;
  Scene scene(context);
  ASSERT_EQ(scene.bustups.Show("BU_B03", kPlaceRight, nullptr), 1);
  EXPECT_EQ(video_.frameOffset[0], 269);
  EXPECT_EQ(video_.frameOffset[1], 188);

  // No mouth place for costume 7: the mouth is left out, the picture shows.
  video_.frameOffset[0] = video_.frameOffset[1] = 0;
  const int released = video_.animationsReleased;
  EXPECT_NO_THROW(scene.bustups.Show("BU_B07", kPlaceRight, nullptr));
  EXPECT_STREQ(Slot(0).name, "BU_B07");
  EXPECT_EQ(Slot(0).shown, 1);
  EXPECT_EQ(video_.frameOffset[0], 0);
  // The file exists, so a count of 0 shows that the missing mouth place stopped the request before
  // any loading.
  EXPECT_EQ(std::count(video_.requests.begin(), video_.requests.end(), "BU_B07.MCA"), 0);
  EXPECT_EQ(video_.animationsReleased, released + 1);  // the costume-3 mouth went

  // A picture without an animation file drops the old mouth too.
  scene.bustups.Show("BU_B03", kPlaceRight, nullptr);
  scene.bustups.Show("BU_B04", kPlaceRight, nullptr);
  // Showing BU_B03 again had no mouth to let go, as BU_B07 left none; only the change to BU_B04
  // adds the second release.
  EXPECT_EQ(video_.animationsReleased, released + 2);
}

// A longer animation binds just its first three frames here, and a shorter one only the frames it
// has: 1 gives {0}, 6 gives {0, 1, 2}, 0 gives none.
TEST_F(BustupTest, MouthFramesStayWithinTheThreeOfTheList) {
  const struct {
    int32_t frames;
    std::vector<int32_t> bound;
  } cases[] = {{1, {0}}, {3, {0, 1, 2}}, {6, {0, 1, 2}}, {0, {}}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    video_.animationFrames = c.frames;
    // Emptied for each case, so that the list read below holds only what this Show bound.
    video_.boundFrames.clear();
    ASSERT_EQ(scene.bustups.Show("BU_B03", kPlaceRight, nullptr), 1);
    EXPECT_EQ(video_.boundFrames[scene.bustups.Pair(0).Picture().GetHandle()], c.bound) << c.frames;
  }
}

TEST_F(BustupTest, DisplayEffectsFilterThePictureAndNightDimsIt) {
  // Pure red has unequal red and green, so the two become equal only if the grey filter ran; the
  // fixture's grey picture could not show that.
  AddPicture("BU_A01.MCG", 550, 600, 0xFFFF0000);
  // The night colour 0xD0D0D0 applies only with a white tint, no effect, a night background and a
  // command other than 4. Any other tint replaces it, with its bytes turned round for the device:
  // 0xFF8000 becomes 0x0080FF.
  const struct {
    int32_t type;
    uint32_t tint;
    const char* background;
    int32_t command;
    uint32_t colour;  // as the device takes it, 0xBBGGRR
    bool grey;
  } cases[] = {
      {0, 0xFFFFFF, "BG_01N0", 0, 0xD0D0D0, false}, {0, 0xFFFFFF, "BG_01N1", 0, 0xFFFFFF, false},
      {0, 0xFFFFFF, "BG_01N0", 4, 0xFFFFFF, false}, {0, 0xFF8000, "BG_01N0", 0, 0x0080FF, false},
      {2, 0xFFFFFF, "BG_01N0", 0, 0xFFFFFF, true},  {9, 0xFFFFFF, "", 0, 0xFFFFFF, false},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    std::strcpy(Records().background->name, c.background);
    Records().message->commandId = c.command;
    ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
    scene.bustups.ApplyEffect(c.tint, c.type, 0);
    // The tint sits on the layer and leaves the picture's pixels alone, whereas the effect filter
    // changes the pixels themselves. That is why the two are checked in different places.
    EXPECT_EQ(video_.colours[uint32_t(Info("BUSTUP_RIGHT").number)], c.colour) << c.type << " " << c.background;
    const uint32_t pixel = video_.PixelAt(scene.bustups.Pair(0).Picture().GetHandle(), 100, 100);
    const uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF;
    EXPECT_EQ(red == green, c.grey) << c.type << " " << std::hex << pixel;
    // The type is remembered even when it filters nothing, as with 9.
    EXPECT_EQ(scene.bustups.Pair(0).appliedEffect, c.type);
    // Switching the effect off reloads the picture without its filter.
    Records().message->bustupEffect = c.type;
    // Here the colour is the last argument, while ApplyEffect takes it first.
    scene.bustups.ApplyEffectAll(0, 0, 0xFFFFFF);
    EXPECT_EQ(video_.PixelAt(scene.bustups.Pair(0).Picture().GetHandle(), 100, 100) & 0xFFFFFF, 0xFF0000u)
        << c.type;
    // The records outlive the Scene, so the effect and the command are put back before the next
    // case.
    Records().message->bustupEffect = 0;
    Records().message->commandId = 0;
    scene.bustups.HideAll();
  }
}

// One picture, BU_O02, carries two mouths. The second character's voice uses the pair place (303,
// 207) and frames 3 to 5; the first uses the picture's own place (213, 166) and frames 0 to 2. A
// voice that is not in the picture turns lip sync off and moves nothing.
TEST_F(BustupTest, TheSharedPictureSpeaksForBothVoices) {
  const struct {
    int32_t voice;
    int32_t on;
    int32_t x, y;
    std::vector<int32_t> frames;
  } cases[] = {{kPairSecondCharacter, 1, 303, 207, {3, 4, 5}}, {kPairFirstCharacter, 1, 213, 166, {0, 1, 2}},
               {1, 0, 0, 0, {}}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    ASSERT_EQ(scene.bustups.Show("BU_O02", kPlaceLeft, nullptr), 1);
    _MEDIARESOURCE* picture = scene.bustups.Pair(1).Picture().GetHandle();
    // Show has already placed a mouth; the reset makes sure that the values below come from
    // UpdateLipSync.
    video_.frameOffset[0] = video_.frameOffset[1] = 0;
    video_.boundFrames.clear();
    scene.bustups.UpdateLipSync(c.voice);
    EXPECT_EQ(video_.lipSyncOn[picture], c.on) << c.voice;
    EXPECT_EQ(video_.frameOffset[0], c.x) << c.voice;
    EXPECT_EQ(video_.frameOffset[1], c.y) << c.voice;
    EXPECT_EQ(video_.boundFrames[picture], c.frames) << c.voice;
    // A display effect keeps every mouth still.
    Records().message->bustupEffect = 2;
    scene.bustups.UpdateLipSync(c.voice);
    EXPECT_EQ(video_.lipSyncOn[picture], 0);
    Records().message->bustupEffect = 0;
  }
}

// Follows one mark from its script request through its frames to its removal.
TEST_F(BustupTest, AMarkPlaysItsFramesAndHolds) {
  AddSheet("fr_em01R");
  ScriptContext context;
  Scene scene(context);
  ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
  // The registers are indexed by character, not by slot: + 1 is character A, who happens to stand
  // in slot 0.
  SetRegister(context, kEmotionRequestRegister + 1, kEmotionUntilAdvance);
  SetRegister(context, kEmotionKindRegister + 1, 1);
  EXPECT_EQ(UpdateEmotionRequests(context, scene), 0);
  // Both registers are cleared once read; otherwise the same request would start the mark again on
  // the next update.
  EXPECT_EQ(Register(context, kEmotionRequestRegister + 1), 0);
  EXPECT_EQ(Register(context, kEmotionKindRegister + 1), 0);
  ASSERT_EQ(Slot(0).emotionKind, 1);
  EXPECT_STREQ(Slot(0).emotionPicture, "fr_em01R");

  EmotionMarks& marks = scene.bustups.Emotions();
  _MEDIARESOURCE* layer = marks.Layer(0).GetSurface().GetHandle();
  std::vector<std::pair<int, int32_t>> changes;  // frame pumped, mark frame
  int32_t shown = marks.Frame(0);
  EXPECT_EQ(video_.PixelAt(layer, 10, 10), CellColour(0));
  // 45 frames are 18 more than the last change needs, so the run also shows that the mark holds on
  // frame 3 and does not start over.
  for (int i = 0; i < 45; ++i) {
    ASSERT_EQ(SceneFrame(scene, 0), 1);
    // Records a change only, together with the loop count at which it was seen, and checks that
    // the new cell was really drawn.
    if (marks.Frame(0) != shown) {
      shown = marks.Frame(0);
      changes.push_back({i, shown});
      EXPECT_EQ(video_.PixelAt(layer, 10, 10), CellColour(shown)) << i;
    }
  }
  // 150 ms is 9 frames of the fixture's clock.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int32_t>>{{9, 1}, {18, 2}, {27, 3}}));
  EXPECT_EQ(Info("EMOTION_RIGHT").position[0], 335.0f);

  // Answers 1 when it ended a mark and 0 when none was left, as the second call shows.
  EXPECT_EQ(marks.ClearEmotionsOnAdvance(scene.sound.System()), 1);
  EXPECT_EQ(Slot(0).emotionKind, 0);
  // Each cell of the sheet is opaque, so alpha 0 means the layer was wiped and not left on its
  // last frame.
  EXPECT_EQ(video_.PixelAt(layer, 10, 10) >> 24, 0u);
  EXPECT_EQ(marks.ClearEmotionsOnAdvance(scene.sound.System()), 0);
}

// Only the kEmotionUntilAdvance marks end, and both an advance and a skip end them;
// kEmotionThroughSkip and state 1 outlast both.
TEST_F(BustupTest, AdvancingAndSkippingEndOnlyTheMarksOfTheMessage) {
  const struct {
    int32_t state;
    bool survivesAdvance;
    bool survivesSkip;
  } cases[] = {{kEmotionUntilAdvance, false, false}, {kEmotionThroughSkip, true, true}, {1, true, true}};
  AddSheet("fr_em01R");
  for (const auto& c : cases) {
    // Advance and skip each get a new scene and a new mark, since the first would otherwise remove
    // what the second is to be tested on.
    for (bool skip : {false, true}) {
      ScriptContext context;
      Scene scene(context);
      ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
      // The arguments are character, state and kind, in that order; the two 1s here mean different
      // things.
      ASSERT_EQ(scene.bustups.Emotions().StartEmotion(1, c.state, 1, nullptr), 1);
      if (skip) {
        Records().message->skipState = 2;
        scene.bustups.UpdateEmotions();
        EXPECT_EQ(Slot(0).emotionKind != 0, c.survivesSkip) << c.state;
        // The skip state is shared with the next scene and would end its mark as well.
        Records().message->skipState = 0;
      } else {
        scene.bustups.ClearEmotionsOnAdvance();
        EXPECT_EQ(Slot(0).emotionKind != 0, c.survivesAdvance) << c.state;
      }
    }
  }
}

// A stop names a character index or everyone. Stopping 2 ends the mark in slot 1, and stopping 7,
// who is not on screen, ends none.
TEST_F(BustupTest, StopRequestsAndRequestsThatStartNothing) {
  AddSheet("fr_em01R");
  AddSheet("fr_em01L");
  const struct {
    int32_t stop;
    std::vector<int32_t> kinds;  // of slots 0 and 1 afterwards
  } cases[] = {{kEmotionStopAll, {0, 0}}, {2, {1, 0}}, {1, {0, 1}}, {7, {1, 1}}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
    ASSERT_EQ(scene.bustups.Show("BU_B01", kPlaceLeft, nullptr), 1);
    ASSERT_EQ(scene.bustups.Emotions().StartEmotion(1, 1, 1, nullptr), 1);
    ASSERT_EQ(scene.bustups.Emotions().StartEmotion(2, 1, 1, nullptr), 1);
    SetRegister(context, kEmotionStopRegister, c.stop);
    // A start request beside a stop request is only cleared.
    SetRegister(context, kEmotionRequestRegister + 3, 1);
    SetRegister(context, kEmotionKindRegister + 3, 1);
    UpdateEmotionRequests(context, scene);
    EXPECT_EQ((std::vector<int32_t>{Slot(0).emotionKind, Slot(1).emotionKind}), c.kinds) << c.stop;
    // The stop register is cleared even when it matched nobody, so a stale stop cannot hit a later
    // mark.
    EXPECT_EQ(Register(context, kEmotionStopRegister), 0);
    EXPECT_EQ(Register(context, kEmotionRequestRegister + 3), 0);
  }

  *Records().bustups = BustupSlots{};
  // Starts over with empty slot records, so that no mark from the loop above can pass for one
  // started here.
  ScriptContext context;
  Scene scene(context);
  ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceRight, nullptr), 1);
  // These kinds are refused before the slot is touched, negative ones included, so emotionKind
  // stays 0.
  for (int32_t kind : {0, 15, -1, 100}) {
    EXPECT_EQ(scene.bustups.Emotions().StartEmotion(1, 1, kind, nullptr), 0) << kind;
    EXPECT_EQ(Slot(0).emotionKind, 0) << kind;
  }
  // Character 3 is not on screen.
  EXPECT_EQ(scene.bustups.Emotions().StartEmotion(3, 1, 1, nullptr), 0);
}

// Only the left-facing sheet is added, so a wrong choice of side would find no picture. The mark's
// layer has to hang under the left canvas, where its character stands.
TEST_F(BustupTest, KindEightOnTheFirstCostumeSitsAndFacesByItsTable) {
  AddSheet("fr_em08L");
  ScriptContext context;
  Scene scene(context);
  ASSERT_EQ(scene.bustups.Show("BU_A01", kPlaceLeft, nullptr), 1);
  ASSERT_EQ(scene.bustups.Emotions().StartEmotion(1, 1, 8, nullptr), 1);
  const LayerInfo info = Info("EMOTION_LEFT");
  EXPECT_EQ(info.position[0], 205.0f);
  EXPECT_EQ(info.position[1], 185.0f);
  EXPECT_EQ(info.parent, Info("BASEBU_LEFT").number);
  EXPECT_STREQ(Slot(1).emotionPicture, "fr_em08L");
  EXPECT_EQ(Slot(1).emotionSheetWidth, 256);
  // A single request shows that the sheet is loaded once when the mark starts.
  EXPECT_EQ(std::count(video_.requests.begin(), video_.requests.end(), "fr_em08L.MCG"), 1);
}

TEST_F(BustupTest, CommandElevenShowsChangesAndHides) {
  ScriptContext context;
  // Four forms: a name with a place, a name with 0, a name alone, and a number alone. With 0 the
  // second character goes to the centre slot beside the first; a name alone changes the picture
  // where the character stands. 4098 is 4096 + 2 and hides the left place.
  LoadMain(context,
           "command 11 \"BU_A01\" 2\n"
           "command 11 \"BU_B01\" 0\n"
           "command 11 \"BU_A02\"\n"
           "command 11 4098\n"
           "stop\n");
  Scene scene(context);
  // The info window turns opaque again after the hide, although BU_B01 is still on screen.
  const struct {
    std::vector<std::string> names;  // of slots 0..2
    int32_t translucent;
  } steps[] = {
      {{"", "BU_A01", ""}, 1},
      {{"", "BU_A01", "BU_B01"}, 1},
      {{"", "BU_A02", "BU_B01"}, 1},
      {{"", "", "BU_B01"}, 0},
  };
  for (const auto& step : steps) {
    int32_t id = -1;
    // Each call runs on to the next command and leaves its arguments to be read, so CmdBustup has
    // to follow before the next step.
    ASSERT_EQ(context.StepToCommand(&id), 1);
    ASSERT_EQ(id, 11);
    EXPECT_EQ(CmdBustup(context, scene), 1);
    EXPECT_EQ((std::vector<std::string>{Slot(0).name, Slot(1).name, Slot(2).name}), step.names);
    EXPECT_EQ(Records().buttons->infoTranslucent, step.translucent);
  }
}

TEST_F(BustupTest, ScenarioScriptsDressByDateAndMarkPicturesSeen) {
  // The game's flag count, which reaches the seen flags.
  AddScript("startup.mes", "statement declare 10001 4000\nstop\n");
  ScriptContext context;
  // The script sets register 253 to 801, which the costume rule takes as the date. From 725 on,
  // A's costume 1 turns into 2, so BU_A01 has to come out as BU_A02.
  AddScript("EP01.MES", "expr r253 801 =\ncommand 11 \"BU_A01\" 1\nstop\n");
  ASSERT_EQ(context.LoadFile("EP01.MES"), 1);
  Scene scene(context);
  int32_t id = -1;
  ASSERT_EQ(context.StepToCommand(&id), 1);
  EXPECT_EQ(CmdBustup(context, scene), 1);
  EXPECT_STREQ(Slot(0).name, "BU_A02");
  int32_t seen = 0;
  // 4646 is the flag of A in costume 2: the picture actually shown is marked, not the one the
  // script named.
  context.GetInt(kScriptFlag, 4646, &seen);
  EXPECT_EQ(seen, 1);
}

}  // namespace
