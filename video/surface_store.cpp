/*
 * Creates reference-counted surfaces whose pixels live in anonymous file mappings, keeps them in a
 * list, and lends out their pixels. Lock waits until the rules in LockMayEnter let the thread in,
 * maps a view and returns the LockInfo inside a heap record; Unlock finds that record again,
 * unmaps the view and wakes waiters once the count reaches zero. The surface mutex guards the lock
 * fields during these steps, while the layer-list lock guards the list. Destroying a surface drops
 * its creation reference, and the object goes away with the last one.
 */
#include "video/surface_store.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "video/surface_layout.h"
#include "video/surface_lock_rules.h"
#include "video/text_state.h"

namespace {

// Stored into a text surface right before the device's own Lock of it.
constexpr uint32_t kTextToken = 0x7E47A5C3;

// The module's surface: the shared 164-byte layout, then what only this
// module reads.
struct SurfaceBlock {
  // Must stay the first member: BlockOf casts a SurfaceObject pointer straight to its block.
  SurfaceObject object;
  HANDLE freeEvent;  // manual reset; set while no lock is outstanding
};

// One outstanding lock. The caller sees the address of info alone, and Unlock steps back from it
// to the record.
struct LockRecord {
  SurfaceObject* surface;
  void* view;
  LockInfo info;
};

SurfaceBlock* BlockOf(SurfaceObject* object) { return reinterpret_cast<SurfaceBlock*>(object); }

// The object's slots; it has no data of its own, so building it over the
// object's first word only sets the interface pointer.
class SurfaceSlotsImpl final : public _IBaseSurface {
 public:
  int AddRef() override { return InterlockedIncrement(Count()); }
  int Release() override {
    const LONG left = InterlockedDecrement(Count());
    if (left == 1) {
      // No layer shows it any more: nothing is due for upload.
      Object()->dirty = SurfaceRect{};
      if (Object()->cleanEvent) SetEvent(Object()->cleanEvent);
    } else if (left == 0) {
      Destroy();
    }
    // The count was copied to a local because Destroy may already have freed the object.
    return left;
  }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override {
    SurfaceObject* object = Object();
    // Each handle is tested because a surface without a pixel store has none, and a failed
    // creation may leave some null.
    if (object->mapping) CloseHandle(object->mapping);
    if (object->cleanEvent) CloseHandle(object->cleanEvent);
    if (object->mutex) CloseHandle(object->mutex);
    if (BlockOf(object)->freeEvent) CloseHandle(BlockOf(object)->freeEvent);
    FreeTextState(object->textState);
    if (object->animation) object->animation->Release();
    // A font's first slots are those of _IUnknown.
    if (object->font) reinterpret_cast<_IUnknown*>(object->font)->Release();
    // The memory was allocated as a SurfaceBlock, so it is freed as one and not through this.
    delete BlockOf(object);
    return 0;
  }

