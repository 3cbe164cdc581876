// The mp2codec plug-in in process: its answers to the codec chain, the
// stream's description, and the decode thread's ring as Read hands it out
// (order, padding, the end, looping, Stop).
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "plugin/codec.h"
#include "plugin/records.h"
#include "tests/codecs/memory_file_service.h"
#include "tests/codecs/mp2/memory_source.h"
#include "tests/support/fake_host.h"

namespace {

// Runs the codec DLL inside a fake host and checks the PCM its streams hand out against a direct
// decode of the same bytes. A global environment loads and starts the codec before the first test
// and fills an in-memory file store, so the tests share this one pointer and open files by store
// name. A test opens a stream, starts it, then reads whole slots that a decode thread fills in the
// background, which is why reads go through a retrying helper.
_ICodec* codec = nullptr;

class CodecEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    host_->Install<codectest::MemoryFileService>(kServiceFile);
    codec = static_cast<_ICodec*>(host_->Load(MP2_DLL));
    ASSERT_NE(codec, nullptr);
    ASSERT_EQ(codec->Start(), 0);
    for (const char* name : {"tone48m.mp2", "music44s_192.mp2", "long44s_192.mp2"})
      codectest::PutFile(name, ReadFixture(name));
    // The second header byte is 0xFB where Layer II has 0xFD: the two layer bits read 01, Layer
    // III, instead of 10. The sync bits stay intact, so the layer is what differs.
    codectest::PutFile("layer3.mp2", ZeroFrames({0xFFFB8400, 0xFFFB8400}, 384));
  }
  void TearDown() override {
    // A fatal failure in SetUp can leave the pointer null, and TearDown still runs. The codec
    // stops while the host that loaded it is still alive.
    if (codec) codec->Stop();
    codec = nullptr;
    host_.reset();
  }

 private:
  std::unique_ptr<testsupport::FakeHost> host_;
};
// Registers during static initialization, before the tests run; googletest owns and deletes the
// object.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new CodecEnvironment);

// Opens a file through the codec into a fresh sound resource.
struct Opened {
  codectest::SoundTarget target;
  int answer = -1;
  explicit Opened(const char* name) { answer = codec->Open(kCodecMedia, &target.resource, name, nullptr); }
  _IAudioCodec* stream() const { return target.control.source; }
};

std::vector<int16_t> ReadSlot(_IAudioCodec* stream, int* answer) {
  uint32_t bytes = 0;
  stream->GetBlockSize(&bytes);
  // The nonzero fill makes samples that Read leaves untouched show up as sound, so they cannot
  // pass for silence.
  std::vector<int16_t> slot(bytes / 2, 0x5555);
  *answer = stream->Read(slot.data());
  return slot;
}

bool Silent(const std::vector<int16_t>& slot) {
  return std::all_of(slot.begin(), slot.end(), [](int16_t s) { return s == 0; });
}

// The decoder may be behind the reader: an empty ring reads as silence with
// 0, which a player would play. Here such reads are taken again.
std::vector<int16_t> ReadFilledSlot(_IAudioCodec* stream, int* answer) {
  std::vector<int16_t> slot;
  // Sleeping 1 ms between tries bounds the wait at a few seconds. A slot of real silence answered
  // with 0 looks the same as an empty ring and would be dropped, so use this only on files with
  // sound in every slot.
  for (int tries = 0; tries < 2000; ++tries) {
    slot = ReadSlot(stream, answer);
    if (*answer != 0 || !Silent(slot)) break;
    Sleep(1);
  }
  return slot;
}

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  int count = 0;
  // The snapshot covers the threads of the whole system, hence the filter by owner.
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

TEST(Mp2Codec, AnswersOnlyMediaRequestsForMp2NamesInAnyCase) {
  MediaInfo info{};
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "music44s_192.mp2", &info), 0);
  EXPECT_EQ(info.kind, kMediaSound);
  EXPECT_EQ(info.sampleRate, 44100u);
  EXPECT_EQ(info.bitsPerSample, 16u);
  EXPECT_EQ(info.channels, 2u);
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "TONE48M.MP2", &info), -1) << "no such file in the store";
  EXPECT_EQ(codec->GetInfo(kCodecFile, "tone48m.mp2", &info), -1);
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "tone48m.mp2.bak", &info), -1);
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "tone48m.mp2", nullptr), -1);

  codectest::SoundTarget picture;
  picture.resource.kind = kMediaPicture;
  EXPECT_EQ(codec->Open(kCodecMedia, &picture.resource, "tone48m.mp2", nullptr), -1);
  EXPECT_EQ(picture.control.calls, 0);
  codectest::SoundTarget sound;
  EXPECT_EQ(codec->Open(kCodecMedia, &sound.resource, "tone48m.wav", nullptr), -1);
  EXPECT_EQ(sound.control.calls, 0);
}

TEST(Mp2Codec, OtherLayersFailButOpenStillAttachesANullStream) {
  MediaInfo info{};
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "layer3.mp2", &info), -1);
  Opened opened("layer3.mp2");
  // Open answers 0 even here, so a caller must test the attached stream and not the answer alone.
  EXPECT_EQ(opened.answer, 0);
  EXPECT_EQ(opened.target.control.calls, 1);
  EXPECT_EQ(opened.stream(), nullptr);
}

