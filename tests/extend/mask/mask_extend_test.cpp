// The "maskextend" plug-in in process, through the fake host: a game clock
// the test sets, patterns in a file device in memory, a texture manager that
// records the mask calls, and a video renderer entry that attaches and
// detaches layers the way the video device does.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <cstdarg>
#include <memory>
#include <thread>
#include <vector>

#include "codecs/image/writer/picture_writer.h"
#include "plugin/video.h"
#include "tests/codecs/memory_file_service.h"
#include "tests/support/fake_host.h"

namespace {

std::atomic<uint32_t> clockNow{1000};

// A clock read on heldThread announces itself and waits for the gate.
std::atomic<DWORD> heldThread{0};
HANDLE clockEntered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
HANDLE clockGate = CreateEventA(nullptr, TRUE, TRUE, nullptr);

class FakeClock final : public _ITimer {
 public:
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override {
    if (GetCurrentThreadId() == heldThread) {
      SetEvent(clockEntered);
      WaitForSingleObject(clockGate, INFINITE);
    }
    *out = clockNow.load();
    return 0;
  }
  int Sleep(uint32_t) override { return 0; }
  int GetRandom(uint32_t*) override { return -1; }
};

struct MaskUpload {
  TextureRecord* texture;
  std::vector<uint8_t> values;
  int x, y, width, height;
};

// Records the four mask slots; ReleaseMask also notes whether it ran inside
// the video renderer's AttachExtend, where the layer-list lock is held.
class MaskTextures final : public _ID3DTexture {
 public:
  int Destroy() override { return 0; }
  int CreateTexture(TextureRecord**, int, int, uint32_t) override { return -1; }
  int CreateMask(TextureRecord* record) override {
    created.push_back(record);
    return createResult;
  }
  int ReleaseMask(TextureRecord* record) override;
  int EnableMask(TextureRecord*, int flag) override {
    enables.push_back(flag);
    return 0;
  }
  int DestroyTexture(void*) override { return -1; }
  int CreateView(TextureRecord*, const float*, TextureView**) override { return -1; }
  int Upload(TextureRecord*, const tagBITMAPINFOHEADER*, const void*, const tagRECT*) override { return -1; }
  int UploadMask(TextureRecord* record, const uint8_t* alpha, int x, int y, int width, int height) override {
    uploads.push_back({record, std::vector<uint8_t>(alpha, alpha + width * height), x, y, width, height});
    return 0;
  }
  int Draw(TextureRecord*, TextureView*) override { return -1; }
  int CheckFormat(uint32_t) override { return -1; }

  void Clear() { *this = MaskTextures(); }

  int createResult = 0;
  std::vector<TextureRecord*> created;
  std::vector<bool> releasedInsideVideo;
  std::vector<int> enables;
  std::vector<MaskUpload> uploads;
};

MaskTextures textures;
alignas(16) unsigned char driverRoot[kDirectXSize] = {};

// A layer record as the video device keeps it: an auto-reset change event
// and a holder with its texture.
class TestHolder final : public _IVideoRes {
 public:
  int Destroy() override { return 0; }
  int Release() override { return 0; }
  int AddRef() override { return 0; }
};

std::vector<LayerRecord*> liveLayers;

struct TestLayer {
  explicit TestLayer(uint32_t number, float x = 0, float y = 0) {
    record.number = number;
    record.position[0] = x;
    record.position[1] = y;
    record.changeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    texture.tag = kTextureRecordTag;
    holder.texture = &texture;
    record.holder = &holder;
    liveLayers.push_back(&record);
  }
  ~TestLayer() {
    std::erase(liveLayers, &record);
    CloseHandle(record.changeEvent);
  }
  LayerRecord record{};
  TestHolder holder;
  TextureRecord texture{};
};

// The video device's AttachExtend: by number, under its layer-list lock.
std::atomic<bool> videoLoaded{true};
bool insideVideo = false;
int videoDetaches = 0;

int MaskTextures::ReleaseMask(TextureRecord*) {
  releasedInsideVideo.push_back(insideVideo);
  return 0;
}

class FakeVideoRenderer final : public _IVideoRenderer {
 public:
  int ShowLayer(uint32_t, uint32_t) override { return -1; }
  int SetSourceRect(uint32_t, const SurfaceRect*) override { return -1; }
  int SetBlendMode(uint32_t, int32_t) override { return -1; }
  int SetAlpha(uint32_t, int32_t) override { return -1; }
  int SetColour(uint32_t, uint32_t) override { return -1; }
  int SetTone(uint32_t, uint32_t, int32_t) override { return -1; }
  int SetPosition(uint32_t, float, float, float) override { return -1; }
  int SetRotation(uint32_t, float, float, float, float, float, float) override { return -1; }
  int SetScale(uint32_t, float, float, float, float, float) override { return -1; }
  int SetSmoothing(uint32_t, int32_t) override { return -1; }
  int AttachExtend(uint32_t number, _IExtendCall* call, int32_t mode) override {
    if (!videoLoaded) return -1;
    for (LayerRecord* layer : liveLayers) {
      if (layer->number != number) continue;
      insideVideo = true;
      const int result = mode == kExtendAttach ? call->AttachLayer(layer) : call->DetachLayer(layer);
      insideVideo = false;
      videoDetaches += mode == kExtendDetach;
      return result;
    }
    return -1;
  }
};

testsupport::FakeHost* host = nullptr;
_IRefExtend* extend = nullptr;

class MaskEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    host_->Install<FakeClock>(kServiceTimer);
    host_->Install<codectest::MemoryFileService>(kServiceFile);
    host_->Install<FakeVideoRenderer>(kServiceVideoRenderer);
    *reinterpret_cast<_ID3DTexture**>(driverRoot + kDirectXTextureManagerOffset) = &textures;
    host_->SetDriverRoot(reinterpret_cast<_IDirectX*>(driverRoot));
    extend = static_cast<_IRefExtend*>(host_->Load(MASK_DLL));
    ASSERT_NE(extend, nullptr) << "maskextend.dll handed over no root";
    host = host_.get();
  }
  void TearDown() override {
    extend = nullptr;
    host = nullptr;
    host_.reset();
  }

 private:
  std::unique_ptr<testsupport::FakeHost> host_;
};
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new MaskEnvironment);

