/*
 * Serves files, surfaces, time and a voice from memory, so that tests can set what the codec sees
 * and count what it does. Bytes placed in Files() are copied into a MemoryFile on Open, and Map
 * hands out pointers into that copy. A FakeSurface enters itself in Surfaces(), where SurfaceEntry
 * finds it again by address to lock its guarded pixels. Nothing here resets the module-wide state,
 * so files, clock and counters carry over from one test to the next.
 */
#pragma once
// Fakes of what the picture codec reaches, usable as service-table entries
// (each entry holds only its vptr; the state is module-wide): files in
// memory, 32-bit surfaces in plain memory with the real surface-object
// layout and guard bytes, a settable game clock, and a voice's sound control
// with scripted levels.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "plugin/file.h"
#include "plugin/host_services.h"
#include "plugin/media.h"
#include "plugin/surface.h"
#include "tests/codecs/image/picture_fixture.h"

namespace codectest {

// Files by exact name.
inline std::map<std::string, std::vector<uint8_t>>& Files() {
  static std::map<std::string, std::vector<uint8_t>> files;
  return files;
}

// Counts its own references, starting with the one that Open hands out, and deletes itself when
// the last is released. It therefore has to be created with new.
class MemoryFile final : public _IBaseFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int AddRef() override { return ++count_; }
  int Release() override {
    const int left = --count_;
    if (!left) delete this;
    return left;
  }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Read(void*, uint32_t, uint32_t) override { return -1; }
  // The range must lie inside the file: with 100 bytes, offset 90 and size 10 pass, while size 11
  // is refused. The file has a single view record, so a second Map overwrites what the first one
  // returned.
  int Map(FileView** out, uint32_t offset, uint32_t size) override {
    if (offset + size > bytes_.size()) return -1;
    view_ = {bytes_.data() + offset, size};
    *out = &view_;
    ++maps;
    return 0;
  }
  int Unmap(FileView*) override {
    --maps;
    return 0;
  }
  int GetSize(uint32_t* out) override {
    *out = uint32_t(bytes_.size());
    return 0;
  }
  int SetSize(uint32_t) override { return -1; }
  int Destroy() override { return 0; }
  int maps = 0;

 private:
  std::vector<uint8_t> bytes_;
  FileView view_{};
  int count_ = 1;
};

// Open calls less Close calls, back at 0 when they balance. Being atomic, it can be changed from
// several threads.
inline std::atomic<int>& OpenFiles() {
  static std::atomic<int> open{0};
  return open;
}

class FileEntry final : public _IFile {
 public:
  int Destroy() override { return 0; }
  // The file gets its own copy of the bytes, so a later change to Files() does not reach a file
  // already open. An unknown name leaves the output untouched.
  int Open(_IBaseFile** out, const char* name, int) override {
    auto it = Files().find(name);
    if (it == Files().end()) return -1;
    *out = new MemoryFile(it->second);
    ++OpenFiles();
    return 0;
  }
  int Read(_IBaseFile* f, void* b, uint32_t o, uint32_t s) override { return f->Read(b, o, s); }
  int Map(_IBaseFile* f, FileView** out, uint32_t o, uint32_t s) override { return f->Map(out, o, s); }
  int Unmap(_IBaseFile* f, FileView* v) override { return f->Unmap(v); }
  int GetSize(_IBaseFile* f, uint32_t* out) override { return f->GetSize(out); }
  int SetSize(_IBaseFile*, uint32_t) override { return -1; }
  // Counts the call and gives up one reference. The object lives on if someone else still holds
  // one.
  int Close(_IBaseFile* f) override {
    --OpenFiles();
    f->Release();
    return 0;
  }
};

struct FakeSurface;
// The pointers are not owned. Each surface adds itself when built and removes itself when
// destroyed.
inline std::vector<FakeSurface*>& Surfaces() {
  static std::vector<FakeSurface*> surfaces;
  return surfaces;
}

// A surface object of the real layout over a guarded pixel store.
struct FakeSurface {
  FakeSurface(int32_t width, int32_t height, uint32_t flags = kSurfaceArgb) : pixels(width, height, flags) {
    Surfaces().push_back(this);
    object.resource.kind = kMediaPicture;
    // The resource points back into this same object. A copy would still point at the original and
    // would be missing from the list, which is why copying is deleted below.
    object.resource.picture = &object;
    object.flags = flags;
    object.width = width;
    object.height = height;
    object.header.bitsPerPixel = flags == kSurfaceArgb ? 32 : 16;
    object.references = 1;
  }
  ~FakeSurface() {
    // An animation still attached to the surface is released here, so the surface holds a
    // reference to it.
    if (object.animation) object.animation->Release();
    std::erase(Surfaces(), this);
  }
  FakeSurface(const FakeSurface&) = delete;
  FakeSurface& operator=(const FakeSurface&) = delete;
  _MEDIARESOURCE* Handle() { return &object.resource; }

