// The opening movie's sound reaches the machine's output: while the movie
// shows, the default recording device (the monitor of the sound server's
// output under the test environment) hears the movie's 330 Hz tone well
// above its neighbours, and none of it from the same movie without its
// sound stream.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

constexpr uint32_t kRate = 44100;
constexpr double kToneHz = 330.0;
constexpr DWORD kRecordMs = 2000;

// Records KRECORDMS of mono 16-bit sound from the default recording device.
std::vector<int16_t> Record() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kRate * 2;
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWAVEIN device = nullptr;
  std::vector<int16_t> samples(kRate * kRecordMs / 1000);
  if (waveInOpen(&device, WAVE_MAPPER, &format, DWORD_PTR(done), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    ADD_FAILURE() << "no recording device";
    CloseHandle(done);
    return {};
  }
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(samples.data());
  header.dwBufferLength = DWORD(samples.size() * 2);
  waveInPrepareHeader(device, &header, sizeof header);
  waveInAddBuffer(device, &header, sizeof header);
  waveInStart(device);
  for (int waits = 0; waits < 100 && !(header.dwFlags & WHDR_DONE); ++waits) WaitForSingleObject(done, 100);
  waveInReset(device);
  samples.resize(header.dwBytesRecorded / 2);
  waveInUnprepareHeader(device, &header, sizeof header);
  waveInClose(device);
  CloseHandle(done);
  return samples;
}

// The amplitude (full scale 1) of the component at HZ, by the Goertzel
// recurrence over the whole recording.
double ToneAmplitude(const std::vector<int16_t>& samples, double hz) {
  if (samples.empty()) return 0;
  const double k = 2 * std::cos(2 * M_PI * hz / kRate);
  double s1 = 0, s2 = 0;
  for (int16_t sample : samples) {
    const double s0 = sample / 32768.0 + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / double(samples.size());
}

std::vector<int16_t> recorded;

// Once the movie's green fills the middle of the screen, the sound is
// recorded; then Esc skips the rest of the movie.
void RecordWhileTheMovieShows(HWND window) {
  FocusOnMovie(window);
  recorded = Record();
  PressKey(VK_ESCAPE);
}

TEST(MovieSound, TheMoviesToneIsHeardOnTheOutput) {
  struct Case {
    const char* movie;
    bool heard;
  } cases[] = {{"long_opening.mpg", true}, {"long_opening_silent.mpg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    const std::string folder =
        StageTraceProgram(std::string("movie_sound_") + (c.heard ? "tone" : "silent"),
                          "command 29\ncommand 26\ncommand 23\nstop\n");
    CopyInto(TestBinFolder() + "movies\\" + c.movie, folder + "OPENING.mpg");
    recorded.clear();
    EXPECT_EQ(RunActing(folder, RecordWhileTheMovieShows), 0);
    ASSERT_GE(recorded.size(), kRate);
    const double tone = ToneAmplitude(recorded, kToneHz);
    const double beside = ToneAmplitude(recorded, kToneHz * 1.5);
    if (c.heard) {
      // A quiet machine hears about 0.015; a loaded one drops some of the
      // stream's buffers.
      EXPECT_GT(tone, 0.002);
      EXPECT_GT(tone, 10 * beside);
    } else {
      EXPECT_LT(tone, 0.0005);
    }
  }
}

}  // namespace
