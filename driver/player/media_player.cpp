/*
 * Plays a movie through a DirectShow graph and turns its decoded frames into a texture. Open
 * closes the previous movie, assembles the filters, then records the video format and creates the
 * texture. Play, Pause and Stop drive the graph and keep state_ in step; Update polls for the end
 * of the movie and reports whether a frame is ready, which UploadFrame then converts. Close stops
 * playback and empties the graph, and the destructor passes the empty graph on for reuse. source_
 * and renderer_ are borrowed from the graph, so they are valid only until EmptyGraph.
 */
#include "driver/player/media_player.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

#include "driver/filters/audio_decoder_filter.h"
#include "driver/filters/media_host.h"
#include "driver/filters/movie_types.h"
#include "driver/filters/mpeg_splitter.h"
#include "driver/filters/stream_source.h"
#include "driver/filters/video_decoder_filter.h"
#include "driver/filters/video_renderer.h"
#include "driver/graphics/movie_frame_converters.h"
#include "driver/player/filter_graphs.h"
#include "driver/sound/sound_rules.h"
#include "plugin/directx.h"

namespace {

// The system's MPEG-1 splitter and MPEG video and audio decoders.
const CLSID kSystemSplitter = {
    0x336475D0, 0x942A, 0x11CE, {0xA8, 0x70, 0x00, 0xAA, 0x00, 0x2F, 0xEA, 0xB5}};
const CLSID kSystemVideoDecoder = {
    0xFEB50740, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};
const CLSID kSystemAudioDecoder = {
    0x4A2286E0, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};

// Set once the system's classes have not taken a movie: later movies are
// built from the driver's own filters at once. Each refused try costs the
// system's filter search, which under Wine keeps registry handles open for
// good every time it runs.
std::atomic<bool> systemClassesRefused{false};

// Frame-format index → texture code (CheckFormat of YUY2: -1 unusable, 0
// usable, -2 safe mode).
constexpr uint32_t kFrameTextureCodes[3] = {kTextureAlpha32, kTextureYUY2, kTextureA4R4G4B4};

}  // namespace

MediaPlayer* MediaPlayer::Create() { return new (std::nothrow) MediaPlayer; }

MediaPlayer::MediaPlayer()
    : resource_{kMediaMovie, this, &face_, this},
      face_(this),
      frameEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  // The video device reads the head with the surface object's layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(!kSurfaceLayoutApplies || offsetof(MediaPlayer, resource_) == 4);
  static_assert(!kSurfaceLayoutApplies || offsetof(MediaPlayer, face_) == kMediaPlayerHeadBytes);
#pragma GCC diagnostic pop
  _ID3DTexture* textures = CurrentMediaHost().TextureManager();
  const int yuy2 = textures ? textures->CheckFormat(kTextureYUY2) : -1;
  // CheckFormat picks the index: 0 gives 1 (YUY2), -2 gives 2 (A4R4G4B4), and any other answer or
  // no texture manager gives 0 (Alpha32). UploadFrame uses the same index for its converter, so
  // both tables must keep one order.
  formatIndex_ = yuy2 == 0 ? 1 : yuy2 == -2 ? 2 : 0;
  const FilterGraph taken = TakeFilterGraph();
  // The object stays valid without a graph: graph_ remains null and the playback calls answer -1.
  if (!taken.graph) return;
  graph_ = taken.graph;
  control_ = taken.control;
  events_ = taken.events;
  position_ = taken.position;
  audio_ = taken.audio;
  if (FAILED(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&soundRenderer_))))
    soundRenderer_ = nullptr;
}

MediaPlayer::~MediaPlayer() {
  Close();
  // The sound renderer is the one filter the player holds itself across movies, so emptying the
  // graph does not free it.
  ReleaseGuarded(soundRenderer_);
  // Close emptied the graph; the next player takes it.
  FilterGraph kept{graph_, control_, events_, position_, audio_};
  ReturnFilterGraph(kept);
  CloseHandle(frameEvent_);
}

int MediaPlayer::AddRef() { return int(InterlockedIncrement(&refs_)); }

int MediaPlayer::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  // left is a local copy, so returning it after the delete touches no member.
  if (left == 0) delete this;
  return int(left);
}

// Deletes at once whatever the count is, so no other holder may use the player afterwards.
int MediaPlayer::Destroy() {
  delete this;
  return 0;
}