  SurfaceObject object{};
  picturetest::GuardedSurface pixels;
  LockInfo info{};
  // Rises with each Lock and falls with each Unlock, so 0 means balanced. The mode below keeps the
  // value of the latest lock, or -1 if there was none.
  int locks = 0;
  int lockMode = -1;
};

class SurfaceEntry final : public _ISurface {
 public:
  int Destroy() override { return 0; }
  int CreateSurface(_MEDIARESOURCE**, int32_t, int32_t, uint32_t) override { return -1; }
  int DestroySurface(_MEDIARESOURCE*) override { return -1; }
  // Locks whole surfaces only: any rectangle is refused, as are other media kinds and surfaces
  // whose flags are 0.
  int Lock(_MEDIARESOURCE* handle, LockInfo** out, const SurfaceRect* rect, int mode) override {
    if (!handle || !out || rect || handle->kind != kMediaPicture) return -1;
    FakeSurface* surface = nullptr;
    // The handle's picture pointer is only compared, not followed, so a surface that no longer
    // exists is simply not found.
    for (FakeSurface* s : Surfaces())
      if (&s->object == handle->picture) surface = s;
    if (!surface || surface->object.flags == 0) return -1;
    const picture::SurfaceView view = surface->pixels.View();
    surface->info = {view.pixels, view.width, view.height, view.flags, view.pitch};
    ++surface->locks;
    surface->lockMode = mode;
    *out = &surface->info;
    return 0;
  }
  int Unlock(LockInfo* info) override {
    // The lock record lies inside its surface, so its address tells which surface to unlock.
    for (FakeSurface* s : Surfaces())
      if (&s->info == info) {
        --s->locks;
        return 0;
      }
    return -1;
  }
  int GetSurfaceInfo(_MEDIARESOURCE*, uint32_t*) override { return -1; }
  int SetFont(_MEDIARESOURCE*, _IBaseFont*) override { return -1; }
};

// Time stands still until a test changes this value through the reference.
inline uint32_t& Clock() {
  static uint32_t now = 0;
  return now;
}
inline int& Yields() {
  static int yields = 0;
  return yields;
}

class TimerEntry final : public _ITimer {
 public:
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override {
    *out = Clock();
    return 0;
  }
  // Returns at once without moving the clock. Only calls with 0 are counted, as yields.
  int Sleep(uint32_t ms) override {
    if (ms == 0) ++Yields();
    return 0;
  }
  int GetRandom(uint32_t*) override { return -1; }
};

// A voice whose level is set by the test.
class FakeVoice final : public _IAudioControl {
 public:
  FakeVoice() {
    resource.kind = kMediaSound;
    resource.control = this;
  }
  int AddRef() override { return ++references; }
  // Only counts and never deletes, so a test can own the voice and check afterwards that the
  // references balance.
  int Release() override { return --references; }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override { return 0; }
  int GetSourceName(const char**) override { return -1; }
  int GetAudioFormat(AudioFormat*) override { return -1; }
  int SetSource(_IAudioCodec*) override { return -1; }
  int Play(uint32_t) override { return -1; }
  int Stop() override { return -1; }
  int Pause() override { return -1; }
  // The state is the return value itself, unlike the level and the user value, which go out
  // through a pointer.
  int GetState() override { return state; }
  int GetPosition(uint32_t*) override { return -1; }
  int SetVolume(int) override { return 0; }
  int SetBalance(int) override { return 0; }
  int SetRate(int) override { return 0; }
  int GetLevel(int* out) override {
    *out = level;
    return 0;
  }
  int SetUserValue(uint32_t value) override {
    user = value;
    return 0;
  }
  int GetUserValue(uint32_t* out) override {
    *out = user;
    return 0;
  }
  int StreamThread() override { return 0; }

  _MEDIARESOURCE resource{};
  int references = 1;
  int state = 1;
  int level = 0;
  uint32_t user = 0x40000001;
};

}  // namespace codectest
