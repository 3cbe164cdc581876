// The graphics device and texture manager on a real 800×600 window: what is
// drawn is read back through a capture and compared pixel by pixel.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/display_modes.h"
#include "driver/graphics/movie_frame_converters.h"
#include "driver/graphics/texture_manager.h"
#include "driver/kernels/movie_frame.h"
#include "tests/driver/graphics/graphics_window.h"
#include "tests/driver/graphics/wide_pitch_texture.h"
#include "tests/driver/kernels/tiled_picture.h"

namespace {

using graphicstest::DeviceOnWindow;
using graphicstest::Frame;
using graphicstest::Picture;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kWhite[4] = {1, 1, 1, 1};
const float kNoColour[4] = {0, 0, 0, 0};

// A pattern in which neighbouring pixels differ in every channel, so any
// texel that lands one pixel off shows.
uint32_t PatternPixel(int x, int y) {
  // A step right adds 7 to red and 13 to green and flips the lowest bit of blue; a step down adds
  // 3 and 5. Pixel (1, 0) is 0xFF070D01 and pixel (0, 1) is 0xFF030501. The opaque alpha lets
  // normal blending store the colour unchanged.
  return 0xFF000000u | uint32_t((x * 7 + y * 3) & 0xFF) << 16 | uint32_t((x * 13 + y * 5) & 0xFF) << 8 |
         uint32_t((x ^ y) & 0xFF);
}

// The device with failures that Wine's cannot be made to show: a read-back
// that fails, a device that is lost, a Reset that keeps failing.
class InjectedDevice final : public DirectGraphics {
 public:
  // Fails as often as readBackFailures says, then passes through to the real device. The first
  // call that gets through also ends the simulated loss, so a retry after a lost device can
  // succeed.
  HRESULT LockCapturedFrame(IDirect3DSurface9** source, D3DLOCKED_RECT* locked) override {
    if (readBackFailures > 0) {
      --readBackFailures;
      return readBackError;
    }
    lost = false;
    return DirectGraphics::LockCapturedFrame(source, locked);
  }
  // While `lost` is set the device reports itself lost, though the real one underneath still
  // works.
  HRESULT CooperativeLevel() override {
    return lost ? D3DERR_DEVICELOST : DirectGraphics::CooperativeLevel();
  }
  HRESULT ResetDevice() override {
    // Counts failed attempts too, so a test can tell how often a switch has tried.
    ++resets;
    if (resetFailures > 0) {
      --resetFailures;
      return D3DERR_DEVICELOST;
    }
    return DirectGraphics::ResetDevice();
  }

  // Read-backs still to fail, each with readBackError; counts down to zero.
  int readBackFailures = 0;
  HRESULT readBackError = E_FAIL;
  bool lost = false;  // until a read-back succeeds
  int resetFailures = 0;
  int resets = 0;
};

// All tests of the suite share one device and window, while textures belong to the single test. A
// test that changes the device, its host or its stored state has to put it back, or the tests
// after it run under the changed conditions.
class GraphicsDeviceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The optional delays construction to this point instead of static initialisation, and lets
    // the teardown destroy the device at a chosen moment.
    graphics_ = &storage_.emplace();
    device_ = new DeviceOnWindow(graphics_, kWidth, kHeight);
  }
  static void TearDownTestSuite() {
    // The window helper holds a pointer to the graphics object, so it goes first.
    delete device_;
    storage_.reset();
  }

  void SetUp() override {
    // The helper kept the results of creating the device. They are checked here because a fatal
    // failure in SetUp keeps the test body from running on a broken device.
    ASSERT_EQ(device_->initialized, 0);
    ASSERT_EQ(device_->created, 0);
    manager_ = graphics_->TextureManager();
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override {
    // Destroys in list order. A view has to precede its record, which is why tests insert views at
    // the front.
    for (void* handle : handles_) manager_->DestroyTexture(handle);
  }

  // Opens a capture with the states the video device sets for a frame.
  void BeginCapture(int brightness = 100, uint32_t colour = 0) {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(graphics_->BeginCapture(), 0);
    graphics_->SetDefaultStates(0);
    graphics_->SetWorldMatrix(kIdentity);
    graphics_->SetDiffuseColor(kWhite);
    graphics_->SetAddColor(kNoColour);
    graphics_->SetBrightness(brightness, colour);
    graphics_->SetLinearFilter(0);
  }

  Frame EndCapture() {
    Frame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    // The fill value differs from what the tests draw, so a pixel that the capture never wrote is
    // noticed.
    frame.pixels.assign(size_t(kWidth) * kHeight, 0x12345678);
    // The pitch is in bytes: 800 pixels of 4 bytes make 3200 for a row.
    CaptureTarget target{frame.pixels.data(), kWidth, kHeight, kWidth * 4, 32};
    EXPECT_EQ(graphics_->EndCapture(&target), 0);
    return frame;
  }

  TextureRecord* Texture(const Picture& picture, uint32_t flags = kTextureAlpha32) {
    TextureRecord* record = nullptr;
    EXPECT_EQ(manager_->CreateTexture(&record, picture.width, picture.height, flags), 0);
    if (!record) return nullptr;
    // Listed before the upload, so TearDown destroys the texture even when the upload fails.
    handles_.push_back(record);
    EXPECT_EQ(manager_->Upload(record, picture.Header(), picture.pixels.data(), nullptr), 0);
    return record;
  }

  void Draw(TextureRecord* record, int mode, TextureView* view = nullptr) {
    // The mode is set for each draw, so none is carried over from the last one. A null view draws
    // the whole picture.
    graphics_->SetBlendMode(mode);
    EXPECT_EQ(manager_->Draw(record, view), 0);
  }

  static std::optional<InjectedDevice> storage_;
  static InjectedDevice* graphics_;
  static DeviceOnWindow* device_;
  _ID3DTexture* manager_ = nullptr;
  std::vector<void*> handles_;
};

