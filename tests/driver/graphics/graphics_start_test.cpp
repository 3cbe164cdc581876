// Start-up of the graphics device on devices that Wine does not have (through
// stood-in capabilities), on windows of unusual sizes, and without Direct3D.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/texture_manager.h"
#include "tests/driver/graphics/graphics_window.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/program_run.h"

namespace {

using graphicstest::DeviceOnWindow;

// A device whose adapter answers as a weaker one would.
class StoodInDevice final : public DirectGraphics {
 public:
  // The noHal refusal comes before the base call, so caps is left as it was. The other switches
  // edit the caps the real adapter has just filled in, which is why that call has to come first,
  // and they can be combined in one test.
  HRESULT ReadDeviceCaps(D3DCAPS9* caps) override {
    if (noHal) return D3DERR_NOTAVAILABLE;
    const HRESULT result = DirectGraphics::ReadDeviceCaps(caps);
    if (oneStage) caps->MaxTextureBlendStages = 1;
    if (noHardwareVertices) caps->DevCaps &= ~DWORD(D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    return result;
  }
  // The two refusals are independent: a test can take away A8R8G8B8 and leave A8, or the other way
  // round. Formats not refused here get the real adapter's answer.
  HRESULT CheckTextureFormat(D3DFORMAT adapterFormat, D3DFORMAT format) override {
    if (noAlphaTextures && format == D3DFMT_A8R8G8B8) return D3DERR_NOTAVAILABLE;
    if (noA8 && format == D3DFMT_A8) return D3DERR_NOTAVAILABLE;
    return DirectGraphics::CheckTextureFormat(adapterFormat, format);
  }
  int ReadDesktopBits() override { return desktopBits ? desktopBits : DirectGraphics::ReadDesktopBits(); }
  // While recording, nothing reaches the display and each request succeeds. dmBitsPerPel counts
  // only if dmFields has DM_BITSPERPEL; without that flag the depth is recorded as 0, whatever the
  // field holds.
  LONG ChangeDisplayMode(DEVMODEA* mode, DWORD flags) override {
    if (!recordModes) return DirectGraphics::ChangeDisplayMode(mode, flags);
    modes.push_back({flags, (mode->dmFields & DM_BITSPERPEL) ? mode->dmBitsPerPel : 0});
    return DISP_CHANGE_SUCCESSFUL;
  }

  struct ModeChange {
    DWORD flags;
    DWORD bits;  // 0 when the mode leaves the depth alone
  };

  bool noHal = false;
  bool oneStage = false;
  bool noHardwareVertices = false;
  bool noAlphaTextures = false;
  bool noA8 = false;
  int desktopBits = 0;  // 0: the screen's own
  bool recordModes = false;  // display modes are recorded and accepted, not changed
  std::vector<ModeChange> modes;
};

const char kErrorTitle[] = "[QX-14] Video Device Error!!";
const char kInformationTitle[] = "[QX-14] Video Device Information";

// Follows the fallback from start-up to the screen: with A8R8G8B8 and A8 refused, textures and
// masks are created in 16 bits, and a masked draw is then read back. The watcher has to exist
// before DeviceOnWindow, whose constructor already runs Initialize and CreateDevice and so may
// raise the box.
TEST(GraphicsStart, WithoutAlphaTexturesTheDeviceRunsInSafeMode) {
  testsupport::MessageBoxWatcher watcher;
  StoodInDevice graphics;
  graphics.noAlphaTextures = true;
  graphics.noA8 = true;
  DeviceOnWindow device(&graphics, 320, 240);
  ASSERT_EQ(device.initialized, 0);
  ASSERT_EQ(device.created, 0);
  EXPECT_EQ(graphics.State().safeMode, 1u);
  const auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, kInformationTitle);
  EXPECT_EQ(boxes[0].text,
            std::string("\nビデオデバイス: ") + graphics.State().displayDeviceString +
                "\n\nこのビデオデバイスは、セーフモードで実行されます。\n"
                "セーフモードでは以下の機能が制限される可能性があります。\n\n"
                "    ・グラフィックの減色\n    ・グラフィック演出・効果の一部省略\n");
  // Without A8 the masks take a 16-bit format.
  EXPECT_EQ(graphics.State().maskTexelBits, 16);

