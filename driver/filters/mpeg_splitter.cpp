/*
 * Splits an MPEG-1 system stream into a video and an audio pin, pulling the bytes itself.
 * Connecting the input probes the head and tail of the stream, which settles the output pins,
 * their types, the first time stamp and the duration. While streaming, one thread reads chunks,
 * parses packets, copies each into a sample and pushes it on its pin's delivery queue. A seek ends
 * that thread, moves the start byte and starts it again, under the same lock as starts and stops.
 * Media times are 100 ns units counted from the first time stamp.
 */
#include "driver/filters/mpeg_splitter.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "codecs/mp2/frame_header.h"
#include "driver/directshow/filter.h"
#include "driver/directshow/media_types.h"
#include "driver/directshow/pins.h"
#include "driver/directshow/seeking.h"
#include "driver/filters/delivery_queue.h"
#include "driver/filters/movie_types.h"
#include "driver/media/system_stream.h"
#include "driver/media/video_decoder.h"

namespace {

// {A0F3C9B1-52D6-4E0C-9B7A-6D1E2F40C302}
const CLSID kSplitterClass = {
    0xA0F3C9B1, 0x52D6, 0x4E0C, {0x9B, 0x7A, 0x6D, 0x1E, 0x2F, 0x40, 0xC3, 0x02}};

constexpr LONG kReadChunk = 64 * 1024;
// How far into the stream the first video sequence header and audio frame
// are looked for.
constexpr LONGLONG kProbeBytes = 1024 * 1024;
constexpr LONG kPacketBytes = 64 * 1024;  // a packet's length field is 16 bits

// What the output pins' IMediaSeeking asks of the splitter.
class SplitterPosition {
 public:
  virtual REFERENCE_TIME Duration() = 0;
  virtual REFERENCE_TIME Current() = 0;
  virtual HRESULT Seek(REFERENCE_TIME target) = 0;

 protected:
  ~SplitterPosition() = default;
};

// Both output pins hand their seeking to the same splitter, so a seek through either one moves
// both streams.
class StreamSeeking final : public dshow::Seeking {
 public:
  StreamSeeking(IUnknown* pin, SplitterPosition* splitter) : Seeking(pin), splitter_(splitter) {}
  HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override {
    if (!capabilities) return E_POINTER;
    *capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                    AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetDuration |
                    AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override {
    if (!duration) return E_POINTER;
    *duration = splitter_->Duration();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* current) override {
    if (!current) return E_POINTER;
    *current = splitter_->Current();
    return S_OK;
  }
  // The stop position is ignored and delivery runs to the end of the stream. A relative move
  // counts from the last packet queued: at 10 s, an offset of -40,000,000 seeks to 6 s.
  HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG*,
                                         DWORD) override {
    const DWORD positioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    if (positioning == AM_SEEKING_NoPositioning) return S_OK;
    if (!current) return E_POINTER;
    const REFERENCE_TIME target =
        positioning == AM_SEEKING_RelativePositioning ? splitter_->Current() + *current : *current;
    return splitter_->Seek(target);
  }

 private:
  SplitterPosition* splitter_;
};

// An output pin of one elementary stream.
class StreamPin final : public dshow::PushOutputPin {
 public:
  // The pin takes over the format block of the type and frees it in its destructor, so the caller
  // must not free the type afterwards.
  StreamPin(dshow::Filter* filter, SplitterPosition* position, const wchar_t* name,
            uint8_t streamId, AM_MEDIA_TYPE type)
      : dshow::PushOutputPin(filter, name), streamId_(streamId), offered_(type), queue_(this),
        seeking_(static_cast<IPin*>(this), position) {}
  ~StreamPin() override { dshow::FreeMediaType(offered_); }

  uint8_t StreamId() const { return streamId_; }
  filters::DeliveryQueue& Queue() { return queue_; }

  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
    // Only the major type and subtype are compared; a differing format block is accepted.
    return IsEqualGUID(type.majortype, offered_.majortype) &&
                   IsEqualGUID(type.subtype, offered_.subtype)
               ? S_OK
               : S_FALSE;
  }
  std::vector<AM_MEDIA_TYPE> PreferredTypes() override {
    AM_MEDIA_TYPE copy;
    if (!dshow::CopyMediaType(&copy, offered_)) return {};
    return {copy};
  }

