// The audio wrappers over a recording audio device: the sound-name rule and
// its bound, missing files, and channels that find their layer by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/system/audio_channels.h"
#include "tests/game/system/recording_audio.h"

namespace {

using frameworktest::RecordingAudio;

TEST(AudioBufferTest, LoadCompletesTheNameAndOpensOnlyWhatIsFound) {
  RecordingAudio audio;
  audio.sounds = {"bgm01.mp2", "voice.WAV"};
  _AUDIOBUFFER buffer;
  // A name without an extension gets ".mp2", and one that goes on after ".WAV" is cut there. A
  // sound that is not found still answers 1, so the answer alone does not tell whether anything
  // was opened.
  const struct {
    std::string given;
    int answer;
    const char* searched;
  } cases[] = {
      {"bgm01", 1, "bgm01.mp2"},
      {"voice.WAV.bak", 1, "voice.WAV"},
      {"missing", 1, "missing.mp2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(buffer.Load(c.given.c_str()), c.answer) << c.given;
    EXPECT_EQ(audio.searched.back(), c.searched) << c.given;
  }
  EXPECT_EQ(audio.opened, (std::vector<std::string>{"bgm01.mp2", "voice.WAV"}));
  // 60 characters and the 4 of ".mp2" make 64, without the terminating zero. Load refuses before
  // it searches, so the count stays at 3.
  EXPECT_EQ(buffer.Load(std::string(60, 'v').c_str()), 0);  // no room for ".mp2"
  EXPECT_EQ(audio.searched.size(), 3u);
}

TEST(AudioChannelTest, ChannelsReachTheirLayerByNameUntilItIsGone) {
  RecordingAudio audio;
  {
    _AUDIOCHANNEL channel(7, "SE1");
    ASSERT_EQ(audio.layers.count(7), 1u);
    EXPECT_EQ(channel.SetVolume(150), 1);
    // 150 is cut to the upper limit of 100.
    EXPECT_EQ(audio.layers[7].volume, 100);
    EXPECT_EQ(channel.Command(kAudioPlay | kAudioLoop), 1);
    EXPECT_EQ(channel.GetState(), kAudioPlaying);
    AudioStatus status{};
    EXPECT_EQ(channel.GetStatus(&status), 1);
    EXPECT_EQ(status.layerId, 7);

    audio.layers.clear();  // deleted elsewhere
    EXPECT_EQ(channel.Command(kAudioStop), 0);
    EXPECT_EQ(channel.GetState(), -1);
    EXPECT_EQ(channel.Destroy(), 0);
    // The same object can make a new layer after it lost the old one. Its destructor deletes this
    // layer, the single entry in `deleted`; the failed Destroy added none.
    EXPECT_EQ(channel.Create(9), 1);
  }
  EXPECT_TRUE(audio.layers.empty());
  EXPECT_EQ(audio.deleted.size(), 1u);
}

}  // namespace