  _ID3DTexture* manager = graphics.TextureManager();
  TextureRecord* record = nullptr;
  // The request is for 32-bit alpha, but the record reports the format really used, so callers
  // must look at formatCode and not at what they asked for.
  ASSERT_EQ(manager->CreateTexture(&record, 64, 64, kTextureAlpha32), 0);
  EXPECT_EQ(record->formatCode, kTextureA4R4G4B4);
  EXPECT_EQ(record->tileFormat, uint32_t(D3DFMT_A4R4G4B4));
  EXPECT_EQ(manager->CheckFormat(kTextureR5G6B5), -2);
  EXPECT_EQ(manager->CreateMask(record), 0);
  EXPECT_EQ(record->maskTexelBits, 16);

  // White through A4R4G4B4 texels and a 16-bit mask that is 0 on the left
  // half and 255 (kept as its top four bits, 240) on the right.
  graphicstest::Picture white(64, 64);
  white.Fill(0xFFFFFFFF);
  ASSERT_EQ(manager->Upload(record, white.Header(), white.pixels.data(), nullptr), 0);
  // The mask source has one byte per texel and 64 bytes per row, so row y, column 32 is byte y *
  // 64 + 32, the first one set to 255.
  std::vector<uint8_t> alpha(64 * 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 32; x < 64; ++x) alpha[y * 64 + x] = 255;
  ASSERT_EQ(manager->UploadMask(record, alpha.data(), 0, 0, 64, 64), 0);
  ASSERT_EQ(manager->EnableMask(record, 1), 0);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float opaque[4] = {1, 1, 1, 1};
  const float none[4] = {0, 0, 0, 0};
  // The draw must lie between BeginCapture and EndCapture; EndCapture then fills the pixels that
  // the target describes, 320 * 4 bytes to a row.
  ASSERT_EQ(graphics.BeginCapture(), 0);
  graphics.SetDefaultStates(0);
  graphics.SetWorldMatrix(identity);
  graphics.SetDiffuseColor(opaque);
  graphics.SetAddColor(none);
  graphics.SetBrightness(100, 0);
  graphics.SetLinearFilter(0);
  graphics.SetBlendMode(kBlendNormal);
  ASSERT_EQ(manager->Draw(record, nullptr), 0);
  std::vector<uint32_t> pixels(320 * 240);
  CaptureTarget target{pixels.data(), 320, 240, 320 * 4, 32};
  ASSERT_EQ(graphics.EndCapture(&target), 0);
  // Columns 31 and 32 lie on either side of the mask's edge. Linear filtering is off, so the edge
  // stays sharp: at 31 the mask of 0 leaves black, at 32 the white shows at the mask's strength.
  EXPECT_EQ(pixels[10 * 320 + 31], 0xFF000000u);
  const uint32_t right = pixels[10 * 320 + 32];
  EXPECT_NEAR(int(right & 0xFF), 240, 1) << std::hex << right;
  // The shift binds tighter than the &, so this compares the lowest byte with the one above it;
  // white dimmed by a mask has to stay grey.
  EXPECT_EQ(right & 0xFF, right >> 8 & 0xFF);
  EXPECT_EQ(manager->DestroyTexture(record), 0);
}

// The information box and safe mode are separate outcomes: a single blend stage with no hardware
// transform raises the box, yet safeMode stays 0.
TEST(GraphicsStart, FewBlendStagesShowTheBoxButKeepFullColour) {
  testsupport::MessageBoxWatcher watcher;
  StoodInDevice graphics;
  graphics.oneStage = true;
  graphics.noHardwareVertices = true;
  DeviceOnWindow device(&graphics, 320, 240);
  ASSERT_EQ(device.initialized, 0);
  ASSERT_EQ(device.created, 0);
  EXPECT_EQ(graphics.State().safeMode, 0u);
  EXPECT_EQ(watcher.Boxes().size(), 1u);
  // Without hardware transform the device uses software vertex processing.
  EXPECT_EQ(graphics.State().behaviourFlags, 0x24u);
  DisplayDeviceInfo info;
  ASSERT_EQ(graphics.GetDeviceInfo(&info), 0);
  EXPECT_EQ(info.capabilities, 0x41u);
}

// The failing caps read ends Initialize with -1, so DeviceOnWindow never calls CreateDevice.
TEST(GraphicsStart, WithoutAHalDeviceInitializeFailsWithTheErrorBox) {
  testsupport::MessageBoxWatcher watcher;
  StoodInDevice graphics;
  graphics.noHal = true;
  DeviceOnWindow device(&graphics, 320, 240);
  EXPECT_EQ(device.initialized, -1);
  EXPECT_EQ(graphics.HasDirect3D(), -1);
  const auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, kErrorTitle);
  EXPECT_EQ(boxes[0].text, "ビデオデバイスに、HAL が見つかりませんでした。");
}

