// The acmcodec plug-in in process, with the system's ACM: the MS-ADPCM
// driver's priority around Start and Stop, PCM copied block by block with
// its padding and looping, an MS-ADPCM file converted, and the formats and
// files it refuses.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "plugin/codec.h"
#include "plugin/records.h"
#include "tests/codecs/acm/wave_writer.h"
#include "tests/codecs/memory_file_service.h"
#include "tests/support/fake_host.h"
#include "tests/support/message_box_watcher.h"

namespace {

using wavetest::Chunk;

// Set once by CodecEnvironment and shared by the tests. It is null before the environment's SetUp
// and after its TearDown.
_ICodec* codec = nullptr;

// The last argument of acmDriverEnum arrives here as an integer and is turned back into the
// address of the caller's result. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindAdpcm(HACMDRIVERID id, DWORD_PTR found, DWORD) {
  ACMDRIVERDETAILSA details{};
  details.cbStruct = sizeof details;
  if (acmDriverDetailsA(id, &details, 0) == 0 && lstrcmpiA(details.szShortName, "MS-ADPCM") == 0) {
    *reinterpret_cast<HACMDRIVERID*>(found) = id;
    return FALSE;
  }
  return TRUE;
}

HACMDRIVERID AdpcmDriver() {
  HACMDRIVERID found = nullptr;
  // Without this flag the enumeration leaves out disabled drivers, and the start test disables
  // this one itself. The result stays null if no driver matches.
  acmDriverEnum(&FindAdpcm, reinterpret_cast<DWORD_PTR>(&found), ACM_DRIVERENUMF_DISABLED);
  return found;
}

// Gives 0 if the query fails, since the variable is then left as it was.
DWORD Priority(HACMDRIVERID driver) {
  DWORD priority = 0;
  acmMetrics(reinterpret_cast<HACMOBJ>(driver), ACM_METRIC_DRIVER_PRIORITY, &priority);
  return priority;
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ACM_FIXTURES) + "\\" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Owns the host for the whole run. The file service is installed before the plug-in is loaded, and
// TearDown clears the shared pointer before the host goes away.
class CodecEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    host_->Install<codectest::MemoryFileService>(kServiceFile);
    codec = static_cast<_ICodec*>(host_->Load(ACM_DLL));
    ASSERT_NE(codec, nullptr);
  }
  void TearDown() override {
    codec = nullptr;
    host_.reset();
  }

 private:
  std::unique_ptr<testsupport::FakeHost> host_;
};
// Registered during static initialisation, before the tests run. The test framework takes
// ownership of the object and deletes it.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new CodecEnvironment);

// Starts the codec for a test and stops it after.
class AcmCodec : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(codec->Start(), 0); }
  void TearDown() override { codec->Stop(); }
};

// Puts a file into the memory store and opens it in one step. The codec's answer and the stream it
// hands to the target are kept apart, because Open can answer 0 and still leave the stream null.
struct Opened {
  codectest::SoundTarget target;
  int answer = -1;
  Opened(const std::string& name, std::vector<uint8_t> bytes) {
    codectest::PutFile(name, std::move(bytes));
    answer = codec->Open(kCodecMedia, &target.resource, name.c_str(), nullptr);
  }
  _IAudioCodec* stream() const { return target.control.source; }
};

// One Read into a block with a guard after it; the guard must stay whole.
constexpr size_t kGuard = 4096;
// Returns exactly one block and passes Read's answer out separately, so a test can also look at
// the block of a read that answered -1. The buffer is filled with 0xA5 beforehand, and only the
// first changed guard byte is reported.
std::vector<uint8_t> ReadBlock(_IAudioCodec* stream, int* answer) {
  uint32_t block = 0;
  EXPECT_EQ(stream->GetBlockSize(&block), 0);
  std::vector<uint8_t> bytes(block + kGuard, 0xA5);
  *answer = stream->Read(bytes.data());
  for (size_t i = block; i < bytes.size(); ++i)
    if (bytes[i] != 0xA5) {
      ADD_FAILURE() << "Read wrote past its block at " << i - block;
      break;
    }
  bytes.resize(block);
  return bytes;
}