std::optional<InjectedDevice> GraphicsDeviceTest::storage_;
InjectedDevice* GraphicsDeviceTest::graphics_ = nullptr;
DeviceOnWindow* GraphicsDeviceTest::device_ = nullptr;

TEST_F(GraphicsDeviceTest, APatternDrawnAtIdentityCapturesBackExactly) {
  Picture pattern(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pattern.Set(x, y, PatternPixel(x, y));
  TextureRecord* record = Texture(pattern);
  ASSERT_NE(record, nullptr);
  // Tiles of 128 cover 800 pixels in 7 columns (6.25 rounded up) and 600 in 5 rows (4.69 rounded
  // up): 35 tiles, the outer ones partly used.
  EXPECT_EQ(record->tileSide, 128);
  EXPECT_EQ(record->tileCount, 35);

  BeginCapture();
  Draw(record, kBlendNormal);
  const Frame frame = EndCapture();
  // Counts each wrong pixel but prints only the first five, so a total failure does not flood the
  // log with 480000 lines.
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (frame.At(x, y) != PatternPixel(x, y) && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << frame.At(x, y)
                      << ", drawn " << PatternPixel(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST_F(GraphicsDeviceTest, BlendModesCombineWithWhatIsBelow) {
  struct Case {
    const char* name;
    uint32_t below, above;
    int mode;
    uint32_t expected;
  };
  // Colours are 0xAARRGGBB. For the blue channel at half alpha, with 0x80 below and 0x60 above:
  // normal gives 0x40 + 0x30 = 0x70, additive 0x80 + 0x30 = 0xB0, and darken then add 0x40 + 0x60
  // = 0xA0.
  const Case cases[] = {
      {"normal", 0xFF808080, 0xFF204060, kBlendNormal, 0xFF204060},
      {"additive saturates", 0xFF808080, 0xFF808080, kBlendAdditive, 0xFFFFFFFF},
      {"multiply by white", 0xFFFFFFFF, 0xFF808080, kBlendMultiply, 0xFF808080},
      {"multiply halves", 0xFF808080, 0xFF808080, kBlendMultiply, 0xFF404040},
      {"darken then add, opaque", 0xFF808080, 0xFF204060, kBlendDarkenAdd, 0xFF204060},
      // Half alpha: normal mixes, additive adds half, mode 3 darkens the
      // destination by half and adds the picture in full.
      {"normal, half alpha", 0xFF808080, 0x80204060, kBlendNormal, 0xFF506070},
      {"additive, half alpha", 0xFF808080, 0x80204060, kBlendAdditive, 0xFF90A0B0},
      {"darken then add, half alpha", 0xFF808080, 0x80204060, kBlendDarkenAdd, 0xFF6080A0},
      {"mode 0 draws nothing", 0xFF808080, 0xFF204060, 0, 0xFF808080},
      {"mode 5 draws nothing", 0xFF808080, 0xFF204060, 5, 0xFF808080},
  };
  for (const Case& c : cases) {
    Picture below(64, 64), above(64, 64);
    below.Fill(c.below);
    above.Fill(c.above);
    TextureRecord* lower = Texture(below);
    TextureRecord* upper = Texture(above);
    // Each case opens its own capture, so nothing of the last one lies below it.
    BeginCapture();
    Draw(lower, kBlendNormal);
    Draw(upper, c.mode);
    const Frame frame = EndCapture();
    const uint32_t got = frame.At(10, 10);
    // One step of rounding either way in the multiply.
    auto close = [](uint32_t a, uint32_t b) {
      // Compares the four channels one by one. A plain difference of the two words would let a
      // carry from one channel hide in the next.
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 1) return false;
      return true;
    };
    EXPECT_TRUE(close(got, c.expected)) << c.name << ": " << std::hex << got;
    EXPECT_EQ(frame.At(100, 100), 0xFF000000u) << c.name << ": outside the picture";
  }
}

TEST_F(GraphicsDeviceTest, AHalfTransparentMultiplyBlendsTowardTheDestination) {
  Picture white(64, 64), grey(64, 64);
  white.Fill(0xFFFFFFFF);
  grey.Fill(0xFF808080);
  TextureRecord* lower = Texture(white);
  TextureRecord* upper = Texture(grey);
  const float halfAlpha[4] = {1, 1, 1, 0.5f};
  BeginCapture();
  Draw(lower, kBlendNormal);
  // Set between the two draws: the white below stays opaque and only the grey gets half alpha.
  graphics_->SetDiffuseColor(halfAlpha);
  Draw(upper, kBlendMultiply);
  const uint32_t got = EndCapture().At(20, 20);
  // The vertex colours are halved: 255 × (0.5 × 128/255) + 255 × 0.5 = 192;
  // a multiply that did not halve them would leave the white as it is.
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR(int(got >> shift & 0xFF), 192, 2) << std::hex << got;
}

TEST_F(GraphicsDeviceTest, BrightnessFadesToBlackOrToTheColour) {
  struct Case {
    int level;
    uint32_t colour;
    uint32_t expected;
  };
  // Level 100 leaves the picture alone, 0 gives black although a colour is set, and 200 gives the
  // colour alone. Captured pixels are 0xAARRGGBB, so the colour 0xFF0000 comes back as blue.
  const Case cases[] = {
      {100, 0x0000FF, 0xFF406080},
      {0, 0x0000FF, 0xFF000000},
      {200, 0x0000FF, 0xFFFF0000},  // colour 0x00BBGGRR: full red
      {200, 0xFF0000, 0xFF0000FF},
  };
  Picture grey(32, 32);
  grey.Fill(0xFF406080);
  TextureRecord* record = Texture(grey);
  for (const Case& c : cases) {
    BeginCapture(c.level, c.colour);
    Draw(record, kBlendNormal);
    const Frame frame = EndCapture();
    EXPECT_EQ(frame.At(5, 5), c.expected) << "level " << c.level << " colour " << std::hex << c.colour;
  }
}

TEST_F(GraphicsDeviceTest, AMaskThatIsZeroOnOneHalfHidesExactlyThatHalf) {
  Picture picture(200, 100);
  picture.Fill(0xFF30C060);
  TextureRecord* record = Texture(picture);
  ASSERT_EQ(manager_->EnableMask(record, 1), -1);  // no mask yet
  ASSERT_EQ(manager_->CreateMask(record), 0);
  // Creating a mask that already exists succeeds.
  EXPECT_EQ(manager_->CreateMask(record), 0);
  // One byte a pixel in rows of 200: columns 0 to 99 stay 0 and hide the picture, columns 100 to
  // 199 get 255 and show it.
  std::vector<uint8_t> alpha(200 * 100, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) alpha[y * 200 + x] = 255;
  ASSERT_EQ(manager_->UploadMask(record, alpha.data(), 0, 0, 200, 100), 0);
  ASSERT_EQ(manager_->EnableMask(record, 1), 0);

  BeginCapture();
  Draw(record, kBlendNormal);
  const Frame frame = EndCapture();
  for (int y = 0; y < 100; y += 7) {
    EXPECT_EQ(frame.At(0, y), 0xFF000000u);
    // Columns 99 and 100 lie on either side of the mask's edge; a mask one texel off, or smoothed
    // across the edge, would change one of them.
    EXPECT_EQ(frame.At(99, y), 0xFF000000u) << y;
    EXPECT_EQ(frame.At(100, y), 0xFF30C060u) << y;
    EXPECT_EQ(frame.At(199, y), 0xFF30C060u) << y;
  }

  // A released mask no longer applies, even though it was enabled.
  ASSERT_EQ(manager_->ReleaseMask(record), 0);
  BeginCapture();
  Draw(record, kBlendNormal);
  EXPECT_EQ(EndCapture().At(0, 0), 0xFF30C060u);
}

TEST_F(GraphicsDeviceTest, AViewDrawsOnlyItsRectangle) {
  Picture picture(300, 300);
  picture.Fill(0xFFFFFFFF);
  TextureRecord* record = Texture(picture);
  // Left, top, right, bottom, with right and bottom exclusive: column 249 and row 119 are drawn,
  // column 250 and row 120 are not.
  const float rect[4] = {100, 50, 250, 120};
  TextureView* view = nullptr;
  ASSERT_EQ(manager_->CreateView(record, rect, &view), 0);
  handles_.insert(handles_.begin(), view);  // views go before their record
  // One pixel wider than the picture. A view is refused here where an upload would be clipped.
  const float beyond[4] = {0, 0, 301, 10};
  TextureView* none = nullptr;
  EXPECT_EQ(manager_->CreateView(record, beyond, &none), -1);

  BeginCapture();
  Draw(record, kBlendNormal, view);
  const Frame frame = EndCapture();
  EXPECT_EQ(frame.At(100, 50), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(249, 119), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(99, 60), 0xFF000000u);
  EXPECT_EQ(frame.At(250, 60), 0xFF000000u);
  EXPECT_EQ(frame.At(150, 49), 0xFF000000u);
  EXPECT_EQ(frame.At(150, 120), 0xFF000000u);
}

TEST_F(GraphicsDeviceTest, UploadsChangeOnlyTheClippedRectangle) {
  Picture black(300, 200);
  black.Fill(0xFF000000);
  TextureRecord* record = Texture(black);
  Picture white(300, 200);
  white.Fill(0xFFFFFFFF);
  struct Case {
    RECT rect;
    int result;
  };
  // Rectangles partly outside are cut to the picture; those wholly outside
  // or empty are refused.
  const Case cases[] = {
      {{-50, -50, 20, 10}, 0},
      {{290, 190, 400, 400}, 0},
      {{300, 0, 400, 10}, -1},
      {{-40, 0, -10, 10}, -1},
      {{10, 10, 10, 20}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(manager_->Upload(record, white.Header(), white.pixels.data(), &c.rect), c.result)
        << c.rect.left << "," << c.rect.top;

  BeginCapture();
  Draw(record, kBlendAdditive);
  const Frame frame = EndCapture();
  // The first rectangle is cut to columns 0 to 19 and rows 0 to 9, the second to columns 290 to
  // 299 and rows 190 to 199. The pixels checked lie just inside and just outside those corners.
  EXPECT_EQ(frame.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(19, 9), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(20, 9), 0xFF000000u);
  EXPECT_EQ(frame.At(19, 10), 0xFF000000u);
  EXPECT_EQ(frame.At(290, 190), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(299, 199), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(289, 190), 0xFF000000u);
  EXPECT_EQ(frame.At(150, 100), 0xFF000000u);
}

// Tiles that lock with rows wider than the side, as some devices give them:
// every texel lands in its row and the bytes past the rows stay as they were.
TEST_F(GraphicsDeviceTest, UploadsFollowTheLockedPitchOfEachTile) {
  Picture pattern(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) pattern.Set(x, y, PatternPixel(x, y));
  TextureRecord* record = nullptr;
  ASSERT_EQ(manager_->CreateTexture(&record, 300, 200, kTextureAlpha32), 0);
  handles_.push_back(record);
  // The mask has to exist before the tile arrays are collected below, which include its tiles.
  ASSERT_EQ(manager_->CreateMask(record), 0);
  std::vector<uint8_t> alpha(300 * 200, 255);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 150; ++x) alpha[y * 300 + x] = 0;

  // `tiles` is the record's own array and is changed in place; `wide` owns the wrappers put into
  // it.
  struct Tiles {
    IDirect3DTexture9** tiles;
    std::vector<std::unique_ptr<graphicstest::WidePitchTexture>> wide;
  };
  Tiles sets[] = {{record->tiles, {}}, {record->maskTiles, {}}};
  for (Tiles& set : sets)
    for (int32_t i = 0; i < record->tileCount; ++i) {
      set.wide.push_back(std::make_unique<graphicstest::WidePitchTexture>(set.tiles[i], 36));
      // The record now points at the wrapper, so the uploads lock that instead of the real tile.
      set.tiles[i] = set.wide.back().get();
    }
  EXPECT_EQ(manager_->Upload(record, pattern.Header(), pattern.pixels.data(), nullptr), 0);
  EXPECT_EQ(manager_->UploadMask(record, alpha.data(), 0, 0, 300, 200), 0);
  for (Tiles& set : sets)
    for (int32_t i = 0; i < record->tileCount; ++i) {
      EXPECT_TRUE(set.wide[i]->PaddingHeld()) << "tile " << i;
      // The real tiles go back before drawing, since the device can only draw textures of its own,
      // and before the wrappers die with `sets`, which would leave the record with dangling
      // pointers.
      set.tiles[i] = set.wide[i]->Real();
    }

  BeginCapture();
  Draw(record, kBlendNormal);
  // The mask is uploaded but not enabled yet, so the whole pattern must show.
  const Frame withoutMask = EndCapture();
  ASSERT_EQ(manager_->EnableMask(record, 1), 0);
  BeginCapture();
  Draw(record, kBlendNormal);
  const Frame masked = EndCapture();
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const bool ok = withoutMask.At(x, y) == PatternPixel(x, y) &&
                      masked.At(x, y) == (x < 150 ? 0xFF000000u : PatternPixel(x, y));
      if (!ok && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << withoutMask.At(x, y)
                      << " and masked " << masked.At(x, y) << ", drawn " << PatternPixel(x, y);
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(GraphicsDeviceTest, OtherSourceDepthsConvertOrAreLeftAlone) {
  Picture rgb565(16, 16, 16);
  rgb565.Fill(0xFFFF);  // white: 248, 252, 248
  TextureRecord* record = Texture(rgb565);
  BeginCapture();
  Draw(record, kBlendNormal);
  // Five set bits widen to 0xF8 and six to 0xFC, with the low bits left zero, so 16-bit white does
  // not reach 0xFF.
  EXPECT_EQ(EndCapture().At(3, 3), 0xFFF8FCF8u);

  // No upload row has the target 0x102: nothing is converted, and it is no
  // failure.
  TextureRecord* plain = nullptr;
  ASSERT_EQ(manager_->CreateTexture(&plain, 16, 16, kTextureA8R8G8B8), 0);
  handles_.push_back(plain);
  EXPECT_EQ(manager_->Upload(plain, rgb565.Header(), rgb565.pixels.data(), nullptr), 0);
}

// A frame of odd width as the video renderer keeps it (rows rounded up to 4
// bytes) over a texture of many tiles: every pixel is drawn as the kernel
// converts it alone; a frame larger than the texture is refused untouched.
TEST_F(GraphicsDeviceTest, MovieFramesConvertIntoEveryTileAndOversizeFramesAreRefused) {
  const int width = 301, height = 70;
  // 301 pixels need 602 bytes, which rounds up to 604.
  const int rowBytes = Yuy2RowBytes(width);
  // One row more than the frame, so the oversize calls at the end describe memory that exists: 71
  // rows fit, and 302 pixels still take 604 bytes a row.
  const std::vector<uint8_t> frame = PatternBytes(size_t(rowBytes) * (height + 1), 7);
  TextureRecord* record = nullptr;
  ASSERT_EQ(manager_->CreateTexture(&record, width, height, kTextureAlpha32), 0);
  handles_.push_back(record);
  ASSERT_GT(record->tileCount, 1);
  EXPECT_EQ(kMovieFrameConverters[0](record, frame.data(), width, height), 0);
  BeginCapture();
  Draw(record, kBlendNormal);
  const Frame drawn = EndCapture();
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Four bytes hold two pixels: a luma for each at bytes 0 and 2, and the colour bytes 1 and 3
      // that they share. Pixel x = 5 uses the word at byte 8 of its row and the luma at byte 10.
      const uint8_t* word = frame.data() + y * rowBytes + (x / 2) * 4;
      const uint8_t single[4] = {word[(x % 2) * 2], word[1], 0, word[3]};
      // Converting the pixel alone gives an expected value that tile borders and neighbouring
      // pixels cannot influence.
      TiledPicture one(1, 1, 8, 4);
      kMovieFrameKernels[0](one.Tiles(), one.Pitches(), single, 1, 1, 4, 8, 1);
      if (drawn.At(x, y) != one.Texel(0, 0) && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << drawn.At(x, y)
                      << ", converted " << one.Texel(0, 0);
    }
  EXPECT_EQ(wrong, 0);

  EXPECT_EQ(kMovieFrameConverters[0](record, frame.data(), width + 1, height), -1);
  EXPECT_EQ(kMovieFrameConverters[0](record, frame.data(), width, height + 1), -1);
  EXPECT_EQ(kMovieFrameConverters[0](nullptr, frame.data(), width, height), -1);
  BeginCapture();
  Draw(record, kBlendNormal);
  // Comparing the whole capture shows that the refused frames wrote nothing before they were
  // turned down.
  EXPECT_EQ(EndCapture().pixels, drawn.pixels);
}

TEST_F(GraphicsDeviceTest, TextureCallsRefuseBadHandles) {
  TextureRecord* record = nullptr;
  EXPECT_EQ(manager_->CreateTexture(&record, 10, 10, 0x80000000), -1);
  EXPECT_EQ(manager_->CreateTexture(&record, 0, 10, kTextureAlpha32), -1);
  // The refused calls leave the caller's pointer as it was.
  EXPECT_EQ(record, nullptr);
  // Readable memory that CreateTexture never gave out: it has to be recognised as foreign and not
  // freed.
  uint32_t notAHandle[4] = {13, 0, 0, 0};
  EXPECT_EQ(manager_->DestroyTexture(notAHandle), -1);
  EXPECT_EQ(manager_->DestroyTexture(nullptr), -1);
  EXPECT_EQ(manager_->Draw(nullptr, nullptr), -1);
  EXPECT_EQ(manager_->CreateMask(nullptr), -1);
  EXPECT_EQ(manager_->ReleaseMask(nullptr), -1);
  Picture picture(8, 8);
  EXPECT_EQ(manager_->Upload(nullptr, picture.Header(), picture.pixels.data(), nullptr), -1);
  TextureRecord* small = Texture(picture);
  uint8_t alpha[64] = {};
  EXPECT_EQ(manager_->UploadMask(small, alpha, 0, 0, 8, 8), -1);  // no mask
  EXPECT_EQ(manager_->CheckFormat(kTextureAlpha32), 0);
  EXPECT_EQ(manager_->CheckFormat(0x12345), -1);
}

TEST_F(GraphicsDeviceTest, EndCaptureOnlyForItsThreadAndANullTargetKeepsTheCaptureOpen) {
  Picture picture(16, 16);
  picture.Fill(0xFF336699);
  TextureRecord* record = Texture(picture);
  BeginCapture();
  Draw(record, kBlendNormal);
  EXPECT_EQ(graphics_->EndCapture(nullptr), -1);
  int answer = 0;
  std::thread other([&] {
    // The target is a proper one, so the calling thread is the only ground for refusal. It answers
    // -2, apart from the -1 for a bad target.
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    CaptureTarget target{pixels.data(), kWidth, kHeight, kWidth * 4, 32};
    answer = graphics_->EndCapture(&target);
  });
  // `answer` is a plain int, so it may be read only after the join.
  other.join();
  EXPECT_EQ(answer, -2);
  // Still open: the capturing thread ends it with the frame drawn.
  EXPECT_EQ(EndCapture().At(0, 0), 0xFF336699u);
}

// The video device's capture: on a failed EndCapture it cancels and captures
// again while the cancel succeeds, and answers -2 when a cancel fails. Gives
// up after `limit` tries so that endless retrying fails the test.
struct CaptureRun {
  int result;  // 1 when still retrying at the limit
  int tries;
  int firstEndAnswer;  // EndCapture's answer on the first try
};

TEST_F(GraphicsDeviceTest, OnlyALostDeviceMakesTheCaptureTryAgain) {
  Picture picture(16, 16);
  picture.Fill(0xFF336699);
  TextureRecord* record = Texture(picture);
  // Much smaller than some targets below claim, so those must be refused before a pixel is
  // written.
  std::vector<uint32_t> small(100 * 100, 0x12345678);
  std::vector<uint32_t> whole(size_t(kWidth) * kHeight, 0x12345678);
  const CaptureTarget fits{whole.data(), kWidth, kHeight, kWidth * 4, 32};
  auto run = [&](CaptureTarget target, int limit = 5) {
    // The result of 1 stands only if the loop runs out without a success or a failed cancel.
    CaptureRun outcome{1, limit, 0};
    for (int tries = 1; tries <= limit; ++tries) {
      BeginCapture();
      Draw(record, kBlendNormal);
      // EndCapture takes a mutable pointer, so each try starts from a fresh copy.
      CaptureTarget given = target;
      const int answer = graphics_->EndCapture(&given);
      if (tries == 1) outcome.firstEndAnswer = answer;
      if (answer == 0) return CaptureRun{0, tries, outcome.firstEndAnswer};
      if (graphics_->CancelCapture() != 0) return CaptureRun{-2, tries, outcome.firstEndAnswer};
    }
    return outcome;
  };
  // A reference into the device's live parameters, which lets a case pretend another back buffer
  // format. It is put back after each run, before the checks.
  D3DFORMAT& format = graphics_->State().presentParameters.BackBufferFormat;
  const D3DFORMAT backBufferFormat = format;
  struct Case {
    const char* name;
    CaptureTarget target;
    int readBackFailures;
    HRESULT readBackError;
    D3DFORMAT format;
    CaptureRun expected;
  };
  // A refused target or an ordinary failure ends after one try, because the cancel fails too. In
  // the last case the first EndCapture gives -1, the cancel succeeds as the device counts as lost,
  // and the second read-back clears the loss and gives 0: two tries.
  const Case cases[] = {
      {"smaller than the back buffer",
       {small.data(), 100, 100, 400, 32},
       0,
       S_OK,
       backBufferFormat,
       {-2, 1, -1}},
      {"pitch narrower than a row",
       {small.data(), kWidth, kHeight, 400, 32},
       0,
       S_OK,
       backBufferFormat,
       {-2, 1, -1}},
      {"16 bits per pixel",
       {small.data(), kWidth, kHeight, kWidth * 2, 16},
       0,
       S_OK,
       backBufferFormat,
       {-2, 1, -1}},
      {"no pixels",
       {nullptr, kWidth, kHeight, kWidth * 4, 32},
       0,
       S_OK,
       backBufferFormat,
       {-2, 1, -1}},
      {"a back buffer the read-back does not know", fits, 0, S_OK, D3DFMT_X1R5G5B5, {-2, 1, -1}},
      {"a read-back that fails", fits, 1, E_FAIL, backBufferFormat, {-2, 1, -1}},
      {"a read-back that the lost device fails",
       fits,
       1,
       D3DERR_DEVICELOST,
       backBufferFormat,
       {0, 2, -1}},
  };
  for (const Case& c : cases) {
    graphics_->readBackFailures = c.readBackFailures;
    graphics_->readBackError = c.readBackError;
    graphics_->lost = c.readBackError == D3DERR_DEVICELOST;
    format = c.format;
    const CaptureRun got = run(c.target);
    format = backBufferFormat;
    graphics_->readBackFailures = 0;
    graphics_->lost = false;
    EXPECT_EQ(got.result, c.expected.result) << c.name;
    EXPECT_EQ(got.tries, c.expected.tries) << c.name;
    EXPECT_EQ(got.firstEndAnswer, c.expected.firstEndAnswer) << c.name;
  }
  // The undersized buffer still holds its fill value at both ends, so the refused captures left it
  // alone.
  EXPECT_EQ(small[0], 0x12345678u);
  EXPECT_EQ(small.back(), 0x12345678u);
  EXPECT_EQ(whole[0], 0xFF336699u) << "the retried capture read the frame";

  // After the refusals the device draws to its back buffer again, and frames
  // and captures go on as before.
  IDirect3DDevice9* d = graphics_->State().device;
  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(d->GetRenderTarget(0, &target), D3D_OK);
  ASSERT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(target, backBuffer);
  // Both getters add a reference. One kept on the back buffer would make later resets of this
  // shared device fail.
  target->Release();
  backBuffer->Release();
  EXPECT_EQ(graphics_->CancelCapture(), 0) << "nothing left to cancel";
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(graphics_->BeginFrame(), 0);
    EXPECT_EQ(graphics_->EndFrame(), 0);
  }
  BeginCapture();
  Draw(record, kBlendNormal);
  EXPECT_EQ(EndCapture().At(15, 15), 0xFF336699u);
}

TEST_F(GraphicsDeviceTest, ALockableTargetServesWhenTexturesMustBeSquare) {
  Picture pattern(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pattern.Set(x, y, PatternPixel(x, y));
  TextureRecord* record = Texture(pattern);
  DWORD& textureCaps = graphics_->State().caps.TextureCaps;
  const DWORD saved = textureCaps;
  // An 800x600 texture is not square, so with this capability bit the capture cannot render into
  // one and has no separate read-back surface.
  textureCaps |= D3DPTEXTURECAPS_SQUAREONLY;
  BeginCapture();
  EXPECT_EQ(graphics_->State().readBackSurface, nullptr);
  Draw(record, kBlendNormal);
  const Frame frame = EndCapture();
  // Restored before the checks, as the capabilities belong to the shared device.
  textureCaps = saved;
  EXPECT_EQ(frame.At(0, 0), PatternPixel(0, 0));
  EXPECT_EQ(frame.At(799, 599), PatternPixel(799, 599));
  EXPECT_EQ(frame.At(431, 277), PatternPixel(431, 277));
}

TEST_F(GraphicsDeviceTest, FramesPresentAndRestoreAnswersByThread) {
  ASSERT_EQ(graphics_->BeginFrame(), 0);
  EXPECT_EQ(graphics_->EndFrame(), 0);
  EXPECT_EQ(graphics_->PresentFrame(), 0);
  EXPECT_EQ(graphics_->Repaint(), 0);
  EXPECT_EQ(graphics_->RestoreDevice(), 0);
  int answer = 0;
  std::thread other([&] { answer = graphics_->RestoreDevice(); });
  other.join();
  // Another thread gets -2 and does not restore the device itself.
  EXPECT_EQ(answer, -2);

  // A requested restore is carried out by the device-owner thread.
  ResetEvent(graphics_->State().restoredEvent);
  EXPECT_EQ(graphics_->RestoreDevice(), 0);
  // A zero timeout only asks for the state: the event has to be set by the time RestoreDevice
  // returns.
  EXPECT_EQ(WaitForSingleObject(graphics_->State().restoredEvent, 0), WAIT_OBJECT_0);

  device_->host.ending = true;
  EXPECT_EQ(graphics_->PresentFrame(), -1);
  // The flag belongs to the suite's host; left set, it would make later presents fail.
  device_->host.ending = false;
}

TEST_F(GraphicsDeviceTest, AWaitForARestoreEndsWithTheRestoreOrTheProgram) {
  // Manual reset and unset at first: once set it stays so until the ResetEvent that begins each
  // round.
  HANDLE restored = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  struct Case {
    bool setRestored;  // else the program ends
  };
  for (const Case c : {Case{true}, Case{false}}) {
    ResetEvent(restored);
    std::atomic<bool> done{false};
    std::thread waiter([&] {
      WaitUntilRestoredOrEnding(restored);
      done = true;
    });
    // Gives the waiter time to return too early. On a slow machine this can miss such a return,
    // but it cannot fail a correct wait.
    Sleep(50);
    EXPECT_FALSE(done) << "returned before anything happened";
    if (c.setRestored)
      SetEvent(restored);
    else
      device_->host.ending = true;
    // Waits up to two seconds. The unsigned difference stays right even if the tick count wraps in
    // between.
    const DWORD start = GetTickCount();
    while (!done && GetTickCount() - start < 2000) Sleep(1);
    EXPECT_TRUE(done) << (c.setRestored ? "restored" : "ending");
    waiter.join();
    device_->host.ending = false;
  }
  CloseHandle(restored);
}

TEST_F(GraphicsDeviceTest, DeviceInfoNamesTheAdapterAndTheVertexProcessing) {
  DisplayDeviceInfo info;
  EXPECT_EQ(graphics_->GetDeviceInfo(nullptr), -1);
  ASSERT_EQ(graphics_->GetDeviceInfo(&info), 0);
  EXPECT_EQ(info.one, 1u);
  // The expected capabilities depend on the flags this device was created with, so the test holds
  // on adapters of both kinds.
  EXPECT_EQ(info.capabilities, graphics_->State().behaviourFlags == 0x44 ? 0x11u : 0x41u);
  EXPECT_GT(std::strlen(info.description), 0u);
  EXPECT_LT(std::strlen(info.description), 128u);
  // Wine's registry holds "4.09.00.0904".
  EXPECT_EQ(info.directXVersion[0], 4);
  EXPECT_EQ(info.directXVersion[1], 9);
  // The last group "0904" is read as decimal 904; its leading zero does not make it octal.
  EXPECT_EQ(info.directXVersion[3], 904);
}

TEST_F(GraphicsDeviceTest, TheCameraMapsPixelsToTheWorldPlane) {
  float eye[3] = {};
  ASSERT_EQ(graphics_->GetEyePosition(eye), 0);
  // The eye sits over the centre, 800 / 2 and 600 / 2. Its distance equals 300 / tan(22.5°) =
  // 724.26, from which 600 pixels span 45 degrees.
  EXPECT_FLOAT_EQ(eye[0], 400);
  EXPECT_FLOAT_EQ(eye[1], 300);
  EXPECT_NEAR(eye[2], 724.26f, 0.01f);
  float point[3] = {200, 100, 0};
  // The point is converted in place.
  ASSERT_EQ(graphics_->ScreenToWorld(point), 0);
  // World x follows screen x and world y the negated screen y, to within a
  // fraction of a pixel.
  EXPECT_NEAR(point[0], 200, 0.2f);
  EXPECT_NEAR(point[1], -100, 0.2f);
}

TEST_F(GraphicsDeviceTest, FullScreenInstallsTheKeyboardHookOnceAndRemovesIt) {
  int flag = -1;
  EXPECT_EQ(graphics_->IsScreenSized(), 0);
  EXPECT_EQ(graphics_->SetFullScreen(1), 0);
  EXPECT_TRUE(FullScreenKeyboardHookInstalled());
  ASSERT_EQ(graphics_->GetFullScreen(&flag), 0);
  EXPECT_EQ(flag, 1);
  // Asking for full screen twice does not nest: the single switch back below removes the hook.
  EXPECT_EQ(graphics_->SetFullScreen(1), 0);
  EXPECT_EQ(graphics_->SetFullScreen(0), 0);
  EXPECT_FALSE(FullScreenKeyboardHookInstalled());
  ASSERT_EQ(graphics_->GetFullScreen(&flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(graphics_->GetFullScreen(nullptr), -1);
  // The device still presents after the resets.
  ASSERT_EQ(graphics_->BeginFrame(), 0);
  EXPECT_EQ(graphics_->EndFrame(), 0);
}

TEST_F(GraphicsDeviceTest, AFullScreenResetThatKeepsFailingLeavesTheRestoreToTheMainLoop) {
  // The counter runs through the whole suite, so it starts afresh here. 1000 failures are more
  // than the switch will try, so it cannot succeed by outlasting them.
  graphics_->resets = 0;
  graphics_->resetFailures = 1000;
  // The switch answers 0 although no reset worked; the unset event is what tells that a restore is
  // still due.
  EXPECT_EQ(graphics_->SetFullScreen(1), 0);
  EXPECT_EQ(graphics_->resets, 20) << "the switch gives up after two seconds of tries";
  HANDLE restored = graphics_->State().restoredEvent;
  EXPECT_EQ(WaitForSingleObject(restored, 0), WAIT_TIMEOUT) << "a restore is pending";
  // -3 means the reset failed again, as distinct from the -2 given to a foreign thread. The
  // restore stays pending and can be repeated.
  EXPECT_EQ(graphics_->RestoreDevice(), -3);
  graphics_->resetFailures = 0;
  EXPECT_EQ(graphics_->RestoreDevice(), 0);
  EXPECT_EQ(WaitForSingleObject(restored, 0), WAIT_OBJECT_0);
  // Returns to the window, so the next test does not inherit full screen or its keyboard hook.
  EXPECT_EQ(graphics_->SetFullScreen(0), 0);
  ASSERT_EQ(graphics_->BeginFrame(), 0);
  EXPECT_EQ(graphics_->EndFrame(), 0);
}

// Calls the hook procedure directly with made-up key records, so no hook has to be installed.
TEST(FullScreenKeyboardHook, SwallowsTaskSwitchKeysOnly) {
  struct Case {
    WPARAM message;
    DWORD key;
    DWORD flags;
    bool swallowed;
  };
  // Alt is read from the record's flags: Tab is swallowed with LLKHF_ALTDOWN and passes without
  // it. Alt+F4 and Alt+Enter still reach the program, and so does the release of a Windows key.
  const Case cases[] = {
      {WM_KEYDOWN, VK_LWIN, 0, true},
      {WM_KEYDOWN, VK_RWIN, 0, true},
      {WM_KEYDOWN, VK_ESCAPE, 0, false},  // Control is not down
      {WM_KEYDOWN, 'A', 0, false},
      {WM_SYSKEYDOWN, VK_TAB, LLKHF_ALTDOWN, true},
      {WM_SYSKEYDOWN, VK_ESCAPE, LLKHF_ALTDOWN, true},
      {WM_SYSKEYDOWN, VK_F4, LLKHF_ALTDOWN, false},
      {WM_SYSKEYDOWN, VK_RETURN, LLKHF_ALTDOWN, false},
      {WM_SYSKEYDOWN, VK_TAB, 0, false},
      {WM_KEYUP, VK_LWIN, 0, false},
  };
  for (const Case& c : cases) {
    KBDLLHOOKSTRUCT key{};
    key.vkCode = c.key;
    key.flags = c.flags;
    // A low-level hook swallows a key by returning non-zero; this one answers 1 for that.
    const LRESULT answer = FullScreenKeyboardHook(HC_ACTION, c.message, LPARAM(&key));
    EXPECT_EQ(answer == 1, c.swallowed) << "message " << c.message << " key " << c.key;
  }
}

}  // namespace
