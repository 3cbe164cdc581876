// The media player made by the driver's factory plays the movie fixtures
// through Wine's filter graph, the driver's splitter, decoders and video
// renderer and Wine's DirectSound renderer: its frames are the native
// decoder's, in order, and every stream ends, also a damaged one.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver/kernels/movie_frame.h"
#include "driver/media/system_stream.h"
#include "driver/media/video_decoder.h"
#include "driver/media/yuy2_rows.h"
#include "driver/player/player_factory.h"
#include "tests/driver/media/movie_fixture.h"
#include "tests/driver/filters/test_media_host.h"
#include "tests/support/process_figures.h"

namespace {

using Frame = std::vector<uint8_t>;

std::string FixturePath(const std::string& name) { return std::string(MOVIE_FIXTURES) + "\\" + name; }

std::string WriteTemporary(const std::string& name, const std::vector<uint8_t>& bytes) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// The native decoder's frames of a system stream as YUY2 rows of an even
// width, as the video renderer keeps them.
std::vector<Frame> ReferenceFrames(const std::vector<uint8_t>& stream) {
  const movie_test::Demuxed demuxed = movie_test::Demux(stream);
  mpeg::VideoDecoder decoder;
  decoder.Append(demuxed.video.data(), demuxed.video.size());
  decoder.EndOfStream();
  std::vector<Frame> frames;
  for (;;) {
    mpeg::Yuv420Frame frame;
    const mpeg::VideoStatus status = decoder.Next(frame);
    if (status == mpeg::VideoStatus::kEnd || status == mpeg::VideoStatus::kNeedData) break;
    if (status != mpeg::VideoStatus::kFrame) continue;
    const int rowBytes = Yuy2RowBytes(frame.width + (frame.width & 1));
    Frame rows(size_t(rowBytes) * frame.height);
    mpeg::ConvertToYuy2(frame, rows.data(), rowBytes);
    frames.push_back(rows);
  }
  return frames;
}

// The value a new handle gets: the lowest free slot of the handle table, so
// handles left open push it up.
uintptr_t LowestFreeHandle() {
  HANDLE probe = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(probe);
  return reinterpret_cast<uintptr_t>(probe);
}

// Runs CYCLE once (the platform's own threads and handles are made once),
// then 20 times: no thread may stay, and no handle beyond a few of the
// platform's own that come and go (one left per cycle may not).
void ExpectCyclesLeaveNothingBehind(const std::function<void()>& cycle) {
  cycle();
  Sleep(200);
  const DWORD self = GetCurrentProcessId();
  const uint32_t threadsBefore = testsupport::ThreadCount(self);
  const uintptr_t lowestFreeBefore = LowestFreeHandle();
  const uint32_t heldBefore = testsupport::HandleCount(GetCurrentProcess(), self);
  for (int i = 0; i < 20; ++i) cycle();
  uint32_t threads = testsupport::ThreadCount(self);
  for (int wait = 0; wait < 20 && threads > threadsBefore; ++wait) {
    Sleep(100);
    threads = testsupport::ThreadCount(self);
  }
  EXPECT_LE(threads, threadsBefore);
  EXPECT_LE(LowestFreeHandle(), lowestFreeBefore);
  EXPECT_LE(testsupport::HandleCount(GetCurrentProcess(), self), heldBefore + 8);
}

class MediaPlayerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  static void TearDownTestSuite() { CoUninitialize(); }

  void SetUp() override {
    ASSERT_EQ(factory_.CreatePlayer(&resource_), 0);
    ASSERT_NE(resource_, nullptr);
    player_ = MediaPlayerOf(resource_);
    ASSERT_NE(player_, nullptr);
  }
  void TearDown() override {
    if (resource_) EXPECT_EQ(factory_.DestroyPlayer(resource_), 0);
  }

  struct Played {
    std::vector<Frame> frames;
    bool ended = false;
  };

  // Plays the open movie to its end (or for `limitMs`), taking every frame.
  Played PlayToEnd(DWORD limitMs = 20000) {
    Played played;
    EXPECT_EQ(factory_.PlayerPlay(resource_, 0), 0);
    EXPECT_EQ(player_->GetState(), kPlayerPlaying);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs) {
      if (player_->Update() == 0) {
        void* frame = nullptr;
        MovieVideoFormat format{};
        EXPECT_EQ(player_->GetFrame(&frame, &format), 0);
        const auto* bytes = static_cast<const uint8_t*>(frame);
        played.frames.emplace_back(bytes, bytes + Yuy2RowBytes(format.width) * format.height);
        EXPECT_EQ(player_->ReleaseFrame(), 0);
      }
      if (player_->GetState() == kPlayerStopped) {
        played.ended = true;
        break;
      }
      Sleep(1);
    }
    return played;
  }

  TestMediaHost host_;
  MediaPlayerFactory factory_;
  _MEDIARESOURCE* resource_ = nullptr;
  _IMediaPlayer* player_ = nullptr;
};

