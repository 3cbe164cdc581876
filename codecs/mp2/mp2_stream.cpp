/*
 * Plays a Layer II file out as 16-bit PCM: a decode thread fills the ring while Read empties it.
 * Open scans the file, which settles the format and the ring's size; Start clears the ring,
 * launches the thread and waits for a first stock of slots. The mutex guards the slot indexes and
 * the count, while one event holds the thread back from a full ring and another both stops it and
 * tells IsEnded of the end. The thread holds no reference to the stream, so Stop must join it
 * before Close frees what it uses.
 */
#include "codecs/mp2/mp2_stream.h"

#include <cstring>

#include "plugin/module_entry.h"

namespace {

_IFile* Files() { return Host().services->File(); }

// Holds the ring mutex for a scope.
class RingLock {
 public:
  explicit RingLock(HANDLE mutex) : mutex_(mutex) { WaitForSingleObject(mutex_, INFINITE); }
  ~RingLock() { ReleaseMutex(mutex_); }
  RingLock(const RingLock&) = delete;
  RingLock& operator=(const RingLock&) = delete;

 private:
  HANDLE mutex_;
};

}  // namespace

// The stream's file through the file device.
class _mp2::FileSource final : public mp2::ByteSource {
 public:
  FileSource(_IBaseFile* file, uint32_t size) : file_(file), size_(size) {}
  uint32_t Size() override { return size_; }
  bool Read(void* buffer, uint32_t offset, uint32_t size) override {
    return Files()->Read(file_, buffer, offset, size) == 0;
  }

 private:
  _IBaseFile* file_;
  uint32_t size_;
};