// Only the desktop depth is stood in for. recordModes stays false, so a mode request goes to the
// real display, unlike in the next test, where each request succeeds.
TEST(GraphicsStart, ADesktopOf24BitsThatCannotChangeTo16IsRefused) {
  testsupport::MessageBoxWatcher watcher;
  StoodInDevice graphics;
  graphics.desktopBits = 24;
  DeviceOnWindow device(&graphics, 320, 240);
  // The one mode of this display cannot be 16 bits deep, so there is no
  // offer to switch: the error box, and Initialize refuses with -2.
  EXPECT_EQ(device.initialized, -2);
  EXPECT_EQ(graphics.HasDirect3D(), -1);
  const auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, kErrorTitle);
  EXPECT_EQ(boxes[0].text,
            "色深度の最低動作環境を満たしていません。\n最低動作環境を満たした環境で実行して下さい。");
}

TEST(GraphicsStart, ADesktopOf24BitsIsSwitchedTo16WhenTheUserAgrees) {
  struct Case {
    int button;
    int initialized;
  };
  // Both answers to the box are tried. The watcher, graphics and device are made anew in each
  // round, so boxes and modes from the first answer cannot be counted in the second.
  for (const Case c : {Case{IDYES, 0}, Case{IDNO, -2}}) {
    SCOPED_TRACE(c.button);
    testsupport::MessageBoxWatcher watcher;
    // The answer has to be set before the device is made, because the box comes up inside
    // DeviceOnWindow's constructor.
    watcher.AnswerWith(c.button);
    StoodInDevice graphics;
    graphics.desktopBits = 24;
    graphics.recordModes = true;
    DeviceOnWindow device(&graphics, 320, 240);
    EXPECT_EQ(device.initialized, c.initialized);
    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, kInformationTitle);
    // The first request carries CDS_TEST, which asks whether the mode is possible without changing
    // to it. It is made whichever button is then pressed; the ASSERT keeps modes[0] from being
    // read in an empty vector.
    ASSERT_GE(graphics.modes.size(), 1u);
    EXPECT_EQ(graphics.modes[0].flags, DWORD(CDS_TEST));
    EXPECT_EQ(graphics.modes[0].bits, 16u);
    if (c.initialized != 0) {
      EXPECT_EQ(graphics.modes.size(), 1u) << "a refusal changes nothing";
      continue;
    }
    ASSERT_EQ(graphics.modes.size(), 2u);
    // After a Yes the second request is the real switch, stored in the registry for all users.
    EXPECT_EQ(graphics.modes[1].flags, DWORD(CDS_GLOBAL | CDS_UPDATEREGISTRY));
    EXPECT_EQ(graphics.modes[1].bits, 16u);
    // Full screen, in and out, asks for the depth the desktop has now.
    ASSERT_EQ(device.created, 0);
    EXPECT_EQ(graphics.SetFullScreen(1), 0);
    EXPECT_EQ(graphics.SetFullScreen(0), 0);
    ASSERT_EQ(graphics.modes.size(), 4u);
    // Entries 2 and 3 come from the two SetFullScreen calls. ReadDesktopBits still answers 24
    // here, since recorded modes change nothing, so the 16 cannot come from asking it again.
    for (size_t i = 2; i < 4; ++i) {
      EXPECT_EQ(graphics.modes[i].flags, DWORD(CDS_FULLSCREEN));
      EXPECT_EQ(graphics.modes[i].bits, 16u) << "the refused depth of 24 is never asked for";
    }
  }
}