// If ours yields nothing either, the graph goes without this filter and Assemble carries on.
void MediaPlayer::AddDecoder(const CLSID& system, IBaseFilter* (*ours)(), const wchar_t* name,
                             bool trySystem) {
  IBaseFilter* filter = nullptr;
  if (!trySystem || FAILED(CoCreateInstance(system, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IBaseFilter, reinterpret_cast<void**>(&filter))))
    filter = ours();
  if (!filter) return;
  graph_->AddFilter(filter, name);
  filter->Release();  // the graph keeps its own
}

bool MediaPlayer::Assemble(const char* name, bool trySystem) {
  source_ = new (std::nothrow) _IStreamFilter(name);
  // A file that is not there has no graph to build.
  if (!source_ || !source_->Opened()) {
    ReleaseGuarded(source_);
    return false;
  }
  renderer_ = new (std::nothrow) _IMediaVideoRenderer;
  if (!renderer_) {
    ReleaseGuarded(source_);
    return false;
  }
  graph_->AddFilter(source_, L"Stream Source Filter");
  graph_->AddFilter(renderer_, L"Video Renderer");
  if (soundRenderer_) graph_->AddFilter(soundRenderer_, L"Audio Renderer");
  AddDecoder(kSystemSplitter, NewMpegSplitter, L"MPEG Splitter", trySystem);
  AddDecoder(kSystemVideoDecoder, NewMpegVideoDecoder, L"Video Decoder", trySystem);
  AddDecoder(kSystemAudioDecoder, NewMpegAudioDecoder, L"Audio Decoder", trySystem);
  // The graph keeps the references now.
  source_->Release();
  renderer_->Release();
  // Render tries the filters already in the graph before it searches the registered ones, so all
  // of them must be added first. Whether video was connected is judged later, by asking the
  // renderer for its format.
  graph_->Render(source_->PinAt(0));
  return true;
}

int MediaPlayer::BuildGraph(const char* name) {
  if (!graph_ || !name) return -1;
  const bool trySystem = !systemClassesRefused;
  if (!Assemble(name, trySystem)) return -1;
  // The system's classes may exist and still not take the movie (a splitter
  // for audio-only streams, decoders without their plug-ins): then the
  // driver's own filters play it.
  MovieVideoFormat format{};
  if (trySystem && renderer_->GetFormat(&format) != 0) {
    systemClassesRefused = true;
    // The first attempt's filters must leave before the second adds its own. This also clears
    // source_ and renderer_, which Assemble sets anew.
    EmptyGraph();
    if (!Assemble(name, false)) return -1;
  }
  return 0;
}

int MediaPlayer::Open(const char* name) {
  Close();
  if (BuildGraph(name) != 0) return -1;
  if (renderer_->GetFormat(&format_) != 0) return -1;  // no video stream was connected
  // The video device reads this object as a surface, so the size has to be written into the head,
  // ahead of face_, and not only kept in format_.
  auto* head = reinterpret_cast<SurfaceObject*>(this);
  head->width = format_.width;
  head->height = format_.height;
  if (_ID3DTexture* textures = CurrentMediaHost().TextureManager())
    textures->CreateTexture(&texture_, format_.width, format_.height,
                            kFrameTextureCodes[formatIndex_] | kTextureSingleTile256);
  return 0;
}

// Collects the filters first and removes them only after the enumerator is released, because each
// removal changes the list that an enumerator walks.
void MediaPlayer::EmptyGraph() {
  IEnumFilters* list = nullptr;
  if (FAILED(graph_->EnumFilters(&list)) || !list) return;
  // Skip answers S_FALSE (a success) past the last filter.
  ULONG count = 0;
  while (list->Skip(1) == S_OK) ++count;
  std::vector<IBaseFilter*> filters(count, nullptr);
  list->Reset();
  for (ULONG i = 0; i < count; ++i) {
    ULONG fetched = 0;
    if (list->Next(1, &filters[i], &fetched) != S_OK) filters[i] = nullptr;
  }
  list->Release();
  for (IBaseFilter* filter : filters) {
    if (!filter) continue;
    // RemoveFilter drops the graph's reference and Release the one that Next handed over. The
    // sound renderer survives this through the player's own reference.
    graph_->RemoveFilter(filter);
    filter->Release();
  }
  source_ = nullptr;  // the graph held the last references
  renderer_ = nullptr;
}

