#pragma once
// The file device of the codec tests: files in memory by name, handed out as
// archive-member-like files, and a sound resource whose control records the
// stream a codec attaches.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/file.h"
#include "plugin/media.h"
#include "tests/devices/file/memory_file.h"

namespace codectest {

inline std::mutex& FilesLock() {
  static std::mutex lock;
  return lock;
}
inline std::map<std::string, std::vector<uint8_t>>& Files() {
  static std::map<std::string, std::vector<uint8_t>> files;
  return files;
}
inline void PutFile(const std::string& name, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(FilesLock());
  Files()[name] = std::move(bytes);
}

// The service-table entry 0x24: forwards to the files as the file device does.
class MemoryFileService final : public _IFile {
 public:
  int Destroy() override { return 0; }
  int Open(_IBaseFile** out, const char* name, int write) override {
    if (!out || !name || write) return -1;
    std::lock_guard<std::mutex> lock(FilesLock());
    const auto found = Files().find(name);
    if (found == Files().end()) return -1;
    *out = new MemoryFile(found->second);
    return 0;
  }
  int Read(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t size) override {
    return file ? file->Read(buffer, offset, size) : -1;
  }
  int Map(_IBaseFile* file, FileView** out, uint32_t offset, uint32_t size) override {
    return file ? file->Map(out, offset, size) : -1;
  }
  int Unmap(_IBaseFile* file, FileView* view) override { return file ? file->Unmap(view) : 0; }
  int GetSize(_IBaseFile* file, uint32_t* out) override { return file ? file->GetSize(out) : -1; }
  int SetSize(_IBaseFile* file, uint32_t size) override { return file ? file->SetSize(size) : -1; }
  int Close(_IBaseFile* file) override {
    if (file) file->Release();
    return 0;
  }
};

// A sound control that only keeps the source it is given.
class RecordingControl final : public _IAudioControl {
 public:
  ~RecordingControl() { SetSource(nullptr); }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override { return 0; }
  int GetSourceName(const char**) override { return -1; }
  int GetAudioFormat(AudioFormat*) override { return -1; }
  int SetSource(_IAudioCodec* next) override {
    if (source) source->Release();
    source = next;
    ++calls;
    return 0;
  }
  int Play(uint32_t) override { return -1; }
  int Stop() override { return 0; }
  int Pause() override { return -1; }
  int GetState() override { return 0; }
  int GetPosition(uint32_t*) override { return -1; }
  int SetVolume(int) override { return 0; }
  int SetBalance(int) override { return 0; }
  int SetRate(int) override { return 0; }
  int GetLevel(int*) override { return -1; }
  int SetUserValue(uint32_t) override { return 0; }
  int GetUserValue(uint32_t*) override { return -1; }
  int StreamThread() override { return -1; }

  _IAudioCodec* source = nullptr;
  int calls = 0;
};

// A sound resource around a recording control.
struct SoundTarget {
  RecordingControl control;
  _MEDIARESOURCE resource{kMediaSound, nullptr, &control, nullptr};
};

}  // namespace codectest