// The stop event begins set, so a stream that was never started already counts as ended.
_mp2::_mp2()
    : mutex_(CreateMutexA(nullptr, FALSE, nullptr)),
      ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      stopOrEnded_(CreateEventA(nullptr, TRUE, TRUE, nullptr)),
      space_(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

_mp2::~_mp2() {
  Close();
  for (HANDLE handle : {space_, stopOrEnded_, ready_, mutex_})
    if (handle) CloseHandle(handle);
}

int _mp2::AddRef() { return InterlockedIncrement(&references_); }

int _mp2::Release() {
  // The count is kept in a local because the members are gone once Destroy has run.
  const LONG count = InterlockedDecrement(&references_);
  if (count == 0) Destroy();
  return count;
}

int _mp2::QueryInterface(InterfaceId, void**) { return -1; }

int _mp2::Destroy() {
  delete this;
  return 0;
}

// A failed Open leaves what it had opened until the next Close. The walker is made only after a
// good scan, so Start finds none after a failure.
int _mp2::Open(const char* name) {
  Close();
  uint32_t size = 0;
  if (!name || Files()->Open(&file_, name, 0) != 0 || Files()->GetSize(file_, &size) != 0) return -1;
  source_ = std::make_unique<FileSource>(file_, size);
  input_ = std::make_unique<mp2::PieceBuffer>(*source_);
  if (!mp2::ScanStream(*input_, &info_)) return -1;
  walker_ = std::make_unique<mp2::FrameWalker>(*input_, info_.channels);
  description_ = {info_.msPerFrame, info_.bytesPerFrame, info_.frameCount, info_.minBitRate, info_.maxBitRate,
                  info_.sampleRate, 16, uint16_t(info_.channels)};
  samplesPerFrame_ = uint32_t(mp2::kSamplesPerFrame * info_.channels);
  // SlotSamples needs samplesPerFrame_, set just above. Stereo gives 2304 * 20 = 46080 samples a
  // slot and 368640 for the ring.
  ring_ = new int16_t[size_t(SlotSamples()) * kSlots]();
  const size_t length = std::strlen(name);
  name_ = new char[length + 1];
  std::memcpy(name_, name, length + 1);
  return 0;
}

// Once the thread is joined, each object goes before the one it was built on, from the walker down
// to the file.
int _mp2::Close() {
  Stop();
  walker_.reset();
  input_.reset();
  source_.reset();
  if (file_) Files()->Close(file_);
  file_ = nullptr;
  delete[] name_;
  name_ = nullptr;
  delete[] ring_;
  ring_ = nullptr;
  description_ = {};
  info_ = {};
  samplesPerFrame_ = 0;
  return 0;
}

int _mp2::GetName(char** out) {
  if (!out) return -1;
  *out = name_;
  return 0;
}

int _mp2::GetFormat(AudioFormat* out) {
  if (!out) return -1;
  *out = description_;
  return 0;
}

int _mp2::GetBlockSize(uint32_t* out) {
  if (!out) return -1;
  *out = SlotSamples() * 2;
  return 0;
}

int _mp2::GetHandle(void** out) {
  if (!out) return -1;
  *out = file_;
  return 0;
}

bool _mp2::ThreadEnded() const { return !thread_ || WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }

// While the thread lives, an empty ring gives a block of silence and answers 0, so slow decoding
// is not taken for the end. The end is set here and not by the thread, so slots left in the ring
// are handed out first.
int _mp2::Read(void* destination) {
  if (!destination) return -1;
  RingLock lock(mutex_);
  const size_t bytes = size_t(SlotSamples()) * 2;
  if (filled_ > 0) {
    std::memcpy(destination, ring_ + size_t(readSlot_) * SlotSamples(), bytes);
    readSlot_ = (readSlot_ + 1) % kSlots;
    --filled_;
    SetEvent(space_);
    return 0;
  }
  std::memset(destination, 0, bytes);
  if (ThreadEnded()) {
    SetEvent(stopOrEnded_);
    return -1;
  }
  return 0;
}

int _mp2::Start(int32_t loop) {
  Stop();
  loop_ = loop != 0;
  {
    RingLock lock(mutex_);
    readSlot_ = writeSlot_ = 0;
    filled_ = 0;
    writePosition_ = 0;
    if (ring_) std::memset(ring_, 0, size_t(SlotSamples()) * kSlots * 2);
  }
  if (!walker_) return 0;  // nothing opened: Read answers the end at once
  // This must come before the thread exists: with the stop event still set, its first StoreFrame
  // would end it.
  ResetEvent(stopOrEnded_);
  SetEvent(space_);
  ResetEvent(ready_);
  thread_ = CreateThread(nullptr, 0, &DecodeThread, this, 0, nullptr);
  if (!thread_) {
    SetEvent(stopOrEnded_);
    return 0;
  }
  // Without looping, a file of 60 frames fills only 3 slots and never sets ready_, so the thread's
  // end must wake this wait too.
  const HANDLE started[] = {thread_, ready_};
  WaitForMultipleObjects(2, started, FALSE, INFINITE);
  return 0;
}

// The event wakes a thread that waits on a full ring, which could not be joined otherwise. The
// caller must not hold the ring mutex, as the thread may need it to finish.
int _mp2::Stop() {
  SetEvent(stopOrEnded_);
  if (thread_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  return 0;
}

int _mp2::IsEnded() { return WaitForSingleObject(stopOrEnded_, 0) == WAIT_OBJECT_0 ? -1 : 0; }

DWORD WINAPI _mp2::DecodeThread(void* self) {
  if (_IDriver* driver = Host().driver) driver->SetThreadProcessor(GetCurrentThread(), kRoleSoundThread);
  static_cast<_mp2*>(self)->Decode();
  return 0;
}

void _mp2::Decode() {
  int16_t frame[mp2::kSamplesPerFrame * 2];
  do {
    walker_->Restart(info_.firstFrame);
    while (walker_->DecodeNext(frame))
      if (!StoreFrame(frame)) return;
    // When looping, this keeps a part-filled slot as it is, and the next pass goes on in it
    // without a gap.
    if (!StoreFrame(nullptr)) return;
  } while (loop_);
}

bool _mp2::StoreFrame(const int16_t* pcm) {
  // With both events set the wait answers the lower index, so a stop wins over free space.
  const HANDLE wake[] = {stopOrEnded_, space_};
  if (WaitForMultipleObjects(2, wake, FALSE, INFINITE) == WAIT_OBJECT_0) return false;
  int filled;
  {
    RingLock lock(mutex_);
    int16_t* slot = ring_ + size_t(writeSlot_) * SlotSamples();
    bool slotDone = false;
    if (pcm) {
      std::memcpy(slot + writePosition_, pcm, size_t(samplesPerFrame_) * 2);
      writePosition_ += samplesPerFrame_;
      slotDone = writePosition_ == SlotSamples();
    } else if (!loop_ && writePosition_ > 0) {
      // Eight stereo frames in the last slot leave 46080 - 18432 = 27648 samples to silence.
      std::memset(slot + writePosition_, 0, size_t(SlotSamples() - writePosition_) * 2);
      slotDone = true;
    }
    if (slotDone) {
      writeSlot_ = (writeSlot_ + 1) % kSlots;
      writePosition_ = 0;
      ++filled_;
      if (filled_ == 4) SetEvent(ready_);
      if (filled_ == kSlots) ResetEvent(space_);
    }
    filled = filled_;
  }
  // Past the starting stock the thread sleeps after each frame, outside the lock so that Read can
  // get in.
  if (filled > 4) Sleep(1);
  Sleep(0);
  return true;
}
