/*
 * Drawing is split into a short step under the layer-list lock and a long one outside it. A
 * request wakes Run, which copies the visible records into snapshot_, signals snapshotDone_ and
 * then draws from the copies alone, so the game thread can change layers meanwhile. The copies
 * hold references on their textures and pictures until the next snapshot or Stop frees them.
 * present_ is reset when a snapshot begins and set once its frame has ended, which is what
 * WaitPresent and captures wait for.
 */
#include "video/render_thread.h"

#include <windows.h>

#include "plugin/extend.h"
#include "plugin/host_services.h"
#include "plugin/media_player.h"
#include "plugin/module_entry.h"
#include "video/layer_derivation.h"
#include "video/text_renderer.h"
#include "video/layer_list.h"
#include "video/pacing/frame_pacing.h"

namespace {

bool Clean(const SurfaceObject& surface) {
  return surface.cleanEvent && WaitForSingleObject(surface.cleanEvent, 0) == WAIT_OBJECT_0;
}

bool SomeAncestorHiddenUnchanged(const LayerRecord* record) {
  for (const LayerRecord* a = record->parent; a; a = a->parent)
    if (a->hidden && !(a->dirty & kLayerDirtyVisibility)) return true;
  return false;
}

}  // namespace

// present_ starts set, so the first WaitPresent returns at once. It is manual reset and lets any
// number of waits pass, whereas the other three events release one wait per signal.
RenderThread::RenderThread(VideoLayers& layers, SurfaceStore& surfaces, FramePump& pump)
    : layers_(layers),
      surfaces_(surfaces),
      pump_(pump),
      present_(CreateEventA(nullptr, TRUE, TRUE, nullptr)),
      quit_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      request_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      snapshotDone_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

RenderThread::~RenderThread() {
  if (thread_) Stop();
  for (void* handle : {present_, quit_, request_, snapshotDone_})
    if (handle) CloseHandle(handle);
}

void RenderThread::Start() {
  if (thread_ || !present_ || !quit_ || !request_ || !snapshotDone_) return;
  // Stop leaves snapshotDone_ set when nobody was waiting; without these resets the first
  // WaitSnapshot of a new run could return before a snapshot exists.
  ResetEvent(quit_);
  ResetEvent(request_);
  ResetEvent(snapshotDone_);
  // Started suspended so that the handle is kept before the thread asks
  // for its processor with it.
  thread_ = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, nullptr);
  if (!thread_) return;
  running_ = true;
  ResumeThread(thread_);
}