TEST_F(MediaPlayerTest, AResourceOfAMovieKindHeadsThePlayer) {
  EXPECT_EQ(resource_->kind, kMediaMovie);
  EXPECT_EQ(resource_->picture, resource_->player);
  EXPECT_NE(resource_->control, nullptr);
  const auto* head = static_cast<const SurfaceObject*>(resource_->picture);
  EXPECT_EQ(&head->resource, resource_);
  EXPECT_EQ(head->header.bitsPerPixel, 0);
  EXPECT_EQ(head->masks[1], 0u);
  EXPECT_EQ(head->flags, 0u);
  EXPECT_EQ(factory_.CreatePlayer(nullptr), -1);
  EXPECT_EQ(factory_.DestroyPlayer(nullptr), -1);
  EXPECT_EQ(factory_.Unsupported(nullptr), -1);
}

TEST_F(MediaPlayerTest, FramesArriveInOrderAsTheDecoderMakesThemAndTheEndStopsThePlayer) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"bars.mpg", 160, 120}, Case{"bars_b.mpg", 160, 120},
                        Case{"odd_size.mpg", 170, 90}}) {
    SCOPED_TRACE(c.name);
    const std::vector<Frame> reference = ReferenceFrames(movie_test::ReadFixture(c.name));
    ASSERT_GT(reference.size(), 10u);
    ASSERT_EQ(player_->Open(FixturePath(c.name).c_str()), 0);
    const auto* head = static_cast<const SurfaceObject*>(resource_->picture);
    EXPECT_EQ(head->width, c.width);
    EXPECT_EQ(head->height, c.height);
    MovieVideoFormat format{};
    ASSERT_EQ(player_->GetVideoFormat(&format), 0);
    EXPECT_EQ(format.size, 40u);
    EXPECT_EQ(format.width, c.width);
    EXPECT_EQ(format.bits, 16);

    const Played played = PlayToEnd();
    EXPECT_TRUE(played.ended);
    // A slow poll may miss frames, but those taken are the decoder's, in order.
    EXPECT_GE(played.frames.size(), reference.size() / 2);
    size_t next = 0;
    for (size_t i = 0; i < played.frames.size(); ++i) {
      while (next < reference.size() && reference[next] != played.frames[i]) ++next;
      ASSERT_LT(next, reference.size()) << "frame " << i << " is no later decoded frame";
      ++next;
    }
    EXPECT_GT(host_.frameThreadRoles.load(), 0);
    EXPECT_EQ(player_->Close(), 0);
  }
  EXPECT_EQ(host_.openFiles.load(), 0);
}

// The video packets keep the sequence header, so the renderer connects, but
// every byte from the first picture on is overwritten: no frame ever comes.
TEST_F(MediaPlayerTest, AMovieThatNeverDeliversAFrameStillEnds) {
  std::vector<uint8_t> stream = movie_test::ReadFixture("bars.mpg");
  bool pictures = false;
  for (size_t at = 0; at < stream.size();) {
    size_t consumed = 0;
    mpeg::StreamPacket packet;
    const mpeg::SystemUnit unit =
        mpeg::ReadSystemUnit(stream.data() + at, stream.size() - at, consumed, packet);
    if (unit == mpeg::SystemUnit::kNeedData || unit == mpeg::SystemUnit::kEnd) break;
    at += consumed;
    if (unit != mpeg::SystemUnit::kPacket || !mpeg::IsVideoStream(packet.streamId)) continue;
    uint8_t* payload = stream.data() + (packet.data - stream.data());
    for (size_t i = 0; i < packet.size; ++i) {
      pictures = pictures || (i + 4 <= packet.size && payload[i] == 0 && payload[i + 1] == 0 &&
                              payload[i + 2] == 1 && payload[i + 3] == 0);
      if (pictures) payload[i] = 0xFF;
    }
  }
  ASSERT_TRUE(pictures);
  const std::string path = WriteTemporary("no_pictures.mpg", stream);
  ASSERT_EQ(player_->Open(path.c_str()), 0);
  const Played played = PlayToEnd();
  EXPECT_TRUE(played.ended);
  EXPECT_TRUE(played.frames.empty());
  TextureRecord* texture = reinterpret_cast<TextureRecord*>(1);
  EXPECT_EQ(player_->AcquireTexture(&texture), -1);
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(player_->Close(), 0);
  DeleteFileA(path.c_str());
}