 private:
  SurfaceObject* Object() { return reinterpret_cast<SurfaceObject*>(this); }
  volatile LONG* Count() { return reinterpret_cast<volatile LONG*>(&Object()->references); }
};
// A data member added to the class would overwrite the SurfaceObject fields behind the first word.
static_assert(sizeof(SurfaceSlotsImpl) == sizeof(void*));

// Maps the store and fills it with opaque black.
bool FillOpaqueBlack(const SurfaceObject& object) {
  auto* pixels = static_cast<uint32_t*>(MapViewOfFile(object.mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!pixels) return false;
  for (int32_t i = 0, n = object.storeBytes / 4; i < n; ++i) pixels[i] = 0xFF000000u;
  UnmapViewOfFile(pixels);
  return true;
}

}  // namespace

int SurfaceStore::CreateSurface(_MEDIARESOURCE** out, int32_t width, int32_t height, uint32_t flags) {
  if (!out) return -1;
  auto* block = new (std::nothrow) SurfaceBlock{};
  if (!block) return -1;
  SurfaceObject& object = block->object;
  if (!LayOutSurface(object, width, height, flags)) {
    delete block;
    return -1;
  }
  new (&object) SurfaceSlotsImpl;
  object.resource.kind = kMediaPicture;
  object.resource.picture = &object;
  object.references = 1;
  if (object.flags == kSurfaceText) {
    object.textState = new (std::nothrow) SurfaceTextState{};
    if (!object.textState) {
      delete block;
      return -1;
    }
  }
  {
    // The list lock covers just the insertion; the new node becomes the head, so its previous link
    // is null.
    LayerListGuard guard(layers_.Platform());
    surfaces_ = new Node{&object.resource, surfaces_, nullptr};
    if (surfaces_->next) surfaces_->next->previous = surfaces_;
  }
  *out = &object.resource;
  if (!HasPixelStore(object)) return 0;

  // From here on a failure returns -1 with the surface already listed and *out set; it stays until
  // DestroySurface or DestroyAll drops it.
  object.mutex = CreateMutexA(nullptr, FALSE, nullptr);
  // Both events are manual reset and start signalled: the dirty rectangle is empty and no lock is
  // outstanding.
  object.cleanEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  block->freeEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  object.mapping =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, MappingBytes(object), nullptr);
  const bool made = object.mutex && object.cleanEvent && block->freeEvent && object.mapping;
  if (made && StartsOpaqueBlack(object)) return FillOpaqueBlack(object) ? 0 : -1;
  if (!made && object.mapping) {
    // Lock refuses a surface without a store.
    CloseHandle(object.mapping);
    object.mapping = nullptr;
  }
  return made ? 0 : -1;
}

// Compares addresses without reading through the pointer, so a surface that is already gone is
// simply not found. Callers hold the layer-list lock.
SurfaceStore::Node* SurfaceStore::FindNode(const _MEDIARESOURCE* surface) const {
  for (Node* node = surfaces_; node; node = node->next)
    if (node->surface == surface) return node;
  return nullptr;
}

void SurfaceStore::Unlink(Node* node) {
  if (node->previous) node->previous->next = node->next;
  else surfaces_ = node->next;
  if (node->next) node->next->previous = node->previous;
  delete node;
}

// Returns 0 for a surface that is not listed, and for null while the list is empty. The layers
// showing the surface are deleted before the creation reference is dropped.
int SurfaceStore::DestroySurface(_MEDIARESOURCE* surface) {
  LayerListGuard guard(layers_.Platform());
  if (!surfaces_) return 0;
  if (!surface) return -1;
  Node* node = FindNode(surface);
  if (!node) return 0;
  layers_.DeleteShowing(surface);
  Unlink(node);
  SurfaceSlots(surface->picture)->Release();
  return 0;
}

void SurfaceStore::DestroyAll() {
  LayerListGuard guard(layers_.Platform());
  while (surfaces_) {
    // Read before Unlink, which frees the node that holds the pointer.
    _MEDIARESOURCE* surface = surfaces_->surface;
    layers_.DeleteShowing(surface);
    Unlink(surfaces_);
    SurfaceSlots(surface->picture)->Release();
  }
}

void SurfaceStore::ArmTextToken(SurfaceObject& surface) { surface.textToken = kTextToken; }