// A pattern picture whose alpha bytes are the pattern values.
std::vector<uint8_t> Pattern(int32_t width, int32_t height, const std::vector<uint8_t>& values) {
  picturewriter::RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (size_t i = 0; i < values.size(); ++i) image.pixels[i * 4 + 3] = values[i];
  return picturewriter::WriteAcd(image);
}

int Command(_IExtendCall* call, int op, ...) {
  va_list arguments;
  va_start(arguments, op);
  const int result = call->Command(op, arguments);
  va_end(arguments);
  return result;
}

class MaskExtend : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(extend, nullptr);
    textures.Clear();
    videoLoaded = true;
    videoDetaches = 0;
    codectest::PutFile("ramp.acd", Pattern(4, 1, {0, 86, 170, 255}));
  }
  void TearDown() override {
    for (_IExtendCall* call : calls_) call->Release();
  }

  _IExtendCall* NewCall() {
    void* out = nullptr;
    EXPECT_EQ(extend->CreateCall(&out), 0);
    calls_.push_back(static_cast<_IExtendCall*>(out));
    return calls_.back();
  }
  // Released by the test itself, not at tear-down.
  void Forget(_IExtendCall* call) { std::erase(calls_, call); }

  // A call loaded with a pattern, its direction set, attached to the layer.
  _IExtendCall* Transition(const char* pattern, int appear, TestLayer& layer) {
    _IExtendCall* call = NewCall();
    EXPECT_EQ(Command(call, kMaskCommandLoad, pattern), 0);
    EXPECT_EQ(Command(call, kMaskCommandDirection, appear), 0);
    EXPECT_EQ(call->AttachLayer(&layer.record), 0);
    return call;
  }

  static int Running(_IExtendCall* call) {
    int out = 7;
    const int result = call->IsRunning(&out);
    EXPECT_EQ(out, result);
    return result;
  }

 private:
  std::vector<_IExtendCall*> calls_;
};

TEST_F(MaskExtend, TheRootAnswersItsKeyAndRefusesNullOutPointers) {
  uint32_t key = 0;
  EXPECT_EQ(extend->GetKey(&key), 0);
  EXPECT_EQ(key, 0x10101u);
  EXPECT_EQ(extend->GetKey(nullptr), -1);
  EXPECT_EQ(extend->CreateCall(nullptr), -1);
}