// The driver's support flags, among them the bit that tells whether it is disabled.
DWORD Support(HACMDRIVERID driver) {
  DWORD support = 0;
  acmMetrics(reinterpret_cast<HACMOBJ>(driver), ACM_METRIC_DRIVER_SUPPORT, &support);
  return support;
}

// Wine's ACM moves a driver only to the first or the last place, so the
// driver starts first here, enabled or disabled, which Stop can give back.
TEST(AcmCodecStart, RaisesTheAdpcmDriverWhileStartedAndGivesItsPriorityAndStateBack) {
  // A plain TEST without the AcmCodec fixture, because Start and Stop have to be called here
  // between the measurements.
  const HACMDRIVERID driver = AdpcmDriver();
  ASSERT_NE(driver, nullptr) << "the system's MS-ADPCM driver";
  testsupport::MessageBoxWatcher boxes;
  for (const DWORD state : {DWORD(ACM_DRIVERPRIORITYF_DISABLE), DWORD(ACM_DRIVERPRIORITYF_ENABLE)}) {
    ASSERT_EQ(acmDriverPriority(driver, 1, state), 0u);
    // Both values are taken after the driver has been put into its starting state and before
    // Start, so they are what Stop must restore. In the first round this includes the disabled
    // bit.
    const DWORD priority = Priority(driver);
    const DWORD support = Support(driver);
    ASSERT_EQ(codec->Start(), 0);
    EXPECT_EQ(Priority(driver), 1u);
    EXPECT_EQ(Support(driver) & ACMDRIVERDETAILS_SUPPORTF_DISABLED, 0u) << "enabled while started";
    ASSERT_EQ(codec->Stop(), 0);
    EXPECT_EQ(Priority(driver), priority);
    EXPECT_EQ(Support(driver), support);
  }
  // Leaves a message box that opens late the time to be noticed.
  Sleep(200);
  EXPECT_TRUE(boxes.Boxes().empty()) << "no warning with the driver present";
}

TEST_F(AcmCodec, AnswersOnlyMediaRequestsForWaveNames) {
  codectest::PutFile("info.wav", wavetest::Wave(wavetest::PcmFormat(2, 22050, 8), {{"data", wavetest::Counting(10)}}));
  MediaInfo info{};
  ASSERT_EQ(codec->GetInfo(kCodecMedia, "INFO.WAV", &info), -1) << "no such file in the store";
  ASSERT_EQ(codec->GetInfo(kCodecMedia, "info.wav", &info), 0);
  EXPECT_EQ(info.kind, kMediaSound);
  EXPECT_EQ(info.sampleRate, 22050u);
  EXPECT_EQ(info.bitsPerSample, 8u);
  EXPECT_EQ(info.channels, 2u);
  // The same stored file is refused for another kind of request, and a name that merely contains
  // .wav is refused too.
  EXPECT_EQ(codec->GetInfo(kCodecFile, "info.wav", &info), -1);
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "info.wav.old", &info), -1);
  codectest::SoundTarget picture;
  picture.resource.kind = kMediaPicture;
  EXPECT_EQ(codec->Open(kCodecMedia, &picture.resource, "info.wav", nullptr), -1);
  // The refusal comes before the target's control has been called at all.
  EXPECT_EQ(picture.control.calls, 0);
}

