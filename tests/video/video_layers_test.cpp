// The layer operations against a recording texture manager.
#include <gtest/gtest.h>

#include <vector>

#include "tests/video/fake_layer_platform.h"
#include "tests/video/test_pictures.h"
#include "video/texture_format.h"
#include "video/video_layers.h"

namespace {

using videotest::FakeLayerPlatform;
using videotest::TestPicture;

// Runs the layer operations of one VideoLayers against a fake platform that records textures,
// resets and closed events, then checks the return codes, the reported LayerInfo and the internal
// records. The fixture marks the device ready before each test, since CreateLayer returns -1
// without that, and deletes the layers at the end. Surfaces count references and layers share
// texture holders, so many tests check that these counts return to their starting values.
class VideoLayersTest : public testing::Test {
 protected:
  VideoLayersTest() { layers_.SetDeviceReady(true); }
  // This body runs before the members are destroyed. The pictures are declared after layers_ and
  // so die first; deleting here releases the layers while their surfaces still exist.
  ~VideoLayersTest() override { layers_.DeleteAll(); }

  // A failed lookup is reported with its number but does not stop the test; the caller then gets a
  // zeroed LayerInfo.
  LayerInfo Info(uint32_t number) {
    LayerInfo info{};
    EXPECT_EQ(layers_.GetLayerInfo(number, &info), 0) << number;
    return info;
  }
  // Gives the live record, so tests can read or change state that LayerInfo does not show. The
  // result is null when the number has no layer.
  LayerRecord* Record(uint32_t number) { return layers_.List().Find(number); }

