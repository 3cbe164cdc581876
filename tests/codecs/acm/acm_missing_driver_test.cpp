// The wave codec on a system without the MS-ADPCM driver: the warning at
// Start, PCM still played and compressed files refused. The driver's line is
// taken out of the system's driver list while this process loads the ACM,
// and put back right after Start has looked for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "plugin/codec.h"
#include "tests/codecs/acm/wave_writer.h"
#include "tests/codecs/memory_file_service.h"
#include "tests/support/fake_host.h"
#include "tests/support/message_box_watcher.h"

namespace {

constexpr char kSection[] = "drivers32";
constexpr char kAlias[] = "msacm.msadpcm";

// Takes the driver out of system.ini and puts its line back when destroyed.
class DriverLineRemoved {
 public:
  DriverLineRemoved() {
    GetPrivateProfileStringA(kSection, kAlias, "", file_, sizeof file_, "system.ini");
    removed_ = file_[0] != 0 && WritePrivateProfileStringA(kSection, kAlias, nullptr, "system.ini");
  }
  ~DriverLineRemoved() {
    if (removed_) WritePrivateProfileStringA(kSection, kAlias, file_, "system.ini");
  }
  bool Removed() const { return removed_; }

 private:
  char file_[MAX_PATH] = {};
  bool removed_ = false;
};

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ACM_FIXTURES) + "\\" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AcmCodecWithoutAdpcm, WarnsAtStartPlaysPcmAndRefusesAdpcm) {
  testsupport::FakeHost host;
  ASSERT_TRUE(host.OwnsBlock()) << "another host holds the shared block";
  host.Install<codectest::MemoryFileService>(kServiceFile);
  ASSERT_EQ(GetModuleHandleA("msacm32.dll"), nullptr) << "the ACM must load after the driver line is gone";
  testsupport::MessageBoxWatcher watcher;
  _ICodec* codec = nullptr;
  {
    DriverLineRemoved removed;
    ASSERT_TRUE(removed.Removed());
    codec = static_cast<_ICodec*>(host.Load(ACM_DLL));
    ASSERT_NE(codec, nullptr);
    ASSERT_EQ(codec->Start(), 0);
  }
  const auto boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "[QX-14] Audio Codec Warning!!");
  EXPECT_EQ(boxes[0].text,
            "Microsoft ADPCM Audio Codec がインストールされていない為、\nオーディオデータは再生されません。\n");

  codectest::PutFile("pcm.wav", wavetest::Wave(wavetest::PcmFormat(1, 8000, 16), {{"data", wavetest::Counting(8000)}}));
  codectest::PutFile("adpcm.wav", ReadFixture("tone_adpcm.wav"));
  codectest::SoundTarget pcm;
  EXPECT_EQ(codec->Open(kCodecMedia, &pcm.resource, "pcm.wav", nullptr), 0);
  EXPECT_NE(pcm.control.source, nullptr);
  codectest::SoundTarget adpcm;
  EXPECT_EQ(codec->Open(kCodecMedia, &adpcm.resource, "adpcm.wav", nullptr), 0);
  EXPECT_EQ(adpcm.control.calls, 1);
  EXPECT_EQ(adpcm.control.source, nullptr);
  EXPECT_EQ(codec->Stop(), 0);
  pcm.control.SetSource(nullptr);
}

}  // namespace