int MediaPlayer::Close() {
  // Stopping first means no filter is running when EmptyGraph removes it; it also clears the pause
  // count for the next movie.
  Stop();
  // The next movie must deliver its own first frame before AcquireTexture hands out a texture
  // again.
  ResetEvent(frameEvent_);
  if (texture_) {
    if (_ID3DTexture* textures = CurrentMediaHost().TextureManager())
      textures->DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (!graph_) return -1;
  EmptyGraph();
  return 0;
}

int MediaPlayer::SetVolume(int volume) {
  if (!graph_) return -1;
  if (audio_) audio_->put_Volume(DecibelFromVolume(volume));
  return 0;
}

int MediaPlayer::SetBalance(int balance) {
  if (!graph_) return -1;
  // IBasicAudio takes -10000 to 10000: a balance of -30 becomes -3000, and 250 is clamped to 100
  // and becomes 10000.
  if (audio_) audio_->put_Balance(std::clamp(balance, -100, 100) * 100);
  return 0;
}

int MediaPlayer::SetRate(int percent) {
  if (!graph_) return -1;
  // The rate is a factor: 150 percent becomes 1.5, while 20 is raised to 50 and becomes 0.5.
  if (position_) position_->put_Rate(std::clamp(percent, 50, 200) / 100.0);
  return 0;
}

int MediaPlayer::Update() {
  if (!graph_) return -1;
  CurrentMediaHost().YieldThread();
  long code = 0;
  LONG_PTR first = 0, second = 0;
  // The zero timeout polls without blocking. One event at most is taken per call, so further
  // queued ones wait for later calls.
  if (events_ && events_->GetEvent(&code, &first, &second, 0) == S_OK) {
    // Handled whether or not a frame has come: a movie that never shows one
    // still ends.
    if (code == EC_COMPLETE) {
      if (!loop_) {
        Stop();
      } else {
        // state_ is not touched here, so GetState does not show the restart.
        if (position_) position_->put_CurrentPosition(0);
        if (control_) control_->Run();
      }
    }
    // Event parameters can own resources, so they are freed for every event fetched, whatever its
    // code.
    events_->FreeEventParams(code, first, second);
  }
  return renderer_ ? renderer_->IsFrameReady() : -1;
}

int MediaPlayer::UploadFrame() {
  if (!graph_) return -1;
  // Update answers 0 only when renderer_ exists and has a frame, so the lines below need no null
  // test for it. Having no frame yet is no error: the call returns 0 and leaves the texture as it
  // was.
  if (Update() != 0) return 0;
  void* frame = nullptr;
  renderer_->GetFrontBuffer(&frame);
  kMovieFrameConverters[formatIndex_](texture_, frame, format_.width, format_.height);
  // The frame goes back to the renderer only after conversion has read it. Callers of GetFrame do
  // this step themselves through ReleaseFrame.
  renderer_->ReleaseFrame();
  return 0;
}

int MediaPlayer::GetFrame(void** frame, MovieVideoFormat* format) {
  if (!graph_ || !renderer_ || !frame || !format) return -1;
  renderer_->GetFrontBuffer(frame);
  return renderer_->GetFormat(format);
}

int MediaPlayer::ReleaseFrame() {
  if (!graph_ || !renderer_) return -1;
  return renderer_->ReleaseFrame();
}

int MediaPlayer::GetVideoFormat(MovieVideoFormat* format) {
  if (!renderer_) return -1;
  return renderer_->GetFormat(format);
}

int MediaPlayer::AcquireTexture(TextureRecord** out) {
  if (!out) return -1;
  *out = nullptr;
  if (!renderer_) return -1;
  // Once the event is set the renderer is no longer asked, so the texture stays available between
  // frames until Close resets the event.
  if (WaitForSingleObject(frameEvent_, 0) != WAIT_OBJECT_0) {
    if (renderer_->IsFrameReady() != 0) return -1;
    SetEvent(frameEvent_);
  }
  // Each texture handed out carries a player reference that the caller must give back with
  // Release.
  AddRef();
  *out = texture_;
  return 0;
}

int MediaPlayer::GetPosition(uint32_t* ms) {
  if (!graph_ || !ms || !position_) return -1;
  REFTIME seconds = 0;
  // A position that cannot be read is reported as 0 ms with success; 2.5 seconds gives 2500.
  if (FAILED(position_->get_CurrentPosition(&seconds))) seconds = 0;
  *ms = uint32_t(seconds * 1000);
  return 0;
}

int MediaPlayer::Play(uint32_t loop) {
  if (!graph_) return -1;
  if (state_ == kPlayerPlaying) return 0;
  if (state_ == kPlayerPaused) {
    // After two pauses the first Play lowers pauseCount_ to 1 and leaves the movie paused; the
    // second reaches 0 and resumes it.
    if (--pauseCount_ != 0) return 0;  // pauses nest
    // Where the pause stopped the graph: not every graph keeps the position
    // over a Stop itself.
    if (position_) position_->put_CurrentPosition(pausedAt_);
  } else {
    // The loop flag is taken only when starting from a stop; a resume ignores its argument and
    // keeps the earlier setting.
    loop_ = loop;
  }
  state_ = kPlayerPlaying;
  if (!control_) return -1;
  control_->Run();
  return 0;
}

int MediaPlayer::Stop() {
  if (!graph_) return -1;
  if (state_ == kPlayerStopped) return 0;
  if (control_) control_->Stop();
  // Play does not seek when it starts from a stop, so the rewind has to happen here.
  if (position_) position_->put_CurrentPosition(0);
  state_ = kPlayerStopped;
  pauseCount_ = 0;
  return 0;
}

int MediaPlayer::Pause() {
  if (!graph_ || state_ == kPlayerStopped) return -1;
  // Pausing stops the graph, so the position must be read before control_->Stop. Only the
  // outermost pause reads it: a nested one would find the graph already stopped. If it cannot be
  // read, playback resumes from 0.
  if (pauseCount_++ == 0 && (!position_ || FAILED(position_->get_CurrentPosition(&pausedAt_))))
    pausedAt_ = 0;
  state_ = kPlayerPaused;
  if (!control_) return -1;
  control_->Stop();  // the position is kept for Play
  return 0;
}

int MediaPlayer::GetAudioFormat(AudioFormat* out) {
  if (!graph_ || !out) return -1;
  uint32_t rate = 0, bits = 0, channels = 0;
  IEnumPins* pins = nullptr;
  if (soundRenderer_ && SUCCEEDED(soundRenderer_->EnumPins(&pins))) {
    IPin* pin = nullptr;
    // Only the first pin is asked. With no connection the format fields stay 0, and the call still
    // returns 0.
    if (pins->Next(1, &pin, nullptr) == S_OK) {
      AM_MEDIA_TYPE type{};
      if (pin->ConnectionMediaType(&type) == S_OK) {
        if (const WAVEFORMATEX* wave = filters::WaveFormatOf(type)) {
          rate = wave->nSamplesPerSec;
          bits = wave->wBitsPerSample;
          channels = wave->nChannels;
        }
        // The caller owns the format block and pUnk of the returned type. wave may point into that
        // block, so its fields are copied out before this.
        if (type.pbFormat) CoTaskMemFree(type.pbFormat);
        if (type.pUnk) type.pUnk->Release();
      }
      pin->Release();
    }
    pins->Release();
  }
  REFTIME duration = 0;
  if (!position_ || FAILED(position_->get_Duration(&duration))) duration = 0;
  // 16 bits, 2 channels and 44100 Hz give 1411200 bits, or 176400 bytes, per second.
  const uint32_t bitRate = bits * channels * rate;
  *out = AudioFormat{1.0f, bitRate / 8, uint32_t(duration * 1000), bitRate, bitRate, rate,
                     uint16_t(bits), uint16_t(channels)};
  return 0;
}

// No level is measured: the answer is a constant 0.
int MediaPlayer::AudioFace::GetLevel(int* out) {
  if (!out) return -1;
  *out = 0;
  return 0;
}

// The value is only stored for GetUserValue; playback does not depend on it.
int MediaPlayer::AudioFace::SetUserValue(uint32_t value) {
  userValue_ = value;
  return 0;
}

int MediaPlayer::AudioFace::GetUserValue(uint32_t* out) {
  if (!out) return -1;
  *out = userValue_;
  return 0;
}