TEST_F(AcmCodec, PcmReadsBackAsItsDataThenPaddingAndTheEnd) {
  struct Case {
    uint16_t bits;
    uint8_t padding;
  };
  // Silence is 0 for signed 16-bit samples and 0x80 for unsigned 8-bit samples, so the padding
  // depends on the width.
  for (const Case c : {Case{16, 0x00}, Case{8, 0x80}}) {
    // 2.5 seconds at 8 kHz mono with a fact chunk before the data.
    const uint32_t second = 8000 * c.bits / 8;
    // At 16 bits a second is 16000 bytes and the data 40000, so three blocks hold 48000 bytes and
    // the last 8000 are padding. At 8 bits the figures are 8000, 20000, 24000 and 4000.
    const std::vector<uint8_t> data = wavetest::Counting(second * 5 / 2);
    Opened opened("pcm.wav",
                  wavetest::Wave(wavetest::PcmFormat(1, 8000, c.bits), {{"fact", {0, 0x4E, 0, 0}}, {"data", data}}));
    _IAudioCodec* stream = opened.stream();
    ASSERT_NE(stream, nullptr);
    AudioFormat format{};
    ASSERT_EQ(stream->GetFormat(&format), 0);
    EXPECT_FLOAT_EQ(format.msPerBlock, 1000.0f);
    EXPECT_EQ(format.bytesPerBlock, second);
    EXPECT_EQ(format.blockCount, 3u) << "a length that covers the file";
    EXPECT_EQ(format.bitsPerSample, c.bits);
    EXPECT_EQ(format.channels, 1);
    // Start(0) plays the data once. The looping test passes 1 instead.
    EXPECT_EQ(stream->Start(0), 0);
    EXPECT_EQ(stream->IsEnded(), 0);
    std::vector<uint8_t> played;
    int answer = 0;
    for (int read = 0; read < 3; ++read) {
      const std::vector<uint8_t> block = ReadBlock(stream, &answer);
      ASSERT_EQ(answer, 0) << c.bits << "-bit read " << read;
      played.insert(played.end(), block.begin(), block.end());
    }
    ASSERT_EQ(played.size(), 3u * second);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), played.begin())) << c.bits;
    for (size_t i = data.size(); i < played.size(); ++i) ASSERT_EQ(played[i], c.padding) << c.bits << "-bit at " << i;
    // The read after the last block answers -1 but still fills the whole block with silence, so
    // the caller's buffer holds no stale sound.
    const std::vector<uint8_t> last = ReadBlock(stream, &answer);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(stream->IsEnded(), -1);
    EXPECT_TRUE(std::all_of(last.begin(), last.end(), [&](uint8_t b) { return b == c.padding; }));
  }
}

TEST_F(AcmCodec, LoopingFillsEveryBlockAcrossTheDataEndWithoutWritingPastIt) {
  struct Case {
    const char* what;
    uint32_t dataBytes;
  };
  // 2.5 seconds: the third block continues at the start. 0.3 seconds: one
  // block holds the data more than three times.
  for (const Case c : {Case{"2.5 s", 40000}, Case{"0.3 s", 4800}}) {
    const std::vector<uint8_t> data = wavetest::Counting(c.dataBytes);
    Opened opened("loop.wav", wavetest::Wave(wavetest::PcmFormat(1, 8000, 16), {{"data", data}}));
    _IAudioCodec* stream = opened.stream();
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->Start(1), 0);
    // With 40000 bytes of data the third block starts at 32000, takes the last 8000 bytes and goes
    // on with the first 8000. With 4800 bytes one block of 16000 holds three full passes and 1600
    // bytes of a fourth.
    for (int read = 0; read < 5; ++read) {
      int answer = -1;
      const std::vector<uint8_t> block = ReadBlock(stream, &answer);
      ASSERT_EQ(answer, 0) << c.what;
      ASSERT_EQ(block.size(), 16000u);
      for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(block[i], data[(read * block.size() + i) % data.size()]) << c.what << " read " << read << " at " << i;
    }
    // A looping stream does not report its end, even after the data has been passed several times.
    EXPECT_EQ(stream->IsEnded(), 0);
  }
}