  // Must stay declared before layers_, whose initialiser binds to it.
  FakeLayerPlatform platform_;
  VideoLayers layers_{platform_};
  // 801 is not a multiple of 8, so the texture width (808) can be told apart from the picture
  // width.
  TestPicture picture_{801, 600, kSurfaceArgb};
  TestPicture other_{16, 16, kSurfaceArgb};
  TestPicture node_{100, 100, kSurfaceNoStore};
};

TEST_F(VideoLayersTest, CreateLayerRefusesWhatItCannotShow) {
  TestPicture sound(4, 4, kSurfaceArgb, kMediaSound);
  struct Case {
    uint32_t number;
    _MEDIARESOURCE* shown;
    const char* name;
  } cases[] = {
      {0, picture_.Handle(), nullptr},
      {1, nullptr, nullptr},
      {1, sound.Handle(), nullptr},
      {1, picture_.Handle(), "sixteen_letters_"},
  };
  // The cases are number zero, no surface, a sound resource and a name of 16 characters before its
  // terminator. Each is refused with -1 and leaves no record behind.
  for (const Case& c : cases) EXPECT_EQ(layers_.CreateLayer(c.number, c.shown, c.name), -1) << c.number;
  EXPECT_TRUE(layers_.List().Empty());

  VideoLayers notReady(platform_);
  EXPECT_EQ(notReady.CreateLayer(1, picture_.Handle(), nullptr), -1);
  // The one reference is the picture's own, so the refused calls kept none.
  EXPECT_EQ(picture_.References(), 1);
}

TEST_F(VideoLayersTest, NewLayerTakesATextureOfTheAlignedSizeAndStartsClean) {
  // The address serves only as a recognisable event value, matched against lastReset below.
  picture_.Object().cleanEvent = &picture_;
  ASSERT_EQ(layers_.CreateLayer(5, picture_.Handle(), "bg"), 0);
  ASSERT_EQ(platform_.textures.created.size(), 1u);
  EXPECT_EQ(platform_.textures.created[0].width, 808);
  EXPECT_EQ(platform_.textures.created[0].height, 600);
  EXPECT_EQ(platform_.textures.created[0].format, kTextureAlpha32);
  // The picture's own reference plus the one taken by creating the layer.
  EXPECT_EQ(picture_.References(), 2);
  EXPECT_EQ(platform_.lastReset, &picture_);
  // The dirty area is the picture's 801 by 600, not the 808 of the texture.
  EXPECT_EQ(picture_.Object().dirty.right, 801);
  EXPECT_EQ(picture_.Object().dirty.bottom, 600);

  const LayerRecord* record = Record(5);
  EXPECT_EQ(record->blendInUse, kBlendNormal);
  EXPECT_EQ(record->sourceRect[2], 801.0f);
  // The record keeps scale as a factor, while LayerInfo gives percent: 1.0 here is read as 100.0
  // below.
  EXPECT_EQ(record->scale[0], 1.0f);
  EXPECT_EQ(record->rotation[15], 1.0f);
  EXPECT_EQ(platform_.graphics.translations, 1);
  EXPECT_NE(record->changeEvent, nullptr);
  EXPECT_EQ(record->dirty & kLayerDirtyTransform, kLayerDirtyTransform);

  const LayerInfo info = Info(5);
  EXPECT_EQ(info.visible, 1);
  EXPECT_EQ(info.shown, picture_.Handle());
  EXPECT_STREQ(info.name, "bg");
  EXPECT_EQ(info.scaleX, 100.0f);
  EXPECT_EQ(info.alpha, 255);
  EXPECT_EQ(platform_.depth, 0);
}

TEST_F(VideoLayersTest, TextureFormatFollowsTheSurface) {
  struct Case {
    uint32_t flags;
    uint32_t format;
  } cases[] = {{kSurfaceArgb, kTextureAlpha32},
               {kSurfaceText, kTextureA4R4G4B4},
               {kSurface15Bit, kTextureX1R5G5B5},
               {0x2, kTextureR5G6B5}};
  for (const Case& c : cases) {
    TestPicture picture(8, 8, c.flags);
    EXPECT_EQ(LayerTextureFormat(picture.Object()), c.format) << c.flags;
  }
}

TEST_F(VideoLayersTest, LayersShowingOneSurfaceShareItsHolder) {
  ASSERT_EQ(layers_.CreateLayer(1, picture_.Handle(), nullptr), 0);
  ASSERT_EQ(layers_.CreateLayer(2, picture_.Handle(), nullptr), 0);
  EXPECT_EQ(platform_.textures.created.size(), 1u);
  EXPECT_EQ(Record(1)->holder, Record(2)->holder);
  // Two layers count as two references on one holder, so the first delete must leave the texture
  // alive and the second must free it.
  EXPECT_EQ(Record(1)->holder->references, 2);

  ASSERT_EQ(layers_.DeleteLayer(1), 0);
  EXPECT_EQ(platform_.textures.live, 1);
  EXPECT_EQ(Info(2).visible, 1);
  ASSERT_EQ(layers_.DeleteLayer(2), 0);
  EXPECT_EQ(platform_.textures.live, 0);
  EXPECT_EQ(picture_.References(), 1);
  // Events are per layer, unlike the texture: two deletes close two.
  EXPECT_EQ(platform_.eventsClosed, 2);
}

// The last frame's snapshot still holds a reference to the surface when the
// game deletes a layer and shows the surface again on another number.
TEST_F(VideoLayersTest, ShowingASurfaceAgainWhileTheSnapshotHoldsItMakesATexture) {
  ASSERT_EQ(layers_.CreateLayer(10, picture_.Handle(), nullptr), 0);
  picture_.Object().references++;  // the snapshot's reference
  ASSERT_EQ(layers_.DeleteLayer(10), 0);
  ASSERT_EQ(layers_.CreateLayer(20, picture_.Handle(), nullptr), 0);
  // The extra reference keeps the surface's count raised after the delete, so that count cannot
  // stand for a usable holder. Layer 20 needs a holder and texture of its own, hence two creations
  // in total.
  ASSERT_NE(Record(20)->holder, nullptr);
  EXPECT_NE(Record(20)->holder->texture, nullptr);
  EXPECT_EQ(Info(20).visible, 1);
  EXPECT_EQ(platform_.textures.created.size(), 2u);
  // Takes back the manual increment, which no layer owns.
  picture_.Object().references--;
}

TEST_F(VideoLayersTest, NamesAreLayersOfTheirOwn) {
  ASSERT_EQ(layers_.CreateLayer(3, picture_.Handle(), "face"), 0);
  // Number 4 is free, but the name is taken; the next call has the opposite clash.
  EXPECT_EQ(layers_.CreateLayer(4, other_.Handle(), "face"), -1);
  EXPECT_EQ(layers_.CreateLayer(3, other_.Handle(), nullptr), -1);
  EXPECT_EQ(Record(4), nullptr);
  // An empty name names nothing.
  ASSERT_EQ(layers_.CreateLayer(4, other_.Handle(), ""), 0);
  EXPECT_EQ(Info(4).name[0], '\0');
  LayerInfo info{};
  EXPECT_EQ(layers_.GetLayerInfoByName("face", &info), 0);
  EXPECT_EQ(info.number, 3);
  EXPECT_EQ(layers_.GetLayerInfoBySurface(other_.Handle(), &info), 0);
  EXPECT_EQ(info.number, 4);
  EXPECT_EQ(layers_.GetLayerInfoByName("none", &info), -1);
  // A null info is accepted, so the call can simply test whether a layer exists.
  EXPECT_EQ(layers_.GetLayerInfo(3, nullptr), 0);
}

TEST_F(VideoLayersTest, ATextureThatCannotBeMadeRemovesTheLayer) {
  platform_.textures.failNext = true;
  // -2 sets a texture failure apart from the -1 of refused arguments. The half-made layer is
  // removed and its surface reference given back.
  EXPECT_EQ(layers_.CreateLayer(6, picture_.Handle(), nullptr), -2);
  EXPECT_EQ(Record(6), nullptr);
  EXPECT_EQ(picture_.References(), 1);
}

TEST_F(VideoLayersTest, GroupNodeSurfacesGetNoTexture) {
  ASSERT_EQ(layers_.CreateLayer(2, node_.Handle(), nullptr), 0);
  EXPECT_TRUE(platform_.textures.created.empty());
  EXPECT_EQ(Info(2).visible, 0);
}

TEST_F(VideoLayersTest, AddChildOnFreeNumbersMakesPlaceholdersThatCreateLayerBinds) {
  ASSERT_EQ(layers_.AddChild(7, 8), 0);
  LayerInfo info = Info(8);
  EXPECT_EQ(info.parent, 7);
  EXPECT_EQ(info.shown, nullptr);
  EXPECT_EQ(info.visible, 0);
  EXPECT_EQ(Info(7).childCount, 1);

  // Number 8 already has a record, but one showing nothing, so creation fills it in and keeps its
  // parent instead of returning -1.
  ASSERT_EQ(layers_.CreateLayer(8, picture_.Handle(), nullptr), 0);
  info = Info(8);
  EXPECT_EQ(info.parent, 7);
  // Parent 7 still shows nothing, yet that does not hide the child.
  EXPECT_EQ(info.visible, 1);
  EXPECT_EQ(layers_.GetChildInfo(7, 0, &info), 0);
  EXPECT_EQ(info.number, 8);
  EXPECT_EQ(layers_.GetChildInfo(7, 1, &info), -1);
  EXPECT_EQ(layers_.GetChildInfo(9, 0, &info), -1);
}

TEST_F(VideoLayersTest, AddChildUsesExistingLayersAndRefusesLoopsAndSecondParents) {
  ASSERT_EQ(layers_.CreateLayer(1, picture_.Handle(), nullptr), 0);
  ASSERT_EQ(layers_.CreateLayer(2, other_.Handle(), nullptr), 0);
  ASSERT_EQ(layers_.AddChild(1, 2), 0);
  EXPECT_EQ(Info(2).parent, 1);
  EXPECT_EQ(Info(2).visible, 1);
  ApplyVisibility(Record(1), 0);  // what ShowLayer(1, hide) does
  EXPECT_EQ(Info(2).visible, 0);
  ApplyVisibility(Record(1), 1);
  EXPECT_EQ(Info(2).visible, 1);

  EXPECT_EQ(layers_.AddChild(5, 5), -1);
  EXPECT_EQ(layers_.AddChild(3, 2), -1);  // already has a parent
  EXPECT_EQ(layers_.AddChild(2, 1), -1);  // 1 is 2's ancestor
  ASSERT_EQ(layers_.AddChild(2, 4), 0);
  // The ancestor check covers the whole chain: with 1 over 2 over 4, placing 1 under 4 would close
  // a loop.
  EXPECT_EQ(layers_.AddChild(4, 1), -1);
}

TEST_F(VideoLayersTest, DeletingAParentLeavesItsSubtreeTopLevelAndRecomputed) {
  ASSERT_EQ(layers_.AddChild(1, 2), 0);
  ASSERT_EQ(layers_.AddChild(2, 3), 0);
  ApplyVisibility(Record(1), 0);  // what ShowLayer(1, hide) does
  ASSERT_EQ(Record(3)->hidden, kLayerHiddenByAncestor);
  // Cleared so that the flags checked below can only come from the delete.
  Record(2)->dirty = 0;

  ASSERT_EQ(layers_.DeleteLayer(1), 0);
  EXPECT_EQ(Record(2)->parent, nullptr);
  EXPECT_EQ(Record(2)->dirty & kLayerDirtyLook, kLayerDirtyLook);
  // Layer 3 is a grandchild of the deleted layer, so recomputing only the direct child would leave
  // it hidden.
  EXPECT_EQ(Record(3)->hidden, 0u);
  EXPECT_EQ(Info(3).parent, 2);

  ASSERT_EQ(layers_.RemoveChild(2, 3), 0);
  EXPECT_EQ(Info(3).parent, 0);
  EXPECT_EQ(Info(2).childCount, 0);
  // Removing a link that is already gone, or from a parent that does not exist, succeeds and
  // changes nothing.
  EXPECT_EQ(layers_.RemoveChild(2, 3), 0);
  EXPECT_EQ(layers_.RemoveChild(40, 3), 0);
}

TEST_F(VideoLayersTest, SwapLayersMovesANameToAFreeNumber) {
  ASSERT_EQ(layers_.CreateLayer(3, picture_.Handle(), "cast"), 0);
  EXPECT_EQ(layers_.SwapLayers(3, 9), 0);
  LayerInfo info{};
  ASSERT_EQ(layers_.GetLayerInfoByName("cast", &info), 0);
  EXPECT_EQ(info.number, 9);
  EXPECT_EQ(layers_.GetLayerInfo(3, &info), -1);
  EXPECT_EQ(layers_.SwapLayers(0, 9), -1);
  EXPECT_EQ(layers_.SwapLayers(9, 9), -1);
}

// An attached extend still holds the texture's mask when the layer goes.
class RecordingCall final : public ExtendCallObject<RecordingCall> {
 public:
  explicit RecordingCall(videotest::RecordingTextures& textures) : textures_(textures) {}
  int Destroy() { return 0; }
  int Release() { return 0; }
  int AttachLayer(LayerRecord*) { return 0; }
  // Notes the state at the moment of the call, because the holder and texture may be gone once
  // DeleteLayer returns.
  int DetachLayer(LayerRecord* layer) {
    texturesAtDetach = textures_.live;
    textureAtDetach = layer->holder ? layer->holder->texture : nullptr;
    return 0;
  }
  int Command(int, va_list) { return 0; }
  int IsRunning(int*) { return 0; }
  int Control(uint32_t) { return 0; }
  int OnFrame(LayerRecord*) { return 0; }
  int Tick() { return 0; }

