// The "mp2codec" plug-in: describes and opens ".mp2" files for sound
// resources.
#include <windows.h>

#include "codecs/mp2/mp2_stream.h"
#include "codecs/sound_stream_open.h"
#include "plugin/codec.h"
#include "plugin/media.h"
#include "plugin/module_entry.h"

namespace {

constexpr char kExtension[] = ".mp2";

// The ring's copies and fills use the C runtime's, which choose their own
// instructions for the processor, so Start has nothing to choose.
class Mp2Codec final : public _ICodec {
 public:
  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }

  int GetInfo(int kind, const char* name, void* info) override {
    if (kind != kCodecMedia || !info || !HasExtension(name, kExtension)) return -1;
    _mp2* stream = new _mp2;
    AudioFormat format{};
    const bool opened = stream->Open(name) == 0 && stream->GetFormat(&format) == 0;
    stream->Release();
    if (!opened) return -1;
    auto* out = static_cast<MediaInfo*>(info);
    out->kind = kMediaSound;
    out->sampleRate = format.sampleRate;
    out->bitsPerSample = format.bitsPerSample;
    out->channels = format.channels;
    return 0;
  }

  int Open(int kind, void* target, const char* name, void*) override {
    return OpenSoundStream<_mp2>(kind, target, name, kExtension);
  }
};

void* CreateRoot() {
  static Mp2Codec codec;
  return static_cast<_ICodec*>(&codec);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
