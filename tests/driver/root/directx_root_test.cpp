// The driver root as its users reach it: through the offsets of the shared
// layout, from start-up through a device to shutdown.
#include <windows.h>

#include <gtest/gtest.h>

#include "driver/root/directx_root.h"
#include "tests/driver/graphics/graphics_window.h"
#include "tests/driver/sound/test_sound_host.h"

namespace {

TEST(DirectXRoot, ItsPartsAreWhereTheOtherModulesLook) {
  static DirectXRoot root;
  _IDirectX* contract = &root;
  EXPECT_EQ(static_cast<_IDirectGraphics*>(&root.graphics), DirectXGraphics(contract));
  EXPECT_EQ(static_cast<_IDirectSound*>(&root.sound), DirectXSound(contract));
  EXPECT_EQ(DirectXTextureManager(contract), nullptr);

  graphicstest::TestHost host;
  host.window = graphicstest::MakeWindow(640, 480);
  ReplaceGraphicsHost(&host);
  TestSoundHost soundHost;
  ReplaceSoundHost(&soundHost);

  ASSERT_EQ(contract->Initialize(), 0);
  _IDirectGraphics* graphics = DirectXGraphics(contract);
  EXPECT_EQ(graphics->HasDirect3D(), 0);
  EXPECT_EQ(graphics->HasDevice(), -1);
  EXPECT_EQ(contract->RestoreDevice(), 0);  // no device yet: nothing to do
  ASSERT_EQ(graphics->CreateDevice(0), 0);

  // The texture manager appears in the root's word at +0x4b0.
  _ID3DTexture* textures = DirectXTextureManager(contract);
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(textures, root.graphics.TextureManager());
  TextureRecord* record = nullptr;
  ASSERT_EQ(textures->CreateTexture(&record, 100, 100, kTextureAlpha32 | kTextureSingleTile256), 0);
  EXPECT_EQ(record->tileCount, 1);
  EXPECT_EQ(record->tileSide, 128);
  EXPECT_EQ(textures->DestroyTexture(record), 0);
  EXPECT_EQ(contract->RestoreDevice(), 0);

  EXPECT_EQ(contract->Shutdown(), 0);
  EXPECT_EQ(DirectXTextureManager(contract), nullptr);
  EXPECT_EQ(graphics->HasDirect3D(), -1);
  EXPECT_EQ(graphics->HasDevice(), -1);
  ReplaceSoundHost(nullptr);
  ReplaceGraphicsHost(nullptr);
  DestroyWindow(host.window);
}

}  // namespace
