// The "acmcodec" plug-in: describes and opens ".wav" files for sound
// resources, and keeps the system's MS-ADPCM driver first while started.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstring>

#include "codecs/acm/module_lock.h"
#include "codecs/acm/pcm_stream.h"
#include "codecs/acm/wave_layout.h"
#include "codecs/sound_stream_open.h"
#include "plugin/codec.h"
#include "plugin/media.h"
#include "plugin/module_entry.h"

namespace {

constexpr char kExtension[] = ".wav";
constexpr char kMissingDriverText[] =
    "Microsoft ADPCM Audio Codec がインストールされていない為、\nオーディオデータは再生されません。\n";
constexpr char kMissingDriverTitle[] = "[QX-14] Audio Codec Warning!!";

// Start fills these three and Stop reads them back. A null adpcmDriver means that no driver was
// found: files in other formats than PCM then fail to open, while PCM files, which are only
// copied, still play.
HACMDRIVERID adpcmDriver = nullptr;
DWORD savedPriority = 0;
DWORD savedSupport = 0;

// Called by acmDriverEnum for one driver at a time. FALSE ends the enumeration, so the first
// driver with the name wins; a driver that gives no details is passed over.
BOOL CALLBACK TakeAdpcmDriver(HACMDRIVERID id, DWORD_PTR, DWORD) {
  ACMDRIVERDETAILSA details{};
  details.cbStruct = sizeof details;
  if (acmDriverDetailsA(id, &details, 0) == 0 && lstrcmpiA(details.szShortName, "MS-ADPCM") == 0) {
    adpcmDriver = id;
    return FALSE;
  }
  return TRUE;
}

class AcmCodec final : public _ICodec {
 public:
  // Frees nothing, as the codec is a static object inside CreateRoot.
  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }

  int Start() override {
    ModuleLockHold lock;
    adpcmDriver = nullptr;
    // The flag lists disabled drivers too; without it a driver that is merely switched off would
    // be reported as missing, though it gets enabled below.
    acmDriverEnum(&TakeAdpcmDriver, 0, ACM_DRIVERENUMF_DISABLED);
    if (!adpcmDriver) {
      MessageBoxA(nullptr, kMissingDriverText, kMissingDriverTitle, MB_ICONWARNING);
      return 0;
    }
    HACMOBJ driver = reinterpret_cast<HACMOBJ>(adpcmDriver);
    // Both values must be read before acmDriverPriority changes them, or Stop would restore the
    // changed state.
    acmMetrics(driver, ACM_METRIC_DRIVER_PRIORITY, &savedPriority);
    acmMetrics(driver, ACM_METRIC_DRIVER_SUPPORT, &savedSupport);
    acmDriverPriority(adpcmDriver, 1, ACM_DRIVERPRIORITYF_ENABLE);
    return 0;
  }

  int Stop() override {
    ModuleLockHold lock;
    if (adpcmDriver)
      acmDriverPriority(adpcmDriver, savedPriority,
                        savedSupport == 1 ? ACM_DRIVERPRIORITYF_ENABLE : ACM_DRIVERPRIORITYF_DISABLE);
    return 0;
  }

  int GetInfo(int kind, const char* name, void* info) override {
    if (kind != kCodecMedia || !info || !HasExtension(name, kExtension)) return -1;
    _IFile* files = Host().services->File();
    _IBaseFile* file = nullptr;
    if (files->Open(&file, name, 0) != 0) return -1;
    uint32_t size = 0;
    FileView* view = nullptr;
    wave::WaveFormat format{};
    // A failed GetSize counts as no bytes held. The fields up to extraSize take 16 bytes, so a
    // file of 36 bytes is the shortest accepted; one of 40 or more gives the full 20.
    const uint32_t held = files->GetSize(file, &size) == 0 ? wave::FormatBytesHeld(size, sizeof format) : 0;
    const bool read = held >= offsetof(wave::WaveFormat, extraSize) &&
                      files->Map(file, &view, wave::kFormatOffset, held) == 0;
    if (read) {
      std::memcpy(&format, view->data, held);
      files->Unmap(file, view);
    }
    // Closed before the outcome is tested, so that a failed read does not keep the file open.
    files->Close(file);
    if (!read) return -1;
    auto* out = static_cast<MediaInfo*>(info);
    out->kind = kMediaSound;
    out->sampleRate = format.samplesPerSecond;
    out->bitsPerSample = format.bitsPerSample;
    out->channels = format.channels;
    return 0;
  }

  int Open(int kind, void* target, const char* name, void*) override {
    return OpenSoundStream<_pcmstream>(kind, target, name, kExtension);
  }
};

void* CreateRoot() {
  // The mutex has to exist before the codec is handed out, since Start and Stop lock it.
  ModuleLock::Create();
  static AcmCodec codec;
  return static_cast<_ICodec*>(&codec);
}

}  // namespace

HACMDRIVERID AdpcmDriver() { return adpcmDriver; }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