TEST_F(MediaPlayerTest, MissingAndDamagedFilesFailOrEndCleanly) {
  EXPECT_EQ(player_->Open(FixturePath("missing.mpg").c_str()), -1);
  EXPECT_EQ(player_->BuildGraph(FixturePath("missing.mpg").c_str()), -1);

  std::vector<uint8_t> noise(200000);
  uint32_t seed = 7;
  for (uint8_t& b : noise) b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  const std::string noisePath = WriteTemporary("noise.mpg", noise);
  EXPECT_EQ(player_->Open(noisePath.c_str()), -1);

  // Cut in the middle, and with a stretch of bytes overwritten.
  const std::vector<uint8_t> whole = movie_test::ReadFixture("bars_b.mpg");
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + ptrdiff_t(whole.size() / 3));
  std::vector<uint8_t> scratched = whole;
  for (size_t i = whole.size() / 4; i < whole.size() / 4 + 5000; ++i) scratched[i] ^= 0x5A;
  for (const auto& [name, bytes] : {std::pair{"cut.mpg", cut}, std::pair{"scratched.mpg", scratched}}) {
    SCOPED_TRACE(name);
    const std::string path = WriteTemporary(name, bytes);
    ASSERT_EQ(player_->Open(path.c_str()), 0);
    const Played played = PlayToEnd();
    EXPECT_TRUE(played.ended);
    EXPECT_FALSE(played.frames.empty());
    EXPECT_EQ(player_->Close(), 0);
    DeleteFileA(path.c_str());
  }
  DeleteFileA(noisePath.c_str());
  EXPECT_EQ(host_.openFiles.load(), 0);
}

TEST_F(MediaPlayerTest, PausesNestAndTheFaceReportsTheSound) {
  ASSERT_EQ(player_->Open(FixturePath("bars.mpg").c_str()), 0);
  _IAudioControl* face = resource_->control;
  EXPECT_EQ(face->Pause(), -1);  // stopped
  EXPECT_EQ(face->Play(0), 0);
  EXPECT_EQ(face->Pause(), 0);
  EXPECT_EQ(face->Pause(), 0);
  EXPECT_EQ(face->Play(0), 0);
  EXPECT_EQ(face->GetState(), kPlayerPaused);
  EXPECT_EQ(face->Play(0), 0);
  EXPECT_EQ(face->GetState(), kPlayerPlaying);
  AudioFormat format{};
  EXPECT_EQ(face->GetAudioFormat(&format), 0);
  EXPECT_EQ(format.sampleRate, 44100u);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_GE(format.blockCount, 1900u);  // a 2 s movie
  EXPECT_LE(format.blockCount, 2100u);
  EXPECT_EQ(face->Stop(), 0);
  EXPECT_EQ(face->GetState(), kPlayerStopped);
  EXPECT_EQ(face->SetUserValue(77), 0);
  uint32_t value = 0;
  EXPECT_EQ(face->GetUserValue(&value), 0);
  EXPECT_EQ(value, 77u);
}

// odd_size.mpg lasts one second: looping, its frames come round again, and
// Stop rewinds.
TEST_F(MediaPlayerTest, ALoopingMovieStartsAgainAtItsEnd) {
  const std::vector<Frame> reference = ReferenceFrames(movie_test::ReadFixture("odd_size.mpg"));
  ASSERT_EQ(player_->Open(FixturePath("odd_size.mpg").c_str()), 0);
  ASSERT_EQ(factory_.PlayerPlay(resource_, 1), 0);
  int rounds = 0;  // times the first frame was shown
  const DWORD start = GetTickCount();
  while (rounds < 2 && GetTickCount() - start < 20000) {
    if (player_->Update() == 0) {
      void* frame = nullptr;
      MovieVideoFormat format{};
      ASSERT_EQ(player_->GetFrame(&frame, &format), 0);
      if (std::memcmp(frame, reference[0].data(), reference[0].size()) == 0) ++rounds;
      player_->ReleaseFrame();
    }
    ASSERT_EQ(player_->GetState(), kPlayerPlaying);
    Sleep(1);
  }
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(factory_.PlayerStop(resource_), 0);
  uint32_t ms = 99;
  EXPECT_EQ(player_->GetPosition(&ms), 0);
  EXPECT_EQ(ms, 0u);
  EXPECT_EQ(player_->Close(), 0);
}