 protected:
  void* QueryOther(REFIID id) override {
    return IsEqualIID(id, IID_IMediaSeeking) ? static_cast<IMediaSeeking*>(&seeking_) : nullptr;
  }
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* wanted) override {
    ALLOCATOR_PROPERTIES request = *wanted, actual{};
    // With 32 buffers the reading thread can run ahead of the renderers. Once all of a pin's
    // samples are queued or held downstream, GetDeliveryBuffer blocks the thread, which paces the
    // reading but also holds back the other stream.
    request.cBuffers = std::max<LONG>(request.cBuffers, 32);
    request.cbBuffer = std::max<LONG>(request.cbBuffer, kPacketBytes);
    request.cbAlign = std::max<LONG>(request.cbAlign, 1);
    const HRESULT result = allocator->SetProperties(&request, &actual);
    if (FAILED(result)) return result;
    // An allocator may grant less than was asked. Smaller buffers are refused, because Queue
    // copies only what fits and would cut a long packet.
    return actual.cbBuffer >= kPacketBytes ? S_OK : E_FAIL;
  }

 private:
  uint8_t streamId_;
  AM_MEDIA_TYPE offered_;
  filters::DeliveryQueue queue_;
  StreamSeeking seeking_;
};

// What the start of the stream tells: the streams to deliver and their types.
struct Probe {
  int videoId = -1;
  int audioId = -1;
  AM_MEDIA_TYPE videoType{};
  AM_MEDIA_TYPE audioType{};
  int64_t firstPts = -1;  // the earliest presentation time seen
  int64_t lastPts = -1;   // the latest one near the end of the stream
};

// The presentation times of the packets in bytes, from its first start code.
template <class Visit>
void ForEachPacket(const uint8_t* bytes, size_t size, Visit visit) {
  size_t at = 0;
  while (at < size) {
    size_t consumed = 0;
    mpeg::StreamPacket packet;
    const mpeg::SystemUnit unit = mpeg::ReadSystemUnit(bytes + at, size - at, consumed, packet);
    // The buffer is all there is, so a unit cut off at its end finishes the walk just as an end
    // code does.
    if (unit == mpeg::SystemUnit::kNeedData || unit == mpeg::SystemUnit::kEnd) return;
    at += consumed;
    if (unit == mpeg::SystemUnit::kPacket && !visit(packet)) return;
  }
}

// The last presentation time in the last stretch of the stream, for the
// duration.
int64_t LastPresentationTime(IAsyncReader* reader, LONGLONG total) {
  const LONGLONG tail = std::min<LONGLONG>(total, 256 * 1024);
  std::vector<uint8_t> bytes(static_cast<size_t>(tail));
  if (FAILED(reader->SyncRead(total - tail, LONG(tail), bytes.data()))) return -1;
  int64_t last = -1;
  ForEachPacket(bytes.data(), bytes.size(), [&](const mpeg::StreamPacket& packet) {
    // The maximum is kept, not the last one seen: pictures are sent in decoding order, so a later
    // packet can carry an earlier presentation time.
    if (packet.hasPts && packet.pts > last) last = packet.pts;
    return true;
  });
  return last;
}