// Initialize does not depend on the window's size, so it succeeds; the zero width is turned down
// only by CreateDevice, which leaves neither a device nor a texture manager.
TEST(GraphicsStart, AClientAreaOfNoWidthGetsNoDevice) {
  DirectGraphics graphics;
  DeviceOnWindow device(&graphics, 0, 240);
  ASSERT_EQ(device.initialized, 0);
  EXPECT_EQ(device.created, -1);
  EXPECT_EQ(graphics.HasDevice(), -1);
  EXPECT_EQ(graphics.TextureManager(), nullptr);
}

TEST(GraphicsStart, AScreenSizedWindowIsMovedToTheCornerAndNeverSwitches) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  DirectGraphics graphics;
  // The window starts at (30, 20), so finding its client area at (0, 0) later proves that the
  // device moved it.
  DeviceOnWindow device(&graphics, screenWidth, screenHeight, 30, 20);
  ASSERT_EQ(device.created, 0);
  EXPECT_EQ(graphics.IsScreenSized(), -1);
  int flag = 0;
  EXPECT_EQ(graphics.GetFullScreen(&flag), -2);
  EXPECT_EQ(graphics.SetFullScreen(1), -1);
  // ClientToScreen turns the client area's own (0, 0) into screen coordinates, in place.
  POINT origin{0, 0};
  ClientToScreen(device.host.window, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_TRUE(GetWindowLongA(device.host.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// Runs in a child process whose Wine has no d3d9 (see the next test).
TEST(GraphicsStart, WithoutDirect3DChild) {
  // In an ordinary run the variable is not set and the test is skipped; only the parent test below
  // sets it for its child.
  if (!std::getenv("GRAPHICS_TEST_NO_D3D")) GTEST_SKIP() << "run by WithoutDirect3D";
  DirectGraphics graphics;
  EXPECT_EQ(graphics.Initialize(), -1);
  EXPECT_EQ(graphics.HasDirect3D(), -1);
  EXPECT_EQ(graphics.Shutdown(), 0);
}

// Wine's setting goes by program file name, so the test copies its own executable under another
// name and runs that. This process keeps its d3d9 for the other tests.
TEST(GraphicsStart, WithoutDirect3DInitializeFailsSilently) {
  // A copy of this program under a name for which Wine's per-program
  // settings disable d3d9.
  const char kCopyName[] = "graphics_without_d3d9.exe";
  const std::string folder = testsupport::MakeProgramFolder("graphics_without_d3d9");
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  testsupport::CopyInto(program, folder + kCopyName);
  // Must stay alive until the child has ended, because its destructor deletes the registry key
  // that turns d3d9 off.
  graphicstest::DisabledLibrary noDirect3D(kCopyName, "d3d9");

  // Set before the start so that the child inherits it, and removed afterwards so that the child
  // test is skipped again in this process.
  SetEnvironmentVariableA("GRAPHICS_TEST_NO_D3D", "1");
  const testsupport::ProgramResult result = testsupport::RunProgram(
      folder + kCopyName, "--gtest_filter=GraphicsStart.WithoutDirect3DChild", 60000);
  SetEnvironmentVariableA("GRAPHICS_TEST_NO_D3D", nullptr);
  EXPECT_FALSE(result.timedOut);
  // Exit code 0 carries the child's verdict, since a failed expectation there makes the program
  // return nonzero. The empty box list is the "silently" of the test's name.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.boxes.empty());
}

}  // namespace
