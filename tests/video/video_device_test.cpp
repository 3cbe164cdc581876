// The video plug-in in process, through the fake host with a driver root
// whose texture manager records what the device asks of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "plugin/resource.h"
#include "plugin/video.h"
#include "tests/support/fake_host.h"
#include "tests/video/fake_directx.h"

namespace {

// Thread id that ProcessEntry reports as the main one. The environment's SetUp fills it before the
// plug-in is loaded, because the device compares callers against it: Control refuses other
// threads, and Update on this thread neither waits nor requests a frame.
DWORD mainThread = 0;

// GetMainThreadId gives the recorded id while GetCurrentThreadId asks Windows about the caller, so
// a worker started by a test really does look like a different thread to the plug-in.
class ProcessEntry final : public _IProcess {
 public:
  int Destroy() override { return 0; }
  int GetMainThreadId(uint32_t* out) override { *out = mainThread; return 0; }
  int GetCurrentThreadId(uint32_t* out) override { *out = ::GetCurrentThreadId(); return 0; }
};

// Quit flag behind SignalEntry::IsEnding. It is atomic because a test sets it on the main thread
// while the game and render threads may be asking. It outlives the test that sets it, so it must
// be put back to false or the later frame tests would see a quit.
std::atomic<bool> ending{false};
// Counts Control calls made with a null call and code 0x10000. The frame test expects one per
// drawn frame and compares differences, since the counter is not reset between tests.
std::atomic<int> extendTicks{0};

// The clock is the real tick count and Sleep really sleeps, so time-driven behaviour such as the
// typewriter advances in wall time, with the coarse step of GetTickCount.
class TimerEntry final : public _ITimer {
 public:
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override { *out = GetTickCount(); return 0; }
  int Sleep(uint32_t ms) override { ::Sleep(ms); return 0; }
  int GetRandom(uint32_t*) override { return -1; }
};

// IsEnding answers 0 for "yes" and -1 for "no", the reverse of what a C++ truth test would
// suggest. The other calls report failure.
class SignalEntry final : public _ISignal {
 public:
  int Raise(uint32_t) override { return -1; }
  int IsEnding() override { return ending ? 0 : -1; }
  int IsRaised() override { return -1; }
  int PollClose() override { return -1; }
};

// No window: never minimised, and Open sends nothing.
class WindowEntry final : public _IWindow {
 public:
  int Destroy() override { return 0; }
  int GetHandle(void** out) override { *out = nullptr; return -1; }
  int Show(int, int) override { return -1; }
  int SetTitle(const char*) override { return -1; }
  int SetIconFile(const char*) override { return -1; }
  int SetCursorFile(const char*) override { return -1; }
  int SetFullScreen(int) override { return -1; }
  int GetFullScreen(int*) override { return -1; }
  int GetDC(void**) override { return -1; }
  int ReleaseDC(void*) override { return -1; }
};

// Control accepts everything and counts only the per-frame tick, while the remaining calls fail
// except Destroy.
class ExtendEntry final : public _IExtend {
 public:
  int Destroy() override { return 0; }
  int Create(void**, uint32_t) override { return -1; }
  int Release(void*) override { return -1; }
  int Call(void*, int, ...) override { return -1; }
  int IsRunning(void*, int*) override { return -1; }
  int Control(void* call, int code) override {
    if (!call && code == 0x10000) ++extendTicks;
    return 0;
  }
};

// One pointer for each interface of the plug-in's root, in the order of the root's slots. The
// aggregate assignment in VideoEnvironment::SetUp fills the fields by position, so reordering them
// here without changing it there would pair an interface with the wrong slot.
struct Device {
  _IVideo* video;
  _ISurface* surface;
  _ISurfaceRenderer* renderer;
  _ISurfaceAnimation* animation;
  _IVideoLayer* layer;
  _IVideoRenderer* setters;
  _IVideoGroup* group;
  _IVideoCapture* capture;
};

// Borrowed pointers to what VideoEnvironment owns. They are set at the end of its SetUp and
// cleared in its TearDown, just before the owners are destroyed.
testsupport::FakeHost* host = nullptr;
videotest::FakeDirectX* driver = nullptr;
Device device{};

class VideoEnvironment final : public testing::Environment {
 public:
  // The order matters. The thread id, the services and the driver root must be in place before
  // Load, since the plug-in can ask for them from then on. An ASSERT that fails returns early and
  // leaves device.video null, which the fixture's SetUp checks for.
  void SetUp() override {
    mainThread = GetCurrentThreadId();
    driver_ = std::make_unique<videotest::FakeDirectX>();
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    host_->Install<ProcessEntry>(kServiceProcess);
    host_->Install<TimerEntry>(kServiceTimer);
    host_->Install<SignalEntry>(kServiceSignal);
    host_->Install<WindowEntry>(kServiceWindow);
    host_->Install<ExtendEntry>(kServiceExtend);
    host_->SetDriverRoot(driver_->Root());
    auto* root = static_cast<uint8_t*>(host_->Load(VIDEO_DLL));
    ASSERT_NE(root, nullptr) << "video.dll handed over no root";
    // The root is an array of 4-byte slots, each of which serves as the vtable pointer of one
    // interface, so the address of slot n is itself the object pointer: slot 3 at root + 12 is the
    // animation interface. The fixed step of 4 holds for 32-bit builds only.
    device = {reinterpret_cast<_IVideo*>(root), reinterpret_cast<_ISurface*>(root + 4),
              reinterpret_cast<_ISurfaceRenderer*>(root + 8), reinterpret_cast<_ISurfaceAnimation*>(root + 12), reinterpret_cast<_IVideoLayer*>(root + 16),
              reinterpret_cast<_IVideoRenderer*>(root + 20), reinterpret_cast<_IVideoGroup*>(root + 24),
              reinterpret_cast<_IVideoCapture*>(root + 28)};
    host = host_.get();
    driver = driver_.get();
  }
  // The host goes before the driver because it was handed the driver's root and must not outlive
  // it. The members are declared in the order that gives the same result if they are destroyed
  // implicitly.
  void TearDown() override {
    host = nullptr;
    host_.reset();
    driver = nullptr;
    driver_.reset();
  }