bool ProbeStream(IAsyncReader* reader, Probe& probe) {
  LONGLONG total = 0, available = 0;
  if (FAILED(reader->Length(&total, &available)) || total <= 0) return false;
  // A stream shorter than the probe length is read whole.
  std::vector<uint8_t> bytes(size_t(std::min(total, kProbeBytes)));
  if (FAILED(reader->SyncRead(0, LONG(bytes.size()), bytes.data()))) return false;
  if (!mpeg::LooksLikeSystemStream(bytes.data(), bytes.size())) return false;
  mpeg::VideoDecoder video;
  ForEachPacket(bytes.data(), bytes.size(), [&](const mpeg::StreamPacket& packet) {
    if (packet.hasPts && (probe.firstPts < 0 || packet.pts < probe.firstPts))
      probe.firstPts = packet.pts;
    // The first video stream met fixes the id, and packets of other video streams are passed over.
    // Its packets go on being fed until the type is made, since the sequence header may be split
    // between them.
    if (mpeg::IsVideoStream(packet.streamId) && !probe.videoType.pbFormat &&
        (probe.videoId < 0 || probe.videoId == packet.streamId)) {
      probe.videoId = packet.streamId;
      video.Append(packet.data, packet.size);
      mpeg::Yuv420Frame frame;
      // The decoder serves only to learn the picture size; any frame it yields on the way is
      // dropped.
      while (video.Width() == 0 && video.Next(frame) != mpeg::VideoStatus::kNeedData) {
      }
      if (video.Width() > 0)
        probe.videoType = filters::MpegVideoType(video.Width(), video.Height(),
                                                 filters::FrameDuration(video.FrameRateCode()));
    } else if (mpeg::IsAudioStream(packet.streamId) && !probe.audioType.pbFormat &&
               (probe.audioId < 0 || probe.audioId == packet.streamId)) {
      probe.audioId = packet.streamId;
      // A packet may begin in the middle of an audio frame, so each offset is tried for a
      // decodable 4-byte header. A header split between two packets is missed here, and the next
      // packet is searched instead.
      for (size_t i = 0; i + 4 <= packet.size; ++i) {
        const mp2::FrameHeader header = mp2::FrameHeader::FromBytes(packet.data + i);
        if (!header.IsDecodable()) continue;
        probe.audioType = filters::MpegAudioType(header.SampleRate(), header.Channels(),
                                                 header.BitRateKbps() * 1000);
        break;
      }
    }
    // The walk ends once both types are known. A stream with only video or only audio is therefore
    // searched to the end of the probe, and one type is enough to succeed.
    return !probe.videoType.pbFormat || !probe.audioType.pbFormat;
  });
  probe.lastPts = LastPresentationTime(reader, total);
  return probe.videoType.pbFormat || probe.audioType.pbFormat;
}

class MpegSplitter final : public dshow::Filter, public SplitterPosition {
 public:
  MpegSplitter() : dshow::Filter(kSplitterClass), input_(this) {
    InitializeCriticalSection(&seekLock_);
  }

  REFERENCE_TIME Duration() override { return duration_; }
  REFERENCE_TIME Current() override { return current_; }

  // Moves the reading to the byte that the target's share of the duration
  // names (0 for the start); while streaming, downstream is flushed first.
  HRESULT Seek(REFERENCE_TIME target) override {
    // With an unknown duration, which is 0, every target becomes the start.
    target = std::clamp<REFERENCE_TIME>(target, 0, duration_);
    EnterCriticalSection(&seekLock_);
    const bool streaming = thread_ != nullptr;
    if (streaming) {
      // The flush begins before the threads are joined, because it makes a renderer that is
      // waiting inside Deliver return, and without that the join could hang. It ends only after
      // the join, when no sample from before the seek can still arrive.
      for (auto& pin : outputs_)
        if (pin->IsConnected()) pin->DeliverBeginFlush();
      EndStreaming();
      for (auto& pin : outputs_)
        if (pin->IsConnected()) pin->DeliverEndFlush();
    }
    // The byte is an estimate that assumes an even bit rate: 30 s into 120 s of a 40,000,000-byte
    // file gives byte 10,000,000. It usually falls inside a packet, and parsing goes on from
    // there.
    startByte_ = duration_ > 0 ? LONGLONG(double(target) / double(duration_) * double(size_)) : 0;
    segmentStart_ = current_ = target;
    HRESULT result = S_OK;
    if (streaming) {
      // EndStreaming made the pins inactive, so they must be active again before the new reading
      // thread asks for samples.
      for (auto& pin : outputs_) pin->Active();
      result = StartStreaming();
    }
    LeaveCriticalSection(&seekLock_);
    return result;
  }

  int PinCount() override { return 1 + int(outputs_.size()); }
  dshow::Pin* PinAt(int index) override {
    // Index 0 is the input; output i of the vector is pin i + 1.
    return index == 0 ? static_cast<dshow::Pin*>(&input_) : outputs_[size_t(index - 1)].get();
  }

 private:
  // Pulls the stream from the source's IAsyncReader.
  class InputPin final : public dshow::InputPin {
   public:
    explicit InputPin(MpegSplitter* owner) : dshow::InputPin(owner, L"Input"), owner_(owner) {}
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
      // A source that cannot name the subtype passes GUID_NULL. It is let through here because the
      // probe in Connected examines the bytes themselves.
      return IsEqualGUID(type.majortype, MEDIATYPE_Stream) &&
                     (IsEqualGUID(type.subtype, MEDIASUBTYPE_MPEG1System) ||
                      IsEqualGUID(type.subtype, GUID_NULL))
                 ? S_OK
                 : S_FALSE;
    }

