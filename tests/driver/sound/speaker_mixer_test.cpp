// The speaker mixer over a fake mixer (the failures) and over Wine's.
#include "driver/sound/speaker_mixer.h"

#include <gtest/gtest.h>

#include "tests/driver/sound/fake_mixer.h"

namespace {

class SpeakerMixerFake : public testing::Test {
 protected:
  // Runs after a failed test as well, so the fake does not stay in place for the next one.
  void TearDown() override { RemoveFakeMixer(); }
};

TEST_F(SpeakerMixerFake, FailedQueriesReadAsFullVolumeAndSetNothing) {
  struct Case {
    const char* name;
    FakeMixer mixer;
  };
  FakeMixer noMixer;
  noMixer.openFails = true;
  FakeMixer noLine;
  noLine.lineFails = true;
  FakeMixer noControl;
  noControl.controlFails = true;
  const Case cases[] = {{"mixer not open", noMixer},
                        {"speaker line not found", noLine},
                        {"volume control not found", noControl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMixer start = c.mixer;
    start.value = 0;  // what a failed query would otherwise hand on
    // Differs from 0xFFFF, so the maximum expected below can only be the mixer's own fallback, not
    // a number from the fake.
    start.maximum = 1000;
    InstallFakeMixer(start);
    {
      // The block ends the mixer's life before the counts are compared, since its end is what
      // closes the handle.
      _IMixer mixer(FakeMixerApi());
      EXPECT_EQ(mixer.GetVolume(), 0xFFFFu);
      EXPECT_EQ(mixer.GetMinimum(), 0u);
      EXPECT_EQ(mixer.GetMaximum(), 0xFFFFu);
      // Setting answers 0 even without a control; only the count of sets shows that nothing was
      // written.
      EXPECT_EQ(mixer.SetVolume(5), 0u);
    }
    EXPECT_EQ(Fake().sets, 0);
    EXPECT_EQ(Fake().closes, Fake().opens) << "an opened mixer is closed again";
  }
}

TEST_F(SpeakerMixerFake, FailedReadOfAFoundControlReadsAsFullVolume) {
  FakeMixer start;
  start.readFails = true;
  start.value = 0;
  InstallFakeMixer(start);
  _IMixer mixer(FakeMixerApi());
  // The control was found here, so only the read falls back to full volume and the set below still
  // reaches the fake.
  EXPECT_EQ(mixer.GetVolume(), 0xFFFFu);
  EXPECT_EQ(mixer.SetVolume(300), 0u) << "setting still works";
  EXPECT_EQ(Fake().value, 300u);
}

TEST_F(SpeakerMixerFake, WorkingMixerReportsItsControl) {
  FakeMixer start;
  start.value = 250;
  start.maximum = 1000;
  InstallFakeMixer(start);
  {
    _IMixer mixer(FakeMixerApi());
    // The value comes back raw, 250 of 1000, not scaled to a percent or to 0xFFFF.
    EXPECT_EQ(mixer.GetVolume(), 250u);
    EXPECT_EQ(mixer.GetMaximum(), 1000u);
    EXPECT_EQ(mixer.SetVolume(600), 0u);
    EXPECT_EQ(mixer.GetVolume(), 600u);
  }
  EXPECT_EQ(Fake().opens, 1);
  EXPECT_EQ(Fake().closes, 1);
}

// Wine's speaker volume belongs to the process; a set value reads back
// (33000 is one Wine keeps exactly: it stores volumes as floats).
TEST(SpeakerMixerWine, SetVolumeReadsBack) {
  _IMixer mixer(WinmmMixerApi());
  // Kept to be put back at the end, because the volume outlives this mixer. The checks between are
  // EXPECT, not ASSERT, so a failing one does not skip the restore.
  const uint32_t before = mixer.GetVolume();
  EXPECT_EQ(mixer.GetMinimum(), 0u);
  EXPECT_EQ(mixer.GetMaximum(), 65535u);
  EXPECT_EQ(mixer.SetVolume(33000), 0u);
  EXPECT_EQ(mixer.GetVolume(), 33000u);
  {
    _IMixer second(WinmmMixerApi());
    EXPECT_EQ(second.GetVolume(), 33000u) << "a second mixer sees the same control";
  }
  mixer.SetVolume(before);
}

}  // namespace