 private:
  std::unique_ptr<videotest::FakeDirectX> driver_;
  std::unique_ptr<testsupport::FakeHost> host_;
};
// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership and deletes the environment, so nothing here may free it.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new VideoEnvironment);

// The kernel handles a surface holds: its mutex, mapping and clean event, and
// the event after the shared layout that tells lockers it is free.
std::vector<HANDLE> HandlesOf(_MEDIARESOURCE* surface) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  return {object->mutex, object->mapping, object->cleanEvent, *reinterpret_cast<HANDLE*>(object + 1)};
}

// GetHandleInformation fails for a closed handle, which makes it a probe without side effects.
// Windows may give a closed value to a new object, so the count is meaningful only soon after the
// close, before other handles are opened.
int OpenHandles(const std::vector<HANDLE>& handles) {
  int open = 0;
  for (HANDLE handle : handles) {
    DWORD flags = 0;
    open += GetHandleInformation(handle, &flags) ? 1 : 0;
  }
  return open;
}

class VideoDevice : public testing::Test {
 protected:
  // The window hook survives kVideoStop, so only the first test to run gets a kVideoStart here.
  // Tests that need frames start the video themselves. The device message is sent for every test
  // with creation set to succeed, so a result of -1 left by another test cannot carry over.
  void SetUp() override {
    ASSERT_NE(device.video, nullptr);
    if (host->WindowHookCount() == 0) {
      ASSERT_EQ(device.video->Control(kVideoStart), 0);
    }
    driver->Graphics().createDeviceResult = 0;
    host->DeliverWindowMessage(kMessageCreateDevice, 1);
  }
  // Stopping deletes the remaining layers and surfaces, which is why tests don't free what they
  // create. It must also succeed when the test has already stopped the video itself.
  void TearDown() override { EXPECT_EQ(device.video->Control(kVideoStop), 0); }

  // Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed creation
  // is recorded but the test goes on with whatever pointer came back, null by default.
  _MEDIARESOURCE* Surface(int32_t width, int32_t height, uint32_t flags) {
    _MEDIARESOURCE* surface = nullptr;
    EXPECT_EQ(device.surface->CreateSurface(&surface, width, height, flags), 0);
    return surface;
  }
  static SurfaceObject& Object(_MEDIARESOURCE* surface) { return *SurfaceObjectOf(surface); }
  // A zero timeout polls the event without waiting. Signalled means no pixels are waiting to be
  // uploaded.
  static bool Clean(_MEDIARESOURCE* surface) {
    return WaitForSingleObject(Object(surface).cleanEvent, 0) == WAIT_OBJECT_0;
  }
};

TEST_F(VideoDevice, ControlRunsOnTheMainThreadAndTheHookMakesTheDeviceReady) {
  // The worker's call has to fail without stopping anything, since the lines below still use the
  // device on the main thread.
  EXPECT_EQ(std::async(std::launch::async, [] { return device.video->Control(kVideoStop); }).get(), -1);
  EXPECT_EQ(device.video->Control(5), -1);
  EXPECT_EQ(host->WindowHookCount(), 1u);

  _MEDIARESOURCE* surface = Surface(64, 64, kSurfaceArgb);
  // A failed device creation leaves the plug-in not ready, and CreateLayer refuses. The same id
  // then works after a successful message, so the refused call has not left a half-made layer 1
  // behind.
  driver->Graphics().createDeviceResult = -1;
  host->DeliverWindowMessage(kMessageCreateDevice, 1);
  EXPECT_EQ(device.layer->CreateLayer(1, surface, nullptr), -1);
  driver->Graphics().createDeviceResult = 0;
  host->DeliverWindowMessage(kMessageCreateDevice, 1);
  EXPECT_EQ(device.layer->CreateLayer(1, surface, nullptr), 0);

  const int repaints = driver->Graphics().repaints;
  host->DeliverWindowMessage(WM_PAINT);
  EXPECT_EQ(driver->Graphics().repaints, repaints + 1);
  EXPECT_EQ(device.layer->Reserved(0, 0), -1);
}