int SurfaceStore::Lock(_MEDIARESOURCE* surface, LockInfo** out, const SurfaceRect* rect, int mode) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  // The unsigned comparison also refuses negative modes, which turn into large values.
  if (!object || !out || unsigned(mode) > unsigned(kLockExclusive) || !HasPixelStore(*object) ||
      !object->mapping)
    return -1;
  if (object->flags == kSurfaceText) {
    // One arming admits one Lock. The token is spent before the rectangle is tested, so a lock
    // refused further down needs a new arming.
    if (object->textToken != kTextToken) return -1;
    object->textToken = 0;
  }
  SurfaceRect area;
  if (!LockRectangle(*object, rect, &area)) return -1;
  // Allocated before the wait, so that running out of memory leaves the lock count untouched.
  auto* record = new (std::nothrow) LockRecord{};
  if (!record) return -1;

  const DWORD self = GetCurrentThreadId();
  HANDLE freeEvent = BlockOf(object)->freeEvent;
  // Leaves the loop owning the mutex. It is released before the wait, since Unlock needs it to
  // lower the count. The event wakes every waiter, and another thread may enter first, so each one
  // tests the rules again.
  for (;;) {
    WaitForSingleObject(object->mutex, INFINITE);
    if (LockMayEnter(*object, self, mode)) break;
    ReleaseMutex(object->mutex);
    WaitForSingleObject(freeEvent, INFINITE);
  }
  // Done under the mutex, which keeps the event signalled exactly while the count is zero;
  // otherwise waiters would spin through the loop above.
  if (object->lockCount == 0) ResetEvent(freeEvent);
  LockEnter(*object, self, mode);
  // The access follows this call's own mode, so a read lock nested in an exclusive one still gets
  // a read-only view.
  record->view = MapViewOfFile(object->mapping, mode == kLockRead ? FILE_MAP_READ : FILE_MAP_WRITE, 0, 0, 0);
  if (!record->view) {
    // Undoes LockEnter. An outer lock of the same thread keeps the count above zero, and the event
    // then stays reset.
    if (LockLeave(*object)) SetEvent(freeEvent);
    ReleaseMutex(object->mutex);
    delete record;
    return -1;
  }
  if (mode != kLockRead) {
    AddDirty(object->dirty, area);
    ResetEvent(object->cleanEvent);
  }
  ReleaseMutex(object->mutex);

  record->surface = object;
  // Points at the rectangle's first pixel, while width, height and pitch describe the whole
  // surface. On a 32-bit surface with pitch 64, left 3 and top 2 give offset 2 x 64 + 3 x 4 = 140.
  record->info.pixels = static_cast<uint8_t*>(record->view) + LockOffset(*object, area);
  record->info.width = object->width;
  record->info.height = object->height;
  record->info.flags = object->flags;
  record->info.pitch = object->pitch;
  *out = &record->info;
  return 0;
}

int SurfaceStore::Unlock(LockInfo* info) {
  if (!info) return -1;
  // Works only for a pointer that Lock returned and that has not been unlocked yet, as the record
  // is deleted below.
  auto* record = reinterpret_cast<LockRecord*>(reinterpret_cast<uint8_t*>(info) - offsetof(LockRecord, info));
  SurfaceObject* object = record->surface;
  UnmapViewOfFile(record->view);
  WaitForSingleObject(object->mutex, INFINITE);
  if (LockLeave(*object)) SetEvent(BlockOf(object)->freeEvent);
  ReleaseMutex(object->mutex);
  delete record;
  return 0;
}

int SurfaceStore::GetSurfaceInfo(_MEDIARESOURCE* surface, uint32_t out[3]) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  if (!object || !out) return -1;
  out[0] = uint32_t(object->width);
  out[1] = uint32_t(object->height);
  out[2] = object->flags;
  return 0;
}

int SurfaceStore::SetFont(_MEDIARESOURCE* surface, _IBaseFont* font) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  if (!object) return -1;
  // The new font is referenced before the old one is released, so setting the same font again
  // cannot drop its last reference. Null detaches the font.
  if (font) reinterpret_cast<_IUnknown*>(font)->AddRef();
  if (object->font) reinterpret_cast<_IUnknown*>(object->font)->Release();
  object->font = font;
  return 0;
}

_IMcaCodec* SurfaceStore::AnimationOf(_MEDIARESOURCE* surface) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  // The pointer comes without a reference of its own and lasts as long as the surface keeps the
  // animation.
  return object ? object->animation : nullptr;
}

int SurfaceStore::ReleaseAnimation(_MEDIARESOURCE* surface) {
  LayerListGuard guard(layers_.Platform());
  if (!surface || !FindNode(surface)) return 0;
  SurfaceObject* object = SurfaceObjectOf(surface);
  if (object && object->animation) {
    _IMcaCodec* animation = object->animation;
    // The field is cleared before the reference is dropped, so the surface does not point at an
    // object that Release may have freed.
    object->animation = nullptr;
    animation->Release();
  }
  return 0;
}