TEST(Mp2Codec, StereoAt44100DescribesFramesOf26msAnd4608Bytes) {
  Opened opened("music44s_192.mp2");
  ASSERT_NE(opened.stream(), nullptr);
  AudioFormat format{};
  ASSERT_EQ(opened.stream()->GetFormat(&format), 0);
  // 1152 samples / 44100 Hz = 26.122 ms, and 1152 samples * 2 channels * 2 bytes = 4608 bytes.
  EXPECT_FLOAT_EQ(format.msPerBlock, 26.122f);
  EXPECT_EQ(format.bytesPerBlock, 4608u);
  EXPECT_EQ(format.blockCount, DecodeWithOurs(ReadFixture("music44s_192.mp2")).info.frameCount);
  EXPECT_EQ(format.sampleRate, 44100u);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(format.channels, 2);
  uint32_t block = 0;
  ASSERT_EQ(opened.stream()->GetBlockSize(&block), 0);
  // One Read hands out a slot of 20 frames, 92160 bytes or about 522 ms here.
  EXPECT_EQ(block, 20u * 4608);
  char* name = nullptr;
  ASSERT_EQ(opened.stream()->GetName(&name), 0);
  EXPECT_STREQ(name, "music44s_192.mp2");
}

TEST(Mp2Codec, ReadHandsOutTheDecodedFramesInOrderThenSilenceAndTheEnd) {
  const DecodedStream expected = DecodeWithOurs(ReadFixture("tone48m.mp2"));
  Opened opened("tone48m.mp2");
  _IAudioCodec* stream = opened.stream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->IsEnded(), -1) << "not started";
  ASSERT_EQ(stream->Start(0), 0);
  EXPECT_EQ(stream->IsEnded(), 0);
  std::vector<int16_t> played;
  int answer = 0;
  // The bound only keeps a stream that never ends from hanging the test; two seconds of mono sound
  // fill 5 slots.
  for (int reads = 0; reads < 100; ++reads) {
    const std::vector<int16_t> slot = ReadFilledSlot(stream, &answer);
    if (answer != 0) {
      EXPECT_TRUE(Silent(slot));
      break;
    }
    played.insert(played.end(), slot.begin(), slot.end());
  }
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(stream->IsEnded(), -1);
  // Whole slots: the frames, then silence to the end of the last slot.
  const size_t slotSamples = 20 * 1152;
  // Rounds up to whole slots of 23040 samples: 84 frames are 96768 samples, which take 5 slots,
  // 115200 samples.
  ASSERT_EQ(played.size(), (expected.samples.size() + slotSamples - 1) / slotSamples * slotSamples);
  EXPECT_TRUE(std::equal(expected.samples.begin(), expected.samples.end(), played.begin()));
  EXPECT_TRUE(std::all_of(played.begin() + expected.samples.size(), played.end(), [](int16_t s) { return s == 0; }));
}

TEST(Mp2Codec, LoopingGoesOnWithTheFirstFrameAfterTheLastWithoutASilentSlot) {
  const DecodedStream once = DecodeWithOurs(ReadFixture("tone48m.mp2"));
  Opened opened("tone48m.mp2");
  _IAudioCodec* stream = opened.stream();
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->Start(1), 0);
  std::vector<int16_t> played;
  // 12 slots are 276480 samples, enough to pass the end of this two-second file twice.
  for (int reads = 0; reads < 12; ++reads) {
    int answer = -1;
    const std::vector<int16_t> slot = ReadFilledSlot(stream, &answer);
    ASSERT_EQ(answer, 0);
    ASSERT_FALSE(Silent(slot));
    played.insert(played.end(), slot.begin(), slot.end());
  }
  stream->Stop();
  // The modulo puts the seam right after the last frame, inside a slot, with no padding. Exact
  // equality also means each pass starts with fresh filter state, as the single decode does.
  for (size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(played[i], once.samples[i % once.samples.size()]) << "sample " << i;
}

TEST(Mp2Codec, StopWithAFullRingEndsTheDecodeThread) {
  Opened opened("long44s_192.mp2");
  _IAudioCodec* stream = opened.stream();
  ASSERT_NE(stream, nullptr);
  // Counted after Open, so the difference below is due to Start alone.
  const int before = ThreadsOfThisProcess();
  ASSERT_EQ(stream->Start(0), 0);
  EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
  Sleep(300);  // the decoder fills all 8 slots and waits for space
  ASSERT_EQ(stream->Stop(), 0);
  EXPECT_EQ(stream->IsEnded(), -1);
  // Counted right after Stop returns, so Stop must wake the waiting decoder and wait for its
  // thread to finish.
  EXPECT_EQ(ThreadsOfThisProcess(), before);
  // Start again from the beginning after the stop.
  ASSERT_EQ(stream->Start(0), 0);
  int answer = -1;
  const std::vector<int16_t> first = ReadFilledSlot(stream, &answer);
  EXPECT_EQ(answer, 0);
  const DecodedStream expected = DecodeWithOurs(ReadFixture("long44s_192.mp2"));
  // The first slot must hold the file's opening frames, not slots left in the ring from before the
  // stop.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.samples.begin()));
  ASSERT_EQ(stream->Stop(), 0);
  ASSERT_EQ(stream->Stop(), 0) << "twice";
}

}  // namespace