TEST_F(VideoDevice, ArgbSurfacesStartOpaqueBlackAndLockPointersLieInTheirRows) {
  _MEDIARESOURCE* surface = Surface(801, 600, kSurfaceArgb);
  ASSERT_NE(surface, nullptr);
  // A row of 801 pixels needs 3204 bytes, and 3232 is the next multiple of 32. The store is 3232 *
  // 600 = 1939200 bytes. An odd width is used so that a pitch of plain width * 4 would be noticed.
  EXPECT_EQ(Object(surface).pitch, 3232);
  EXPECT_EQ(Object(surface).storeBytes, 1939200);
  uint32_t info[3] = {};
  ASSERT_EQ(device.surface->GetSurfaceInfo(surface, info), 0);
  EXPECT_EQ(info[0], 801u);
  EXPECT_EQ(info[1], 600u);
  EXPECT_EQ(info[2], kSurfaceArgb);

  LockInfo* whole = nullptr;
  ASSERT_EQ(device.surface->Lock(surface, &whole, nullptr, kLockWrite), 0);
  EXPECT_EQ(whole->width, 801);
  EXPECT_EQ(whole->pitch, 3232);
  auto* base = static_cast<uint8_t*>(whole->pixels);
  // Mismatches are counted and checked once, as an expectation per pixel could print 480600
  // failures.
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 801; ++x) wrong += *reinterpret_cast<const uint32_t*>(base + y * 3232 + x * 4) != 0xFF000000u;
  EXPECT_EQ(wrong, 0);
  *reinterpret_cast<uint32_t*>(base + 6476) = 0x12345678u;
  ASSERT_EQ(device.surface->Unlock(whole), 0);

  // Each lock maps its own view: the rectangle's pointer is 6476 bytes into it.
  LockInfo* corner = nullptr;
  // The pixel at column 3, row 2 lies at 2 * 3232 + 3 * 4 = 6476, the offset written through the
  // first lock. Finding the value at the start of this lock's pointer shows both that the views
  // share one store and that the rectangle offsets the pointer.
  const SurfaceRect rect{3, 2, 20, 20};
  ASSERT_EQ(device.surface->Lock(surface, &corner, &rect, kLockRead), 0);
  EXPECT_EQ(*static_cast<const uint32_t*>(corner->pixels), 0x12345678u);
  // The width stays that of the whole surface, although the rectangle is only 17 pixels wide.
  // Callers must take the extent from their own rectangle.
  EXPECT_EQ(corner->width, 801);
  EXPECT_EQ(device.surface->Unlock(corner), 0);
  EXPECT_EQ(device.surface->Unlock(nullptr), -1);
}

TEST_F(VideoDevice, LocksRefusedForTextGroupNodesBadModesAndEmptyRectangles) {
  _MEDIARESOURCE* out = nullptr;
  // Creation is refused for an unknown combination of flags and for a negative size, before the
  // lock cases begin.
  EXPECT_EQ(device.surface->CreateSurface(&out, 8, 8, 0x10001), -1);
  EXPECT_EQ(device.surface->CreateSurface(&out, -8, 8, kSurfaceArgb), -1);
  // 0x101 is accepted as a text surface: it reads back as kSurfaceText and has a textState, which
  // the ARGB surface lacks.
  _MEDIARESOURCE* text = Surface(64, 16, 0x101);
  uint32_t info[3] = {};
  ASSERT_EQ(device.surface->GetSurfaceInfo(text, info), 0);
  EXPECT_EQ(info[2], kSurfaceText);
  EXPECT_NE(Object(text).textState, nullptr);
  _MEDIARESOURCE* node = Surface(64, 16, kSurfaceNoStore);
  _MEDIARESOURCE* argb = Surface(64, 16, kSurfaceArgb);
  EXPECT_EQ(Object(argb).textState, nullptr);

  LockInfo* lock = nullptr;
  // Left equals right, so the rectangle has no width even though it is 4 rows high. One empty
  // dimension is enough for a refusal.
  const SurfaceRect empty{4, 4, 4, 8};
  EXPECT_EQ(device.surface->Lock(text, &lock, nullptr, kLockWrite), -1);
  EXPECT_EQ(device.surface->Lock(node, &lock, nullptr, kLockWrite), -1);
  EXPECT_EQ(device.surface->Lock(argb, &lock, nullptr, 3), -1);
  EXPECT_EQ(device.surface->Lock(argb, &lock, &empty, kLockWrite), -1);
  EXPECT_EQ(device.surface->Lock(argb, nullptr, nullptr, kLockWrite), -1);
  // A refusal must not leave a count behind, or the surface would look held with no lock that
  // could be given back.
  EXPECT_EQ(Object(argb).lockCount, 0);
}

TEST_F(VideoDevice, WritingLocksGrowTheDirtyRectangleAndReadingLocksLeaveItClean) {
  _MEDIARESOURCE* surface = Surface(64, 64, kSurfaceArgb);
  ASSERT_TRUE(Clean(surface));
  LockInfo* lock = nullptr;
  ASSERT_EQ(device.surface->Lock(surface, &lock, nullptr, kLockRead), 0);
  ASSERT_EQ(device.surface->Unlock(lock), 0);
  EXPECT_TRUE(Clean(surface));
  EXPECT_EQ(Object(surface).dirty.right, 0);

  // The rectangles don't overlap, so the expected result is their bounding box: left min(10, 30) =
  // 10, top min(10, 5) = 5, right max(20, 40) = 40, bottom max(20, 15) = 20. The untouched area
  // between them counts as dirty too.
  const SurfaceRect first{10, 10, 20, 20}, second{30, 5, 40, 15};
  ASSERT_EQ(device.surface->Lock(surface, &lock, &first, kLockExclusive), 0);
  ASSERT_EQ(device.surface->Unlock(lock), 0);
  ASSERT_EQ(device.surface->Lock(surface, &lock, &second, kLockExclusive), 0);
  ASSERT_EQ(device.surface->Unlock(lock), 0);
  EXPECT_FALSE(Clean(surface));
  const SurfaceRect& dirty = Object(surface).dirty;
  EXPECT_EQ(dirty.left, 10);
  EXPECT_EQ(dirty.top, 5);
  EXPECT_EQ(dirty.right, 40);
  EXPECT_EQ(dirty.bottom, 20);
}

