/*
 * Layers are redrawn into the driver's capture target and end up in the pixels of a 32-bit
 * surface. Selecting only marks records; Capture later brings the marked ones up to date, or turns
 * to the render thread's last snapshot instead, and then draws. It holds the layer-list lock
 * throughout and keeps the present event reset from BeginCapture to EndCapture, so the two threads
 * do not draw with the same views at once.
 */
#include "video/screen_capture.h"

#include <windows.h>

#include "plugin/module_entry.h"
#include "video/capture_selection.h"
#include "video/layer_derivation.h"
#include "video/layer_list.h"

namespace {

// The back buffer has the host window's client size.
bool TargetCoversBackBuffer(const SurfaceObject& target) {
  void* window = nullptr;
  RECT client{};
  if (Host().services->Window()->GetHandle(&window) != 0 || !window ||
      !GetClientRect(static_cast<HWND>(window), &client))
    return false;
  // GetClientRect puts left and top at 0, so right and bottom are the size: a 640 x 480 client
  // area accepts a target of 640 x 480 or more and refuses one 639 wide.
  return target.header.bitsPerPixel == 32 && target.width >= client.right && target.height >= client.bottom;
}

void Draw(_IDirectGraphics& graphics, _ID3DTexture& textures, const LayerRecord& record,
          const ScreenSettings& settings, bool brightness) {
  graphics.SetDiffuseColor(record.effectiveColour);
  graphics.SetAddColor(record.effectiveTone);
  graphics.SetBrightness(brightness ? BrightnessFor(settings, record.number) : kBrightnessUnchanged,
                         settings.brightnessColour);
  graphics.SetBlendMode(record.blendInUse);
  graphics.SetLinearFilter((record.filter & kLayerFilterSmoothingOff) ? 0 : int(record.filter));
  graphics.SetWorldMatrix(record.world);
  textures.Draw(record.holder->texture, record.holder->view);
}

}  // namespace

// A null name answers -1 like an unknown one. The leading :: below picks the free function; the
// plain name would find the member instead.
int ScreenCapture::SelectForCaptureByName(const char* name, uint32_t flags) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = name ? layers_.List().FindByName(name) : nullptr;
  if (!record) return -1;
  ::SelectForCapture(layers_.List(), record, flags);
  return 0;
}

int ScreenCapture::SelectForCapture(uint32_t number, uint32_t flags) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  ::SelectForCapture(layers_.List(), record, flags);
  return 0;
}

void ScreenCapture::BringSelectedUpToDate() {
  for (LayerRecord* record = layers_.List().Head(); record; record = record->next) {
    if (!record->selectedForCapture) continue;
    if (record->dirty) record->dirty |= kLayerDirtyVisibility;
    DeriveLayer(record, layers_.Platform(), false);
    // A layer whose texture cannot be supplied loses its mark, so DrawRecords passes over it when
    // flags is 0.
    if (render_.UpdateTexture(record, false) != 0) record->selectedForCapture = 0;
  }
}

void ScreenCapture::DrawRecords(_IDirectGraphics& graphics, _ID3DTexture& textures,
                                const SurfaceObject* target, uint32_t flags, bool lastFrame) {
  const bool brightness = lastFrame || (flags & kCaptureBrightness);
  if (lastFrame) {
    // A layer may be showing the target itself; it is left out, because that surface is locked to
    // receive the result.
    for (const LayerRecord& copy : render_.LastFrame())
      if (SurfaceObjectOf(copy.shown) != target) Draw(graphics, textures, copy, render_.LastSettings(), true);
    return;
  }
  for (LayerRecord* record = layers_.List().Head(); record; record = record->next) {
    if (flags == 0) {
      if (!record->selectedForCapture) continue;
      record->selectedForCapture = 0;
    }
    if (SurfaceObjectOf(record->shown) == target || !record->holder || !record->holder->texture) continue;
    Draw(graphics, textures, *record, layers_.Settings(), brightness);
  }
}

int ScreenCapture::Capture(_MEDIARESOURCE* target, uint32_t flags) {
  SurfaceObject* object = SurfaceObjectOf(target);
  if (!object || !object->mapping) return -1;
  LayerListGuard guard(layers_.Platform());
  _IDirectGraphics* graphics = layers_.Platform().Graphics();
  _ID3DTexture* textures = layers_.Platform().TextureManager();
  // A target the driver cannot fill would fail every retry.
  if (!graphics || !textures || !TargetCoversBackBuffer(*object)) return -1;
  // Views are destroyed and remade below: the render thread must not be
  // drawing the previous snapshot with them.
  render_.BeginCapture();

  const bool lastFrame = (flags & kCaptureLastFrame) != 0;
  if (lastFrame) {
    // Drawing the last frame does not look at the marks, so they are dropped here and do not carry
    // over to a later capture.
    for (LayerRecord* record = layers_.List().Head(); record; record = record->next) record->selectedForCapture = 0;
  } else {
    BringSelectedUpToDate();
  }
  // Locked before the driver's capture begins, so that a refused lock
  // cannot leave a capture open.
  LockInfo* lock = nullptr;
  int result = -1;
  if (surfaces_.Lock(target, &lock, nullptr, kLockExclusive) == 0) {
    CaptureTarget capture{lock->pixels, object->width, object->height, lock->pitch, 32};
    for (;;) {
      graphics->BeginCapture();
      graphics->SetDefaultStates(1);
      DrawRecords(*graphics, *textures, object, flags, lastFrame);
      if (graphics->EndCapture(&capture) == 0) {
        result = 0;
        break;
      }
      // A CancelCapture result of 0 leads to another attempt; any other ends the loop with -2.
      if (graphics->CancelCapture() != 0) {
        result = -2;
        break;
      }
    }
    surfaces_.Unlock(lock);
  }
  // Reached whether or not the surface lock was granted; a return between BeginCapture and here
  // would leave WaitPresent blocked.
  render_.EndCapture();
  return result;
}