// Whether a name finds its file shows in Control: without a pattern it is
// refused. A missing or damaged file leaves the object empty; the load still
// answers 0.
TEST_F(MaskExtend, PatternNamesFollowTheExtensionRuleThroughTheFileDevice) {
  const std::vector<uint8_t> pattern = Pattern(2, 2, {0, 255, 255, 0});
  codectest::PutFile("wipe.acd", pattern);
  codectest::PutFile("rule.d\\wipe", pattern);
  codectest::PutFile(".hidden.acd", pattern);
  codectest::PutFile("cut.acd", std::vector<uint8_t>(pattern.begin(), pattern.end() - 4));
  const struct {
    const char* name;
    int control;
  } cases[] = {
      {"wipe", 0}, {"wipe.acd", 0}, {"rule.d\\wipe", 0}, {".hidden", 0}, {"rule", -1}, {"cut", -1},
  };
  TestLayer layer(1);
  for (const auto& c : cases) {
    _IExtendCall* call = NewCall();
    EXPECT_EQ(call->AttachLayer(&layer.record), 0);
    EXPECT_EQ(Command(call, kMaskCommandLoad, c.name), 0);
    EXPECT_EQ(call->Control(kTransitionStart), c.control) << c.name;
    EXPECT_EQ(call->DetachLayer(&layer.record), 0);
  }
  _IExtendCall* call = NewCall();
  EXPECT_EQ(Command(call, kMaskCommandLoad, static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(Command(call, 9, 1), 0);
}

// Appearing over {0, 86, 170, 255} at speed 16: the brightest pixel leads,
// each step moves a pixel by at most 32, and the step after the last pixel
// arrived ends the run. Each step is uploaded once, in the next frame only.
TEST_F(MaskExtend, AppearingStepsEvery33MillisecondsAndUploadsOncePerStep) {
  TestLayer layer(5, -10.7f, 3.9f);
  _IExtendCall* call = Transition("ramp", 1, layer);
  EXPECT_EQ(Running(call), -1);
  ASSERT_EQ(call->Control(kTransitionStart), 0);
  EXPECT_EQ(textures.enables, std::vector<int>{1});
  EXPECT_EQ(Running(call), 0);

  // The start itself is shown in the next frame.
  EXPECT_EQ(call->OnFrame(&layer.record), 0);
  EXPECT_EQ(call->OnFrame(&layer.record), 0);
  ASSERT_EQ(textures.uploads.size(), 1u);
  const MaskUpload& first = textures.uploads[0];
  EXPECT_EQ(first.texture, &layer.texture);
  EXPECT_EQ(first.values, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(first.x, -10);
  EXPECT_EQ(first.y, 3);
  EXPECT_EQ(first.width, 4);
  EXPECT_EQ(first.height, 1);

  clockNow += 32;  // not yet a step
  extend->TickAll();
  call->OnFrame(&layer.record);
  EXPECT_EQ(textures.uploads.size(), 1u);
  clockNow -= 32;

  const struct {
    int step;
    std::vector<uint8_t> values;
  } rows[] = {
      {1, {0, 0, 0, 16}},      {6, {0, 0, 11, 176}},      {11, {0, 7, 166, 255}},
      {16, {1, 158, 255, 255}}, {25, {255, 255, 255, 255}},
  };
  size_t next = 0;
  int endedAt = 0;
  for (int step = 1; step <= 30 && !endedAt; ++step) {
    clockNow += 33;
    extend->TickAll();
    call->OnFrame(&layer.record);
    call->OnFrame(&layer.record);
    ASSERT_EQ(textures.uploads.size(), size_t(step) + 1) << "step " << step;
    if (next < std::size(rows) && rows[next].step == step) {
      EXPECT_EQ(textures.uploads.back().values, rows[next].values) << "step " << step;
      ++next;
    }
    if (Running(call) == -1) endedAt = step;
  }
  EXPECT_EQ(next, std::size(rows));
  EXPECT_EQ(endedAt, 26);

  clockNow += 33;  // a finished run does not step
  extend->TickAll();
  call->OnFrame(&layer.record);
  EXPECT_EQ(textures.uploads.size(), 27u);
  EXPECT_EQ(textures.enables, std::vector<int>{1});  // the mask stays on
}

TEST_F(MaskExtend, VanishingCountsMissedStepsAndControlFinishesStopsAndRestarts) {
  codectest::PutFile("dark.acd", Pattern(3, 1, {0, 170, 255}));
  TestLayer layer(6);
  _IExtendCall* call = Transition("dark", 0, layer);
  EXPECT_EQ(call->Control(3), -1);
  ASSERT_EQ(call->Control(kTransitionStart), 0);

  // 100 ms are three steps: the threshold rises by 48, a pixel by 32 at most.
  clockNow += 100;
  extend->TickAll();
  call->OnFrame(&layer.record);
  ASSERT_EQ(textures.uploads.size(), 1u);  // the start's values were never shown
  EXPECT_EQ(textures.uploads.back().values, (std::vector<uint8_t>{223, 255, 255}));

  ASSERT_EQ(call->Control(kTransitionFinish), 0);
  EXPECT_EQ(Running(call), -1);
  call->OnFrame(&layer.record);
  EXPECT_EQ(textures.uploads.back().values, (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(textures.enables, std::vector<int>{1});
  ASSERT_EQ(call->Control(kTransitionStop), 0);
  EXPECT_EQ(textures.enables, (std::vector<int>{1, 0}));

  // A restart shows fully shown values in its first frame, and a new load
  // stops the run.
  ASSERT_EQ(call->Control(kTransitionStart), 0);
  call->OnFrame(&layer.record);
  EXPECT_EQ(textures.uploads.back().values, (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(Command(call, kMaskCommandLoad, "dark"), 0);
  EXPECT_EQ(Running(call), -1);
}

TEST_F(MaskExtend, AttachingTwiceKeepsOneNodeAndMaskFailuresAttachNothing) {
  TestLayer layer(7);
  _IExtendCall* call = NewCall();
  ASSERT_EQ(Command(call, kMaskCommandLoad, "ramp"), 0);
  EXPECT_EQ(call->Control(kTransitionStart), -1);  // nothing attached
  EXPECT_EQ(call->AttachLayer(nullptr), -1);
  EXPECT_EQ(call->DetachLayer(nullptr), -1);
  EXPECT_EQ(call->OnFrame(nullptr), -1);

  EXPECT_EQ(call->AttachLayer(&layer.record), 0);
  EXPECT_EQ(call->AttachLayer(&layer.record), 0);
  EXPECT_EQ(textures.created.size(), 1u);
  EXPECT_EQ(layer.record.extendCount, 1);
  EXPECT_EQ(layer.record.extendCall, call);
  EXPECT_EQ(call->DetachLayer(&layer.record), 0);
  EXPECT_EQ(call->DetachLayer(&layer.record), 0);
  EXPECT_EQ(textures.releasedInsideVideo.size(), 1u);
  EXPECT_EQ(layer.record.extendCount, 0);
  EXPECT_EQ(layer.record.extendCall, nullptr);
  EXPECT_EQ(call->Control(kTransitionStart), -1);  // one node, now gone

  textures.createResult = -2;
  EXPECT_EQ(call->AttachLayer(&layer.record), -2);
  EXPECT_EQ(layer.record.extendCount, 0);
  EXPECT_EQ(layer.record.extendCall, nullptr);
  EXPECT_EQ(call->Control(kTransitionStart), -1);
}

// Release lets the video device detach each layer under its layer-list lock;
// without a video device it detaches them itself.
TEST_F(MaskExtend, ReleaseDetachesItsLayersThroughTheVideoDevice) {
  TestLayer first(11), second(12);
  _IExtendCall* call = NewCall();
  host->Table()->VideoRenderer()->AttachExtend(11, call, kExtendAttach);
  host->Table()->VideoRenderer()->AttachExtend(12, call, kExtendAttach);
  ASSERT_EQ(second.record.extendCall, call);
  Forget(call);
  EXPECT_EQ(call->Release(), 0);
  EXPECT_EQ(videoDetaches, 2);
  EXPECT_EQ(textures.releasedInsideVideo, (std::vector<bool>{true, true}));
  for (const TestLayer* layer : {&first, &second}) {
    EXPECT_EQ(layer->record.extendCount, 0);
    EXPECT_EQ(layer->record.extendCall, nullptr);
  }

  videoLoaded = false;
  call = NewCall();
  ASSERT_EQ(call->AttachLayer(&first.record), 0);
  Forget(call);
  EXPECT_EQ(call->Release(), 0);
  EXPECT_EQ(videoDetaches, 2);
  EXPECT_EQ(textures.releasedInsideVideo.back(), false);
  EXPECT_EQ(first.record.extendCall, nullptr);
  EXPECT_EQ(first.record.extendCount, 0);
}

// The render thread stands inside TickAll, reading the clock for the older
// object, while another thread releases the newer one, which TickAll has
// passed: the release waits until TickAll has left the list.
TEST_F(MaskExtend, ReleaseWaitsUntilTickAllHasLeftTheList) {
  TestLayer layer(13);
  _IExtendCall* running = Transition("ramp", 1, layer);
  ASSERT_EQ(running->Control(kTransitionStart), 0);
  _IExtendCall* idle = NewCall();  // not running: its Tick reads no clock
  Forget(idle);

  ResetEvent(clockGate);
  std::thread render([] {
    heldThread = GetCurrentThreadId();
    extend->TickAll();
    heldThread = 0;
  });
  ASSERT_EQ(WaitForSingleObject(clockEntered, 10000), WAIT_OBJECT_0);
  auto release = std::async(std::launch::async, [idle] { return idle->Release(); });
  EXPECT_EQ(release.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  SetEvent(clockGate);
  render.join();
  ASSERT_EQ(release.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(release.get(), 0);
}

}  // namespace