TEST_F(VideoDevice, AnExclusiveLockBlocksOtherThreadsWhileReadersShare) {
  _MEDIARESOURCE* surface = Surface(32, 32, kSurfaceArgb);
  // Locks and unlocks on the same worker thread, as ownership belongs to the thread. The result is
  // 0 only if both calls succeed. A future from std::async waits for its thread when destroyed, so
  // the lock that blocks a worker has to be released before the future goes out of scope.
  auto lockOnThread = [surface](int mode) {
    return std::async(std::launch::async, [surface, mode] {
      LockInfo* lock = nullptr;
      if (device.surface->Lock(surface, &lock, nullptr, mode) != 0) return -1;
      return device.surface->Unlock(lock);
    });
  };

  LockInfo* held = nullptr;
  ASSERT_EQ(device.surface->Lock(surface, &held, nullptr, kLockExclusive), 0);
  auto blocked = lockOnThread(kLockRead);
  // A timeout is the wanted result: after 300 ms the worker is still inside Lock. The later waits
  // of 10 seconds are only upper limits that keep a deadlock from going unnoticed.
  EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  ASSERT_EQ(device.surface->Unlock(held), 0);
  ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(blocked.get(), 0);

  ASSERT_EQ(device.surface->Lock(surface, &held, nullptr, kLockRead), 0);
  auto shared = lockOnThread(kLockRead);
  ASSERT_EQ(shared.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(shared.get(), 0);
  // The writer has to wait for the reader held by this thread. It stays queued during the nested
  // lock below, which shows that re-entry by the holder does not line up behind a waiting writer
  // and deadlock.
  auto writer = lockOnThread(kLockExclusive);
  EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  LockInfo* again = nullptr;  // the holder re-enters in another mode
  ASSERT_EQ(device.surface->Lock(surface, &again, nullptr, kLockExclusive), 0);
  ASSERT_EQ(device.surface->Unlock(again), 0);
  // Only this release lets the writer in. Unlocking the nested exclusive lock has to leave the
  // outer read lock in force.
  ASSERT_EQ(device.surface->Unlock(held), 0);
  ASSERT_EQ(writer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(writer.get(), 0);
  EXPECT_EQ(Object(surface).lockCount, 0);
}

TEST_F(VideoDevice, ASurfaceShownAgainWhileTheLastFrameHoldsItGetsATexture) {
  _MEDIARESOURCE* surface = Surface(100, 80, kSurfaceArgb);
  ASSERT_EQ(device.layer->CreateLayer(10, surface, nullptr), 0);
  // Keeps the picture alive past DeleteLayer, so the second CreateLayer meets a surface whose old
  // use has not ended yet. The Release at the end balances it; otherwise the picture would stay
  // referenced beyond the test.
  SurfaceSlots(surface->picture)->AddRef();  // the render snapshot's reference
  ASSERT_EQ(device.layer->DeleteLayer(10), 0);
  ASSERT_EQ(device.layer->CreateLayer(20, surface, nullptr), 0);
  LayerInfo info{};
  ASSERT_EQ(device.layer->GetLayerInfo(20, &info), 0);
  EXPECT_EQ(info.visible, 1);
  EXPECT_EQ(info.shown, surface);
  EXPECT_FALSE(Clean(surface));  // the first frame uploads it
  SurfaceSlots(surface->picture)->Release();
}

TEST_F(VideoDevice, DestroyingASurfaceDeletesItsLayersAndClosesItsHandles) {
  // A baseline instead of zero, so that the later comparison covers just the textures made for
  // this test's layers.
  const int textures = driver->textures.live;
  _MEDIARESOURCE* surface = Surface(200, 100, kSurfaceArgb);
  _MEDIARESOURCE* text = Surface(200, 100, kSurfaceText);
  const std::vector<HANDLE> surfaceHandles = HandlesOf(surface), textHandles = HandlesOf(text);
  ASSERT_EQ(OpenHandles(surfaceHandles), 4);
  ASSERT_EQ(OpenHandles(textHandles), 4);
  ASSERT_EQ(device.layer->CreateLayer(1, surface, "one"), 0);
  ASSERT_EQ(device.layer->CreateLayer(2, surface, nullptr), 0);
  // No layer 3 exists, so AddChild makes a placeholder for it. Having no surface of its own, it is
  // not among the layers that DestroySurface deletes, and it loses its parent when layer 1 goes.
  ASSERT_EQ(device.group->AddChild(1, 3), 0);
  LockInfo* lock = nullptr;
  ASSERT_EQ(device.surface->Lock(surface, &lock, nullptr, kLockWrite), 0);
  ASSERT_EQ(device.surface->Unlock(lock), 0);

  ASSERT_EQ(device.surface->DestroySurface(surface), 0);
  EXPECT_EQ(OpenHandles(surfaceHandles), 0);
  LayerInfo info{};
  EXPECT_EQ(device.layer->GetLayerInfo(1, &info), -1);
  EXPECT_EQ(device.layer->GetLayerInfo(2, &info), -1);
  ASSERT_EQ(device.layer->GetLayerInfo(3, &info), 0);  // the placeholder child stays, top-level
  EXPECT_EQ(info.parent, 0);
  EXPECT_EQ(driver->textures.live, textures);
  ASSERT_EQ(device.surface->DestroySurface(text), 0);
  EXPECT_EQ(OpenHandles(textHandles), 0);
}

TEST_F(VideoDevice, ASurfaceDrawnByTheLastFrameOutlivesDestroySurface) {
  _MEDIARESOURCE* surface = Surface(64, 64, kSurfaceArgb);
  const std::vector<HANDLE> handles = HandlesOf(surface);
  ASSERT_EQ(device.layer->CreateLayer(1, surface, nullptr), 0);
  SurfaceSlots(surface->picture)->AddRef();  // the render snapshot's reference
  // Reports success although the object lives on. The pointer stays usable below only because of
  // the reference added above. The last Release, which returns 0, is what closes the four handles.
  ASSERT_EQ(device.surface->DestroySurface(surface), 0);
  EXPECT_EQ(OpenHandles(handles), 4);
  EXPECT_EQ(SurfaceSlots(surface->picture)->Release(), 0);
  EXPECT_EQ(OpenHandles(handles), 0);
  EXPECT_EQ(device.surface->DestroySurface(nullptr), 0);  // no surface left
}

// An animation object that counts its references and answers its calls.
class CountingAnimation final : public _IMcaCodec {
 public:
  int AddRef() override { return ++references; }
  int Release() override { return --references; }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override { return 0; }
  int GetFrameCount(int32_t* out) override { *out = 12; return 0; }
  // Stores the index even when it refuses it, which lets a test tell a refusal by this object from
  // a call that never arrived. Valid indexes are 0 to 11.
  int GetFrameInfo(uint32_t index, uint32_t out[5]) override { out[0] = index; return index < 12 ? 0 : -1; }
  // Packs both coordinates into one number so that swapped arguments show: (3, 4) gives 3004,
  // while (4, 3) would give 4003.
  int SetFrameOffset(int32_t x, int32_t y) override { offset = x * 1000 + y; return 0; }
  int DrawFrame(uint32_t index, int32_t, int32_t) override { drawn = int(index); return 0; }
  int SetLipSync(int32_t what, int32_t on) override { return what == 2 && on ? 0 : -1; }
  int BindLipSync(const LipSyncTable* table) override { return table ? 0 : -1; }
  int Tick() override { return 0; }

  int references = 1;
  int offset = 0;
  int drawn = -1;
};

TEST_F(VideoDevice, AnimationCallsReachTheAttachedObjectUntilItIsReleased) {
  _MEDIARESOURCE* single = Surface(32, 32, kSurfaceArgb);
  // An odd starting value proves that a refused call leaves the output untouched, both without an
  // animation and with a null surface.
  int32_t count = -7;
  EXPECT_EQ(device.animation->GetFrameCount(single, &count), -1);
  EXPECT_EQ(count, -7);
  EXPECT_EQ(device.animation->GetFrameCount(nullptr, &count), -1);

  CountingAnimation animation;
  // Attached without AddRef, so the surface now owns the initial reference. The object is local to
  // this test, so it must be detached before the body ends: the fixture's TearDown stops the video
  // and would otherwise release a dead object.
  Object(single).animation = &animation;  // as the picture codec attaches it
  ASSERT_EQ(device.animation->GetFrameCount(single, &count), 0);
  EXPECT_EQ(count, 12);
  uint32_t frame[5] = {};
  EXPECT_EQ(device.animation->GetFrameInfo(single, 12, frame), -1);
  EXPECT_EQ(frame[0], 12u);
  EXPECT_EQ(device.animation->SetFrameOffset(single, 3, 4), 0);
  EXPECT_EQ(animation.offset, 3004);
  EXPECT_EQ(device.animation->DrawFrame(single, 5, 0, 0), 0);
  EXPECT_EQ(animation.drawn, 5);
  EXPECT_EQ(device.animation->SetLipSync(single, 2, 1), 0);
  EXPECT_EQ(device.animation->BindLipSync(single, nullptr), -1);

  // Drops the reference and detaches the object. Afterwards DrawFrame fails without reaching it,
  // so drawn keeps 5, and a second release finds nothing to do and still returns 0.
  EXPECT_EQ(device.animation->ReleaseAnimation(single), 0);
  EXPECT_EQ(animation.references, 0);
  EXPECT_EQ(device.animation->DrawFrame(single, 6, 0, 0), -1);
  EXPECT_EQ(animation.drawn, 5);
  EXPECT_EQ(device.animation->ReleaseAnimation(single), 0);
  EXPECT_EQ(device.animation->ReleaseAnimation(nullptr), 0);

  // The other way an animation is let go: destroying the surface releases it without a prior
  // ReleaseAnimation.
  CountingAnimation attached;
  _MEDIARESOURCE* animated = Surface(32, 32, kSurfaceArgb);
  Object(animated).animation = &attached;
  ASSERT_EQ(device.surface->DestroySurface(animated), 0);
  EXPECT_EQ(attached.references, 0);
}

TEST_F(VideoDevice, StopDeletesEveryLayerAndSurface) {
  _MEDIARESOURCE* surface = Surface(64, 64, kSurfaceArgb);
  const std::vector<HANDLE> handles = HandlesOf(surface);
  ASSERT_EQ(device.layer->CreateLayer(4, surface, nullptr), 0);
  // Layer 5 is a placeholder without a surface, so it would survive if stopping merely destroyed
  // surfaces. Stop has to remove layers as well.
  ASSERT_EQ(device.group->AddChild(4, 5), 0);
  ASSERT_EQ(device.video->Control(kVideoStop), 0);
  LayerInfo info{};
  EXPECT_EQ(device.layer->GetLayerInfo(4, &info), -1);
  EXPECT_EQ(device.layer->GetLayerInfo(5, &info), -1);
  EXPECT_EQ(OpenHandles(handles), 0);
  EXPECT_EQ(driver->textures.live, 0);
}

// Pixels of a 32-bit surface, written and read through whole-surface locks.
void FillPixels(_MEDIARESOURCE* surface, uint32_t (*pixel)(int32_t x, int32_t y)) {
  LockInfo* lock = nullptr;
  ASSERT_EQ(device.surface->Lock(surface, &lock, nullptr, kLockExclusive), 0);
  for (int32_t y = 0; y < lock->height; ++y)
    for (int32_t x = 0; x < lock->width; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock->pixels) + y * lock->pitch)[x] = pixel(x, y);
  device.surface->Unlock(lock);
}

// Returns the rows packed without padding, so pixel (x, y) is at y * width + x whatever the pitch.
// If the lock hands nothing over, the result is empty.
std::vector<uint32_t> ReadPixels(_MEDIARESOURCE* surface) {
  LockInfo* lock = nullptr;
  std::vector<uint32_t> pixels;
  EXPECT_EQ(device.surface->Lock(surface, &lock, nullptr, kLockRead), 0);
  if (!lock) return pixels;
  for (int32_t y = 0; y < lock->height; ++y)
    for (int32_t x = 0; x < lock->width; ++x)
      pixels.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lock->pixels) + y * lock->pitch)[x]);
  device.surface->Unlock(lock);
  return pixels;
}