// A pause stops the graph but keeps the position: playing on shows later
// frames, not the first ones again, and the movie still ends.
TEST_F(MediaPlayerTest, PlayingOnAfterAPauseResumesWhereItStopped) {
  const std::vector<Frame> reference = ReferenceFrames(movie_test::ReadFixture("bars.mpg"));
  auto indexOf = [&](const Frame& frame) {
    for (size_t i = 0; i < reference.size(); ++i)
      if (reference[i] == frame) return int(i);
    return -1;
  };
  ASSERT_EQ(player_->Open(FixturePath("bars.mpg").c_str()), 0);
  _IAudioControl* face = resource_->control;
  ASSERT_EQ(face->Play(0), 0);
  int before = -1;
  const DWORD start = GetTickCount();
  while (before < int(reference.size()) / 2 && GetTickCount() - start < 10000) {
    if (player_->Update() == 0) {
      void* frame = nullptr;
      MovieVideoFormat format{};
      player_->GetFrame(&frame, &format);
      const auto* bytes = static_cast<const uint8_t*>(frame);
      before = std::max(before, indexOf(Frame(bytes, bytes + reference[0].size())));
      player_->ReleaseFrame();
    }
    Sleep(1);
  }
  ASSERT_GT(before, 5);
  ASSERT_EQ(face->Pause(), 0);
  EXPECT_EQ(face->GetState(), kPlayerPaused);
  Sleep(300);
  player_->Update();
  player_->ReleaseFrame();
  ASSERT_EQ(face->Play(0), 0);
  const Played after = PlayToEnd();
  EXPECT_TRUE(after.ended);
  int earliest = int(reference.size());
  for (const Frame& frame : after.frames) {
    const int index = indexOf(frame);
    if (index >= 0) earliest = std::min(earliest, index);
  }
  EXPECT_LT(earliest, int(reference.size()));  // frames came after the pause
  EXPECT_GE(earliest, before / 2);  // on from about there, not from the start
}

TEST_F(MediaPlayerTest, OpenAndCloseCyclesLeaveNoThreadsOrHandlesBehind) {
  const std::string path = FixturePath("bars.mpg");
  auto cycle = [&] {
    ASSERT_EQ(player_->Open(path.c_str()), 0);
    ASSERT_EQ(factory_.PlayerPlay(resource_, 1), 0);
    for (int i = 0; i < 20; ++i) {
      player_->UploadFrame();
      Sleep(2);
    }
    ASSERT_EQ(player_->Close(), 0);
  };
  ExpectCyclesLeaveNothingBehind(cycle);
  EXPECT_EQ(host_.openFiles.load(), 0);
}

// Each movie of the game has a player of its own: players made and destroyed
// one after another leave no handles behind, and one made after a player
// whose movie ran to its end unwatched still plays its own movie through.
TEST_F(MediaPlayerTest, PlayersMadeOneAfterAnotherLeaveNoHandlesBehindAndStartClean) {
  const std::string path = FixturePath("bars.mpg");
  auto cycle = [&] {
    _MEDIARESOURCE* resource = nullptr;
    ASSERT_EQ(factory_.CreatePlayer(&resource), 0);
    _IMediaPlayer* player = MediaPlayerOf(resource);
    ASSERT_EQ(player->Open(path.c_str()), 0);
    ASSERT_EQ(factory_.PlayerPlay(resource, 0), 0);
    for (int i = 0; i < 20; ++i) {
      player->UploadFrame();
      Sleep(2);
    }
    EXPECT_EQ(factory_.DestroyPlayer(resource), 0);
  };
  ExpectCyclesLeaveNothingBehind(cycle);

  const std::vector<Frame> reference = ReferenceFrames(movie_test::ReadFixture("bars.mpg"));
  _MEDIARESOURCE* unwatched = nullptr;
  ASSERT_EQ(factory_.CreatePlayer(&unwatched), 0);
  ASSERT_EQ(MediaPlayerOf(unwatched)->Open(path.c_str()), 0);
  ASSERT_EQ(factory_.PlayerPlay(unwatched, 0), 0);
  Sleep(6000);  // past the movie's end, its completion never taken
  EXPECT_EQ(factory_.DestroyPlayer(unwatched), 0);
  EXPECT_EQ(factory_.DestroyPlayer(resource_), 0);
  ASSERT_EQ(factory_.CreatePlayer(&resource_), 0);
  player_ = MediaPlayerOf(resource_);
  ASSERT_EQ(player_->Open(path.c_str()), 0);
  const Played played = PlayToEnd();
  EXPECT_TRUE(played.ended);
  EXPECT_GE(played.frames.size(), reference.size() / 2);
  EXPECT_EQ(player_->Close(), 0);
}

}  // namespace