   protected:
    HRESULT CompleteConnect(IPin* peer) override { return owner_->Connected(peer); }
    void BreakConnect() override { owner_->Disconnected(); }
    HRESULT OnReceive(IMediaSample*) override { return E_UNEXPECTED; }  // pulled, not pushed

   private:
    MpegSplitter* owner_;
  };

  ~MpegSplitter() override {
    EndThread();
    Disconnected();
    DeleteCriticalSection(&seekLock_);
  }

  HRESULT Connected(IPin* peer) {
    IAsyncReader* reader = nullptr;
    if (FAILED(peer->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader))))
      return E_NOINTERFACE;
    Probe probe;
    if (!ProbeStream(reader, probe)) {
      reader->Release();
      dshow::FreeMediaType(probe.videoType);
      dshow::FreeMediaType(probe.audioType);
      return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The reference from QueryInterface is kept here until Disconnected releases it.
    reader_ = reader;
    LONGLONG available = 0;
    reader_->Length(&size_, &available);
    firstPts_ = probe.firstPts < 0 ? 0 : probe.firstPts;
    // Time stamps of 90000 and 5,490,000 are 5,400,000 ticks apart, which gives 600,000,000 units
    // or 60 s. Missing or unordered stamps leave the duration at 0, and seeks then go to the
    // start.
    duration_ = probe.lastPts > firstPts_ ? filters::FromSystemClock(probe.lastPts - firstPts_) : 0;
    startByte_ = segmentStart_ = current_ = 0;
    if (probe.videoType.pbFormat)
      outputs_.emplace_back(
          new StreamPin(this, this, L"Video", uint8_t(probe.videoId), probe.videoType));
    if (probe.audioType.pbFormat)
      outputs_.emplace_back(
          new StreamPin(this, this, L"Audio", uint8_t(probe.audioId), probe.audioType));
    return S_OK;
  }

  void Disconnected() {
    for (auto& pin : outputs_) {
      IPin* peer = nullptr;
      // ConnectedTo returns the peer with a reference of its own, so the peer stays valid while
      // both ends are disconnected, and it is released here.
      if (pin->ConnectedTo(&peer) == S_OK) {
        peer->Disconnect();
        peer->Release();
        pin->Disconnect();
      }
    }
    // Enumerators handed out earlier may still name the pins: they live as
    // long as the filter.
    for (auto& pin : outputs_) retired_.push_back(std::move(pin));
    outputs_.clear();
    if (reader_) reader_->Release();
    reader_ = nullptr;
  }

  HRESULT OnPauseFromStop() override {
    EnterCriticalSection(&seekLock_);
    const HRESULT result = StartStreaming();
    LeaveCriticalSection(&seekLock_);
    return result;
  }

  void BeforeStop() override {
    EnterCriticalSection(&seekLock_);
    EndStreaming();
    LeaveCriticalSection(&seekLock_);
  }

  // The caller holds seekLock_. The stop flag is cleared before the reading thread exists, as that
  // thread tests it at once, and the queues are started first so that samples flow on as soon as
  // they are pushed.
  HRESULT StartStreaming() {
    if (!reader_) return S_OK;
    stopping_ = false;
    for (auto& pin : outputs_)
      if (pin->IsConnected()) pin->Queue().Start();
    thread_ = CreateThread(nullptr, 0, ReadThread, this, 0, nullptr);
    return thread_ ? S_OK : E_FAIL;
  }

  // The order matters. The flag stops the loops, the inactive pins free a blocked
  // GetDeliveryBuffer, and only then can the join return. The queues stop last, since a reader
  // still running could push a sample into a queue already emptied.
  void EndStreaming() {
    stopping_ = true;
    // Wakes a reading thread that waits for a free sample.
    for (auto& pin : outputs_) pin->Inactive();
    EndThread();
    for (auto& pin : outputs_) pin->Queue().Stop();
  }

  void EndThread() {
    if (!thread_) return;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }

  static DWORD WINAPI ReadThread(void* self) {
    static_cast<MpegSplitter*>(self)->Read();
    return 0;
  }

  StreamPin* PinOf(uint8_t streamId) {
    for (auto& pin : outputs_)
      if (pin->StreamId() == streamId && pin->IsConnected()) return pin.get();
    return nullptr;
  }

  // false when the pin's allocator was decommitted (the filter stops).
  bool Queue(StreamPin* pin, const mpeg::StreamPacket& packet) {
    IMediaSample* sample = nullptr;
    if (pin->GetDeliveryBuffer(&sample) != S_OK) return false;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG bytes = LONG(std::min<size_t>(packet.size, size_t(sample->GetSize())));
    CopyMemory(buffer, packet.data, size_t(bytes));
    sample->SetActualDataLength(bytes);
    if (packet.hasPts) {
      // Times count from the start of the segment that the last seek began.
      const REFERENCE_TIME at = filters::FromSystemClock(std::max<int64_t>(packet.pts - firstPts_, 0));
      // With a first stamp of 90000, a packet stamped 990000 lies at 10 s; after a seek to 8 s its
      // sample starts at 2 s. Packets from before the segment are set to 0. A packet without a
      // stamp leaves the sample without a time.
      REFERENCE_TIME start = std::max<REFERENCE_TIME>(at - segmentStart_, 0);
      sample->SetTime(&start, nullptr);
      sample->SetSyncPoint(TRUE);
      // This is the reading position, which runs ahead of what is being presented by the samples
      // still queued.
      current_ = at;
    }
    // The queue takes over the reference from GetDeliveryBuffer, so the sample is neither released
    // nor touched after this.
    pin->Queue().Push(sample);
    return true;
  }

  void Read() {
    const LONGLONG total = size_;
    // The segment is announced before the first sample, so that downstream knows which media time
    // the sample times count from.
    for (auto& pin : outputs_)
      if (pin->IsConnected()) pin->DeliverNewSegment(segmentStart_, duration_, 1.0);
    // Holds the bytes not yet parsed, including a unit that straddles two chunks.
    std::vector<uint8_t> pending;
    LONGLONG position = startByte_;
    bool ended = false;
    while (!stopping_ && !ended) {
      const LONG chunk = LONG(std::min<LONGLONG>(kReadChunk, total - position));
      if (chunk <= 0) break;
      const size_t kept = pending.size();
      pending.resize(kept + size_t(chunk));
      // A failed read ends the loop like the end of the file: the end of stream still goes out,
      // and the renderers can finish.
      if (FAILED(reader_->SyncRead(position, chunk, pending.data() + kept))) break;
      position += chunk;
      const bool last = position >= total;
      size_t at = 0;
      while (!stopping_) {
        size_t consumed = 0;
        mpeg::StreamPacket packet;
        const mpeg::SystemUnit unit =
            mpeg::ReadSystemUnit(pending.data() + at, pending.size() - at, consumed, packet);
        // In the middle of the file this just calls for the next chunk; the unfinished unit stays
        // in pending.
        if (unit == mpeg::SystemUnit::kNeedData) {
          if (last) ended = true;  // a cut unit at the end of the file
          break;
        }
        if (unit == mpeg::SystemUnit::kEnd) {
          ended = true;
          break;
        }
        at += consumed;
        if (unit != mpeg::SystemUnit::kPacket) continue;
        if (StreamPin* pin = PinOf(packet.streamId))
          if (!Queue(pin, packet)) stopping_ = true;
      }
      // If 60000 of 65536 bytes were consumed, the other 5536 move to the front and the next chunk
      // is appended to them. Queue has copied the payloads by now, so moving the bytes harms no
      // sample.
      pending.erase(pending.begin(), pending.begin() + ptrdiff_t(at));
    }
    // A stop or seek is no end of stream, so nothing is announced. Otherwise the mark goes through
    // each queue and reaches the renderer after the last sample.
    if (stopping_) return;
    for (auto& pin : outputs_)
      if (pin->IsConnected()) pin->Queue().PushEndOfStream();
  }

  InputPin input_;
  std::vector<std::unique_ptr<StreamPin>> outputs_;
  std::vector<std::unique_ptr<StreamPin>> retired_;
  IAsyncReader* reader_ = nullptr;
  int64_t firstPts_ = 0;
  LONGLONG size_ = 0;
  REFERENCE_TIME duration_ = 0;
  LONGLONG startByte_ = 0;            // where the reading thread starts
  REFERENCE_TIME segmentStart_ = 0;   // the media time of that byte
  volatile REFERENCE_TIME current_ = 0;  // of the last packet queued
  CRITICAL_SECTION seekLock_;         // seeks against starts and stops
  HANDLE thread_ = nullptr;
  volatile bool stopping_ = false;
};

}  // namespace

IBaseFilter* NewMpegSplitter() { return new (std::nothrow) MpegSplitter; }