// Gives every pixel its own opaque colour for coordinates below 4096, so a wrong pixel reveals
// where it came from: (5, 3) becomes 0xFF003005.
uint32_t Numbered(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y << 12 | x); }

TEST_F(VideoDevice, BlitOntoItsOwnSurfaceCopiesAsFromAnUntouchedSource) {
  // Each lock maps its own view of the store, so the overlap is not visible
  // from the two lock pointers alone.
  for (int32_t shift : {10, -10}) {
    _MEDIARESOURCE* surface = Surface(130, 60, kSurfaceArgb);
    FillPixels(surface, Numbered);
    const int32_t from = shift > 0 ? 5 : 15;
    ASSERT_EQ(device.renderer->Blit(surface, from + shift, 3, 101, 50, surface, from, 3, 0), 0);
    const std::vector<uint32_t> pixels = ReadPixels(surface);
    for (int32_t y = 3; y < 53; ++y)
      for (int32_t x = 0; x < 101; ++x)
        ASSERT_EQ(pixels[y * 130 + from + shift + x], Numbered(from + x, y)) << shift << " " << x << "," << y;
    EXPECT_EQ(pixels[2 * 130 + 50], Numbered(50, 2)) << "rows outside stay";
  }
}

TEST_F(VideoDevice, BlitMarksTheDestinationDirtyAndRoutesByDepth) {
  _MEDIARESOURCE* target = Surface(64, 32, kSurfaceArgb);
  _MEDIARESOURCE* source = Surface(16, 16, kSurfaceArgb);
  _MEDIARESOURCE* trueColour = Surface(16, 16, kSurfaceTrueColour);
  FillPixels(target, [](int32_t, int32_t) { return 0x40000000u; });
  FillPixels(source, [](int32_t, int32_t) { return 0x80FFFFFFu; });
  ASSERT_EQ(device.layer->CreateLayer(1, target, nullptr), 0);
  // Puts the surface into the state after an upload by hand, since filling it and giving it a
  // layer has left it dirty. Whatever is dirty afterwards comes from the Blit.
  Object(target).dirty = SurfaceRect{};
  SetEvent(Object(target).cleanEvent);

  ASSERT_EQ(device.renderer->Blit(target, 8, 4, 16, 16, source, 0, 0, 1), 0);
  const SurfaceRect dirty = Object(target).dirty;
  // The block is placed at (8, 4) and is 16 high, so the bottom is 4 + 16 = 20, exclusive.
  EXPECT_EQ(dirty.left, 8);
  EXPECT_EQ(dirty.bottom, 20);
  EXPECT_FALSE(Clean(target));
  const std::vector<uint32_t> pixels = ReadPixels(target);
  EXPECT_EQ(pixels[4 * 64 + 8], 0x407F7F7Fu) << "white at 128 over black keeps the destination alpha";
  EXPECT_EQ(pixels[4 * 64 + 7], 0x40000000u);

  // The depth is checked in both directions with different results: a 24-bit source for a 32-bit
  // target fails with -2, while a 24-bit target is accepted and ignored. Neither changes the
  // target's pixels.
  EXPECT_EQ(device.renderer->Blit(target, 0, 0, 16, 16, trueColour, 0, 0, 0), -2);
  EXPECT_EQ(ReadPixels(target)[0], 0x40000000u);
  EXPECT_EQ(device.renderer->Blit(trueColour, 0, 0, 16, 16, source, 0, 0, 0), 0) << "24-bit draws nothing";
  // 60 + 16 = 76 exceeds the width of 64. The Blit is refused as a whole, not clipped.
  EXPECT_EQ(device.renderer->Blit(target, 60, 0, 16, 16, source, 0, 0, 0), -1) << "past the edge";
  EXPECT_EQ(device.renderer->Blit(nullptr, 0, 0, 16, 16, source, 0, 0, 0), -1);
  // An unknown mode counts as success but draws nothing, as the next line confirms.
  EXPECT_EQ(device.renderer->Blit(target, 0, 0, 16, 16, source, 0, 0, 7), 0);
  EXPECT_EQ(ReadPixels(target)[0], 0x40000000u);
}