void RenderThread::Stop() {
  if (thread_) {
    // Cleared first, so that later calls of RequestFrame and WaitSnapshot do nothing. The caller
    // must not hold the layer-list lock: the thread may need it to finish TakeSnapshot before it
    // looks at quit_ again, and the wait below has no timeout.
    running_ = false;
    SetEvent(quit_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    // A request the thread left for the quit gets no snapshot: the game
    // thread waiting for one goes on, and later waits return at once.
    SetEvent(snapshotDone_);
  }
  LayerListGuard guard(layers_.Platform());
  FreeSnapshot();
}

void RenderThread::WaitPresent() { WaitForSingleObject(present_, INFINITE); }

void RenderThread::RequestFrame() {
  if (running_) SetEvent(request_);
}

// The caller holds the layer-list lock until EndCapture: TakeSnapshot needs that lock, so no new
// frame can begin in between.
void RenderThread::BeginCapture() {
  WaitPresent();
  ResetEvent(present_);
}

void RenderThread::EndCapture() { SetEvent(present_); }

void RenderThread::WaitSnapshot() {
  // Without a render thread no snapshot will come.
  if (running_) WaitForSingleObject(snapshotDone_, INFINITE);
}

unsigned long __stdcall RenderThread::ThreadMain(void* self) {
  static_cast<RenderThread*>(self)->Run();
  return 0;
}

// Gives back the two references UpdateTexture took for each copy, one on the holder and one on the
// picture or player. It must not run while DrawSnapshot is reading the copies.
void RenderThread::FreeSnapshot() {
  for (LayerRecord& copy : snapshot_) {
    copy.holder->Release();
    SurfaceSlots(copy.shown->picture)->Release();
  }
  snapshot_.clear();
}

int RenderThread::UpdateTexture(LayerRecord* record, bool forFrame) {
  // Runs before holder and shown are read, so a change the extension makes to them takes effect in
  // this frame.
  if (forFrame && record->extendCall) record->extendCall->OnFrame(record);
  _IVideoRes* holder = record->holder;
  if (_IMediaPlayer* player = MediaPlayerOf(record->shown)) {
    // The player's frame texture, with a reference on the player that the
    // snapshot copy keeps; none before the first frame.
    TextureRecord* texture = nullptr;
    if (!holder || player->AcquireTexture(&texture) != 0) return -1;
    holder->texture = texture;
    if (forFrame) {
      holder->AddRef();
    } else {
      player->Release();
    }
    player->UploadFrame();
    return 0;
  }
  SurfaceObject* surface = SurfaceObjectOf(record->shown);
  if (!holder || !holder->texture || !surface) return -1;
  if (forFrame) {
    holder->AddRef();
    SurfaceSlots(surface)->AddRef();
    // The animation and typewriter advance before the clean test, so that pixels they change can
    // be uploaded for this same frame.
    if (surface->animation) surface->animation->Tick();
    TickTypewriter(record->shown);
  }
  if (Clean(*surface)) return 0;
  _ID3DTexture* textures = layers_.Platform().TextureManager();
  if (!textures) return -1;
  if (surface->flags == kSurfaceText) SurfaceStore::ArmTextToken(*surface);
  LockInfo* lock = nullptr;
  // A failed lock still answers 0: the layer is drawn with the texture as it was, and the dirty
  // rectangle is kept for the next attempt.
  if (surfaces_.Lock(record->shown, &lock, nullptr, kLockRead) != 0) return 0;
  const tagRECT dirty{surface->dirty.left, surface->dirty.top, surface->dirty.right, surface->dirty.bottom};
  textures->Upload(holder->texture, reinterpret_cast<const tagBITMAPINFOHEADER*>(&surface->header),
                   lock->pixels, &dirty);
  surfaces_.Unlock(lock);
  surface->dirty = SurfaceRect{};
  SetEvent(surface->cleanEvent);
  return 0;
}

void RenderThread::TakeSnapshot() {
  LayerListGuard guard(layers_.Platform());
  ResetEvent(present_);
  FreeSnapshot();
  if (!layers_.List().Empty()) settings_ = layers_.Settings();
  for (LayerRecord* record = layers_.List().Head(); record; record = record->next) {
    // Cleared on hidden records too, so that SceneUnchanged can pass over a layer that has stayed
    // hidden since this snapshot.
    record->dirty &= ~kLayerDirtyVisibility;
    if (record->hidden != 0 || !record->shown) continue;
    DeriveLayer(record, layers_.Platform(), true);
    if (UpdateTexture(record, true) != 0) continue;
    // Copied after derivation and upload, so the copy carries the final colours, blend mode and
    // matrix that DrawSnapshot reads.
    snapshot_.push_back(*record);
    LayerRecord& copy = snapshot_.back();
    copy.previous = copy.next = nullptr;
  }
}

int RenderThread::DrawSnapshot(_IDirectGraphics& graphics, _ID3DTexture& textures) {
  graphics.SetClearOnBegin(settings_.clearFrame);
  graphics.BeginFrame();
  graphics.SetDefaultStates(1);
  for (const LayerRecord& copy : snapshot_) {
    graphics.SetDiffuseColor(copy.effectiveColour);
    graphics.SetAddColor(copy.effectiveTone);
    graphics.SetBrightness(BrightnessFor(settings_, copy.number), settings_.brightnessColour);
    graphics.SetBlendMode(copy.blendInUse);
    graphics.SetLinearFilter((copy.filter & kLayerFilterSmoothingOff) ? 0 : int(copy.filter));
    graphics.SetWorldMatrix(copy.world);
    if (textures.Draw(copy.holder->texture, copy.holder->view) != 0) break;
  }
  // Always ends the frame, so the device's frame lock is never left held.
  return graphics.EndFrame();
}

void RenderThread::Run() {
  ServiceTable* services = Host().services;
  if (Host().driver) Host().driver->SetThreadProcessor(thread_, kRoleRenderThread);
  // quit_ comes first because the lowest signalled index wins: when both events are set, the
  // thread ends instead of drawing another frame.
  const HANDLE waits[2] = {quit_, request_};
  while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    const DWORD started = GetTickCount();
    TakeSnapshot();
    SetEvent(snapshotDone_);
    if (services) services->Extend()->Control(nullptr, int(kExtendClassTransition));

    // Without a device the result stays -1 and nothing is drawn, yet present_ is still set below;
    // otherwise WaitPresent would block.
    int result = -1;
    _IDirectGraphics* graphics = layers_.Platform().Graphics();
    _ID3DTexture* textures = layers_.Platform().TextureManager();
    if (graphics && textures) result = DrawSnapshot(*graphics, *textures);
    pump_.SetRenderRate(RenderRateFromElapsed(GetTickCount() - started));
    // The frame pump pauses sound for a lost device on the game thread.
    if (result == -2) pump_.SetDeviceLost(true);
    // Set after the lost-device flag, so a game thread released here already finds the flag
    // raised.
    SetEvent(present_);
    if (result == -2) {
      graphics->PresentFrame();
      pump_.SetDeviceLost(false);
    }
  }
}

bool RenderThread::SceneUnchanged() {
  LayerListGuard guard(layers_.Platform());
  for (LayerRecord* record = layers_.List().Head(); record; record = record->next) {
    if (!record->holder || !record->holder->texture) continue;
    if (record->hidden && !(record->dirty & kLayerDirtyVisibility)) continue;
    if (SomeAncestorHiddenUnchanged(record)) continue;
    // A layer hidden since the last snapshot gets here with its visibility bit set and counts as a
    // change; one that was hidden earlier has been skipped above.
    if (record->dirty) return false;
    const SurfaceObject* surface = SurfaceObjectOf(record->shown);
    if (surface && surface->mapping && !Clean(*surface)) return false;
  }
  return true;
}