  // -1 means DetachLayer was never called, which differs from zero live textures.
  int texturesAtDetach = -1;
  TextureRecord* textureAtDetach = nullptr;

 private:
  videotest::RecordingTextures& textures_;
};

TEST_F(VideoLayersTest, DeleteLayerDetachesTheExtendBeforeTheTextureGoes) {
  RecordingCall call(platform_.textures);
  ASSERT_EQ(layers_.CreateLayer(1, picture_.Handle(), nullptr), 0);
  LayerRecord* record = Record(1);
  // Saved before the delete and afterwards only compared as an address, never followed.
  TextureRecord* texture = record->holder->texture;
  record->extendCall = &call;
  record->extendCount = 1;
  ASSERT_EQ(layers_.DeleteLayer(1), 0);
  EXPECT_EQ(call.texturesAtDetach, 1);
  EXPECT_EQ(call.textureAtDetach, texture);
  EXPECT_EQ(platform_.textures.live, 0);
}

TEST_F(VideoLayersTest, BrightnessReachesOnlyLayersAtOrBelowTheThreshold) {
  ASSERT_EQ(layers_.SetBrightness(0, 0, 100), 0);
  EXPECT_EQ(BrightnessFor(layers_.Settings(), 100), 0);
  EXPECT_EQ(BrightnessFor(layers_.Settings(), 101), kBrightnessUnchanged);
  // Layer numbers compare as unsigned: read as signed, this one would be negative and fall under
  // the threshold of 100.
  EXPECT_EQ(BrightnessFor(layers_.Settings(), 0x80000000u), kBrightnessUnchanged);
  ASSERT_EQ(layers_.SetBrightness(150, 0xFFFFFF, 0), 0);
  // A threshold of 0 means no limit, so even the highest number gets 150.
  EXPECT_EQ(BrightnessFor(layers_.Settings(), 0xFFFFFFFFu), 150);
  EXPECT_EQ(layers_.Settings().brightnessColour, 0xFFFFFFu);
  ASSERT_EQ(layers_.SetClearFrame(0), 0);
  EXPECT_EQ(layers_.Settings().clearFrame, 0);
}

TEST_F(VideoLayersTest, LayerInfoColourReadsAsRedGreenBlue) {
  ASSERT_EQ(layers_.CreateLayer(1, picture_.Handle(), nullptr), 0);
  // What SetColour(0x0000FF) stores: red only.
  Record(1)->colour[1] = Record(1)->colour[2] = 0.0f;
  const LayerInfo info = Info(1);
  // LayerInfo holds the components in the reverse order of the record: the record's first, left at
  // full, arrives last as 0xFF.
  EXPECT_EQ(info.colour[0], 0x00);
  EXPECT_EQ(info.colour[1], 0x00);
  EXPECT_EQ(info.colour[2], 0xFF);
}

}  // namespace