TEST_F(VideoDevice, StretchBlitEnlargesAndReducesAboutTheFixedPoint) {
  _MEDIARESOURCE* source = Surface(80, 60, kSurfaceArgb);
  _MEDIARESOURCE* target = Surface(80, 60, kSurfaceArgb);
  // A checkerboard of opaque white and black, so every 2 by 2 block averages to the same grey: 2 *
  // 255 / 4 = 127, or 0x7F. A reduction that merely skipped pixels would give pure black or white.
  FillPixels(source, [](int32_t x, int32_t y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  FillPixels(target, [](int32_t, int32_t) { return 0x12345678u; });
  // Enlarging one axis while reducing the other is refused. A factor of 0 is accepted and leaves
  // the target as it was.
  EXPECT_EQ(device.renderer->StretchBlit(target, source, 0, 0, 2.0f, 0.5f), -1);
  EXPECT_EQ(device.renderer->StretchBlit(target, source, 0, 0, 0.0f, 1.0f), 0);
  EXPECT_EQ(ReadPixels(target)[0], 0x12345678u);

  // Halving about the far corner puts the grey image in the lower right quarter.
  ASSERT_EQ(device.renderer->StretchBlit(target, source, 80, 60, 0.5f, -1.0f), 0);
  std::vector<uint32_t> pixels = ReadPixels(target);
  EXPECT_EQ(pixels[30 * 80 + 40], 0xFF7F7F7Fu);
  EXPECT_EQ(pixels[59 * 80 + 79], 0xFF7F7F7Fu);
  EXPECT_EQ(pixels[29 * 80 + 39], 0x12345678u);

  // Doubling about the origin maps (i, j) to (2i, 2j).
  FillPixels(source, Numbered);
  ASSERT_EQ(device.renderer->StretchBlit(target, source, 0, 0, 2.0f, 2.0f), 0);
  pixels = ReadPixels(target);
  for (int32_t j = 0; j < 30; j += 7)
    for (int32_t i = 0; i < 40; i += 9) EXPECT_EQ(pixels[2 * j * 80 + 2 * i], Numbered(i, j)) << i << "," << j;
}

// Runs fn on a thread of its own: the game thread of the frame pump.
template <typename Fn>
auto OnGameThread(Fn fn) {
  return std::async(std::launch::async, fn).get();
}

TEST_F(VideoDevice, FramesDrawTheVisibleLayersAndUploadOnlyDirtyRectangles) {
  // An earlier test's stop ended the render thread.
  ASSERT_EQ(device.video->Control(kVideoStart), 0);
  _MEDIARESOURCE* shown = Surface(64, 32, kSurfaceArgb);
  _MEDIARESOURCE* hidden = Surface(16, 16, kSurfaceArgb);
  ASSERT_EQ(device.layer->CreateLayer(1, shown, nullptr), 0);
  ASSERT_EQ(device.layer->CreateLayer(2, hidden, nullptr), 0);
  ASSERT_EQ(device.setters->ShowLayer(2, 0), 0);
  // Forgets uploads recorded by earlier tests, so the indexes below start at this test's first
  // frame.
  driver->textures.uploads.clear();
  const int frames = driver->Graphics().frames, draws = driver->textures.draws, ticks = extendTicks;

  EXPECT_EQ(device.layer->Update(0), 0) << "the main thread neither waits nor requests";
  EXPECT_EQ(OnGameThread([] { return device.layer->Open(0xC0000000u); }), -1);
  // Bit 29 alone: no skipping, so every Update requests a frame.
  ASSERT_EQ(OnGameThread([] { return device.layer->Open(0x20000001u); }), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(OnGameThread([] { return device.layer->Update(0); }), 0);
  // The first frame sends the full 64 by 32 area, and the next two find the surface clean. The
  // hidden layer's surface is not uploaded at all.
  ASSERT_EQ(driver->textures.uploads.size(), 1u) << "an unchanged surface uploads nothing again";
  EXPECT_EQ(driver->textures.uploads[0].right, 64);
  EXPECT_EQ(driver->textures.uploads[0].bottom, 32);

  LockInfo* lock = nullptr;
  const SurfaceRect part{4, 5, 9, 7};
  ASSERT_EQ(device.surface->Lock(shown, &lock, &part, kLockWrite), 0);
  device.surface->Unlock(lock);
  // Two frames for one change: the first uploads only the locked rectangle, the second must add
  // nothing.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(OnGameThread([] { return device.layer->Update(0); }), 0);
  ASSERT_EQ(driver->textures.uploads.size(), 2u);
  EXPECT_EQ(driver->textures.uploads[1].left, 4);
  EXPECT_EQ(driver->textures.uploads[1].bottom, 7);

  ending = true;
  const auto start = std::chrono::steady_clock::now();
  // With the quit pending, Update must fail at once instead of waiting out a frame. It requests
  // none, so the count below stays at the 3 + 2 = 5 successful updates.
  EXPECT_EQ(OnGameThread([] { return device.layer->Update(0); }), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(17));
  ending = false;

  // Stopping waits for the frame in progress.
  ASSERT_EQ(device.video->Control(kVideoStop), 0);
  const int drawn = driver->Graphics().frames - frames;
  EXPECT_EQ(drawn, 5);
  EXPECT_EQ(driver->textures.draws - draws, drawn) << "one layer per frame: the hidden one is left out";
  EXPECT_EQ(extendTicks - ticks, drawn);
}

// A font object as the resource device lays it out: its LOGFONTA follows
// the slots' pointer and the count.
class TestFont final : public _IBaseFont {
 public:
  TestFont() {
    logFont.height = 16;
    logFont.weight = kFontWeightNormal;
    logFont.charSet = kFontShiftJis;
    std::strcpy(logFont.faceName, "IPAGothic");
  }
  int AddRef() override { return ++references; }
  int Release() override { return --references; }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override { return 0; }
  // Must stay directly before logFont, with nothing added between: the device finds the font
  // description at a fixed offset behind the vtable pointer and this count. The test checks that
  // offset with LogFontOf before using the font.
  int32_t references = 1;
  FontLogFont logFont{};
};

TEST_F(VideoDevice, FramesAdvanceTheTypewriterOfAShownTextSurface) {
  ASSERT_EQ(device.video->Control(kVideoStart), 0);
  // Static so that the object outlives the test body, because the text surface may still refer to
  // it when TearDown stops the video after an early exit.
  static TestFont font;
  ASSERT_EQ(&LogFontOf(&font), &font.logFont);
  _MEDIARESOURCE* text = Surface(256, 32, kSurfaceText);
  ASSERT_EQ(device.surface->SetFont(text, &font), 0);
  ASSERT_EQ(device.renderer->TextControl(text, 1, 1), 0);  // 1 ms per character
  ASSERT_EQ(device.renderer->DrawText(text, "ABCDEFGHIJKLMNOPQRST", 0xFFFFFF, nullptr, 0x2), 0);
  int32_t shown = 0;
  // -1 means characters are still due, with shown at 1 after DrawText. Once everything is drawn
  // the call returns 0 and shown becomes -1.
  ASSERT_EQ(device.renderer->GetTextPending(text, &shown), -1);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(device.layer->CreateLayer(1, text, nullptr), 0);
  driver->textures.uploads.clear();
  ASSERT_EQ(OnGameThread([] { return device.layer->Open(0x20000001u); }), 0);
  // The game clock here is the tick count: 20 characters are due after 20 ms.
  Sleep(50);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(OnGameThread([] { return device.layer->Update(0); }), 0);
  EXPECT_EQ(device.renderer->GetTextPending(text, &shown), 0) << "the frames drew the rest";
  EXPECT_EQ(shown, -1);
  EXPECT_FALSE(driver->textures.uploads.empty());
  ASSERT_EQ(device.video->Control(kVideoStop), 0);
}

// The window's close stops the render thread on the main thread while the
// game thread may be between its frame request and the snapshot: the render
// thread sees the quit first and takes no snapshot, and the game thread must
// still go on (it notices the quit at its next pump).
TEST_F(VideoDevice, StoppingWhileTheGameThreadWaitsForASnapshotLetsItGoOn) {
  // The race depends on timing, so a single round proves little; many short ones make it likely
  // that a stop falls between request and snapshot.
  constexpr int kRounds = 200;
  int ended = 0;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(device.video->Control(kVideoStart), 0);
    ASSERT_EQ(OnGameThread([] { return device.layer->Open(0x20000001u); }), 0);
    // Shared ownership, since the detached thread may still be running after this loop has been
    // left. Captured references to locals would then dangle.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Detached: a game thread stuck in the wait fails the test instead of
    // hanging it.
    std::thread([stopped, done] {
      while (!*stopped) device.layer->Update(0);
      // One more call after the stop is known to have finished: Update has to return even when no
      // render thread is there to answer.
      device.layer->Update(0);
      done->set_value();
    }).detach();
    // Varies the delay over 0, 1 and 2 ms so that the stop meets the game thread at different
    // points of its loop.
    Sleep(round % 3);
    ASSERT_EQ(device.video->Control(kVideoStop), 0);
    *stopped = true;
    // A stuck thread ends the loop at once instead of costing 20 seconds in each remaining round.
    // The count then falls short of kRounds and fails the test.
    if (finished.wait_for(std::chrono::seconds(20)) != std::future_status::ready) break;
    ++ended;
  }
  EXPECT_EQ(ended, kRounds);
  // Started again, frames are drawn as before.
  ASSERT_EQ(device.video->Control(kVideoStart), 0);
  const int frames = driver->Graphics().frames;
  ASSERT_EQ(OnGameThread([] { return device.layer->Open(0x20000001u); }), 0);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(OnGameThread([] { return device.layer->Update(0); }), 0);
  ASSERT_EQ(device.video->Control(kVideoStop), 0);
  EXPECT_EQ(driver->Graphics().frames - frames, 2);
}

TEST_F(VideoDevice, CaptureRefusesTargetsItCannotFillAndLeavesFramesRunning) {
  ASSERT_EQ(device.video->Control(kVideoStart), 0);
  _MEDIARESOURCE* surface = Surface(32, 32, kSurfaceArgb);
  ASSERT_EQ(device.layer->CreateLayer(1, surface, "one"), 0);
  ASSERT_EQ(device.layer->CreateLayer(2, Surface(8, 8, kSurfaceArgb), nullptr), 0);
  ASSERT_EQ(device.layer->CreateLayer(3, Surface(8, 8, kSurfaceArgb), nullptr), 0);
  ASSERT_EQ(device.group->AddChild(1, 2), 0);
  ASSERT_EQ(device.group->AddChild(1, 3), 0);
  // The captured group gets a visible and a hidden child, so the selection has to cope with both.
  ASSERT_EQ(device.setters->ShowLayer(3, 0), 0);
  // An unknown name and an unknown id are both refused before the valid selection is made.
  EXPECT_EQ(device.capture->SelectForCaptureByName("none", 3), -1);
  EXPECT_EQ(device.capture->SelectForCapture(9, 3), -1);
  ASSERT_EQ(device.capture->SelectForCaptureByName("one", 3), 0);
  EXPECT_EQ(device.capture->Capture(nullptr, 0), -1);
  EXPECT_EQ(device.capture->Capture(Surface(32, 32, kSurfaceTrueColour), 0), -1) << "not 32-bit";
  // The target itself is suitable here. The failure comes from WindowEntry, whose GetHandle
  // supplies no window.
  EXPECT_EQ(device.capture->Capture(surface, 0), -1) << "no window to measure the back buffer";
  // A refused capture leaves the present event set: frames still run.
  EXPECT_EQ(OnGameThread([] { return device.layer->Open(0xB0000001u); }), 0);
  EXPECT_EQ(OnGameThread([] { return device.layer->Update(0); }), 0);
}

}  // namespace