// Open answers 0 in each of these cases, so the caller has to look at the stream and not at the
// answer. The single control call shows that the null was handed over and not merely left from
// before.
TEST_F(AcmCodec, FilesWithoutDataOrWithAnUnconvertibleFormatOpenAsANullStream) {
  Opened empty("empty.wav", wavetest::Wave(wavetest::PcmFormat(1, 8000, 16), {{"data", {}}}));
  EXPECT_EQ(empty.answer, 0);
  EXPECT_EQ(empty.target.control.calls, 1);
  EXPECT_EQ(empty.stream(), nullptr);

  // Only the 12-byte RIFF header, with neither a fmt nor a data chunk.
  Opened cut("cut.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_EQ(cut.answer, 0);
  EXPECT_EQ(cut.stream(), nullptr);

  // Format tag 0x55: described from its header, but not converted.
  std::vector<uint8_t> format = wavetest::PcmFormat(2, 44100, 0, 0x55);
  // The first word, 12, counts the bytes that follow it, so the fmt body grows from 16 to 30
  // bytes.
  format.insert(format.end(), {12, 0, 1, 0, 2, 0, 0, 0, 0x20, 0x01, 1, 0, 0x71, 0x05});
  const std::vector<uint8_t> mp3 = wavetest::Wave(format, {{"fact", {0, 0, 1, 0}}, {"data", wavetest::Counting(4000)}});
  codectest::PutFile("tag55.wav", mp3);
  MediaInfo info{};
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "tag55.wav", &info), 0);
  EXPECT_EQ(info.sampleRate, 44100u);
  EXPECT_EQ(info.channels, 2u);
  Opened opened("tag55.wav", mp3);
  EXPECT_EQ(opened.answer, 0);
  EXPECT_EQ(opened.target.control.calls, 1);
  EXPECT_EQ(opened.stream(), nullptr);
}

TEST_F(AcmCodec, MsAdpcmConvertsToItsLengthCloseToTheSource) {
  const std::vector<uint8_t> source = ReadFixture("tone.wav");
  ASSERT_GT(source.size(), 44u);
  std::vector<int16_t> expected((source.size() - 44) / 2);
  // Skips the header of a plain wave file: 12 bytes of RIFF header, 24 of fmt chunk and 8 of data
  // chunk header. The rest is read as 16-bit samples.
  std::memcpy(expected.data(), source.data() + 44, expected.size() * 2);

  Opened opened("adpcm.wav", ReadFixture("tone_adpcm.wav"));
  _IAudioCodec* stream = opened.stream();
  ASSERT_NE(stream, nullptr);
  AudioFormat format{};
  ASSERT_EQ(stream->GetFormat(&format), 0);
  EXPECT_EQ(format.sampleRate, 22050u);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(format.channels, 1);
  EXPECT_GE(format.blockCount, 2u) << "a length that covers the 2 seconds";
  EXPECT_LE(format.blockCount, 3u);
  ASSERT_EQ(stream->Start(0), 0);
  std::vector<int16_t> decoded;
  int answer = 0;
  // The limit of 10 reads keeps a stream that never ends from hanging the test. The block of the
  // read that answers -1 is dropped, so its silence is not counted as decoded sound.
  for (int read = 0; read < 10 && answer == 0; ++read) {
    const std::vector<uint8_t> block = ReadBlock(stream, &answer);
    if (answer != 0) break;
    const auto* samples = reinterpret_cast<const int16_t*>(block.data());
    decoded.insert(decoded.end(), samples, samples + block.size() / 2);
  }
  EXPECT_EQ(answer, -1);
  // Whole blocks of about a second, the last one padded with silence.
  ASSERT_GE(decoded.size(), expected.size() - 2048);
  EXPECT_LT(decoded.size(), expected.size() + 2 * 22050);
  double signal = 0, error = 0;
  // The last 2048 samples are left out, since the decoded sound may be that much shorter than the
  // source.
  const size_t compared = std::min(decoded.size(), expected.size()) - 2048;
  for (size_t i = 0; i < compared; ++i) {
    signal += double(expected[i]) * expected[i];
    error += (double(decoded[i]) - expected[i]) * (double(decoded[i]) - expected[i]);
  }
  // The root of the error energy over the signal energy, so 0.05 allows an error of 5 percent of
  // the signal. Samples are compared at equal positions, so a shifted result would also count as
  // error.
  EXPECT_LT(std::sqrt(error / signal), 0.05) << "relative error of the ADPCM round trip";
}

}  // namespace
