/*
 * Binds numbered layers to sound resources and turns requests on a layer into calls on its
 * resource's control. CreateBuffer makes a resource with its control, CreateLayer binds it, and
 * the playback calls find the layer by id and pass on a decoded command or a clamped value. A
 * layer borrows its resource unless it had to open a copy. Deletion therefore runs both ways:
 * deleting a resource first unlinks its layer, and removing a layer deletes only a resource it
 * owns.
 */
#include "devices/audio/audio_device.h"

#include <cstring>
#include <new>

#include "devices/audio/audio_rules.h"

// Layers go first, so that each is stopped and takes its own copy with it. Both loops start again
// from the head because one removal can change both lists. Off the main thread nothing is freed.
int AudioDevice::Shutdown() {
  if (!host_.OnMainThread()) return -1;
  while (!layers_.empty()) RemoveLayer(layers_.begin(), true);
  while (!buffers_.empty()) DeleteBuffer(&buffers_.front()->resource);
  return 0;
}

int AudioDevice::Open(uint32_t) {
  // Without a driver there is nothing to activate, and Open still succeeds.
  if (_IDirectSound* sound = host_.Sound()) sound->Activate(0);
  return 0;
}

AudioDevice::Layers::iterator AudioDevice::FindLayer(int id) {
  for (auto layer = layers_.begin(); layer != layers_.end(); ++layer)
    if (layer->id == id) return layer;
  return layers_.end();
}

AudioDevice::Layers::iterator AudioDevice::FindLayerByName(const char* name) {
  for (auto layer = layers_.begin(); layer != layers_.end(); ++layer)
    if (layer->name && std::strcmp(layer->name, name) == 0) return layer;
  return layers_.end();
}

AudioDevice::Layers::iterator AudioDevice::FindLayerByResource(const _MEDIARESOURCE* resource) {
  for (auto layer = layers_.begin(); layer != layers_.end(); ++layer)
    if (layer->resource == resource) return layer;
  return layers_.end();
}

_IAudioControl* AudioDevice::ControlOf(int id) {
  const auto layer = FindLayer(id);
  return layer == layers_.end() || !layer->resource ? nullptr : layer->resource->control;
}

// The layer is copied out because erase destroys the node. It is unlinked before its resource is
// deleted, so DeleteBuffer finds no layer for that resource and does not come back here.
void AudioDevice::RemoveLayer(Layers::iterator layer, bool withOwnResource) {
  const Layer removed = *layer;
  layers_.erase(layer);
  if (removed.resource && removed.resource->control) removed.resource->control->Stop();
  delete[] removed.name;
  if (removed.ownsResource && withOwnResource) DeleteBuffer(removed.resource);
}

// An id that no layer has counts as deleted already and answers 0.
int AudioDevice::DeleteLayer(uint32_t id) {
  const auto layer = FindLayer(int32_t(id));
  if (layer != layers_.end()) RemoveLayer(layer, true);
  return 0;
}

int AudioDevice::SwapLayers(uint32_t a, uint32_t b) {
  if (a == 0 || b == 0) return -1;
  // Both lookups come before either id changes; otherwise the second could find the layer just
  // renumbered. If only one layer exists it simply takes the other id: swapping 3 and 9 with no
  // layer 9 turns layer 3 into 9.
  const auto first = FindLayer(int32_t(a));
  const auto second = FindLayer(int32_t(b));
  // Both go back at the head of the list with each other's id.
  if (first != layers_.end()) {
    first->id = int32_t(b);
    layers_.splice(layers_.begin(), layers_, first);
  }
  if (second != layers_.end()) {
    second->id = int32_t(a);
    layers_.splice(layers_.begin(), layers_, second);
  }
  return 0;
}

// Suspend marks only the layers whose Pause answers 0, and resume plays only those, so a layer
// that refused the pause is not started by the resume. Other modes change nothing.
int AudioDevice::Update(int32_t mode) {
  if (mode == kAudioSuspend) {
    for (Layer& layer : layers_)
      layer.suspended = layer.resource && layer.resource->control && layer.resource->control->Pause() == 0;
  } else if (mode == kAudioResume) {
    for (Layer& layer : layers_) {
      if (layer.suspended) layer.resource->control->Play(0);
      layer.suspended = false;
    }
  }
  return 0;
}

_MEDIARESOURCE* AudioDevice::OpenCopy(_MEDIARESOURCE* bound) {
  const char* name = nullptr;
  // The copy is opened by name, so a resource whose control has no named source cannot serve a
  // second layer.
  if (!bound->control || bound->control->GetSourceName(&name) != 0 || !name) return nullptr;
  _MEDIARESOURCE* copy = nullptr;
  if (host_.CreateBuffer(&copy) != 0 || !copy) return nullptr;
  // A codec that cannot open the file attaches no stream, and answers 0.
  const char* opened = nullptr;
  if (host_.OpenMedia(copy, name) != 0 || copy->control->GetSourceName(&opened) != 0) {
    DeleteBuffer(copy);
    return nullptr;
  }
  return copy;
}

// Ids and names are kept unique here, which lets the lookups stop at the first match. Id 0 is
// refused, as it is in SwapLayers.
int AudioDevice::CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) {
  if (id == 0 || !resource || !(resource->kind & (kMediaSound | kMediaMovie))) return -1;
  if (name && !LayerNameFits(name)) return -1;
  if (FindLayer(id) != layers_.end() || (name && FindLayerByName(name) != layers_.end())) return -1;

  // Two layers never share one control: a second layer gets its own
  // resource opened from the same file.
  bool owns = false;
  // If layer 1 holds a resource and layer 2 asks for the same one, layer 2 gets a copy. A lookup
  // by the caller's resource therefore still finds layer 1, and layer 2 is reached by its id or
  // name.
  if (FindLayerByResource(resource) != layers_.end()) {
    resource = OpenCopy(resource);
    if (!resource) return -1;
    owns = true;
  }
  char* copy = nullptr;
  if (name) {
    copy = new (std::nothrow) char[std::strlen(name) + 1];
    if (!copy) {
      // No layer owns the copy yet, so it must be deleted here or it would stay until Shutdown.
      if (owns) DeleteBuffer(resource);
      return -1;
    }
    std::strcpy(copy, name);
  }
  layers_.push_front(Layer{id, false, copy, 0, resource, owns});
  return 0;
}

// The record and the format start as zeros, so a layer without a control reports a zero rate,
// position and length.
void AudioDevice::FillStatus(const Layer& layer, AudioStatus* out) {
  std::memset(out, 0, sizeof *out);
  AudioFormat format{};
  if (layer.resource && layer.resource->control) {
    _IAudioControl* control = layer.resource->control;
    control->GetAudioFormat(&format);
    control->GetPosition(&out->positionMs);
    out->state = control->GetState();
  }
  out->layerId = layer.id;
  out->lastCommand = layer.lastCommand;
  out->sampleRate = format.sampleRate;
  out->channels = format.channels;
  out->bitsPerSample = format.bitsPerSample;
  out->lengthMs = StreamLengthMs(format);
  out->resource = layer.resource;
  // CreateLayer has already refused names that LayerNameFits rejects, so the length is not tested
  // again.
  if (layer.name) std::strcpy(out->name, layer.name);
}

int AudioDevice::GetStatusByResource(_MEDIARESOURCE* resource, AudioStatus* out) {
  const auto layer = FindLayerByResource(resource);
  if (!out || !resource || layer == layers_.end()) return -1;
  FillStatus(*layer, out);
  return 0;
}

int AudioDevice::GetStatusByName(const char* name, AudioStatus* out) {
  if (!out || !name) return -1;
  const auto layer = FindLayerByName(name);
  if (layer == layers_.end()) return -1;
  FillStatus(*layer, out);
  return 0;
}

int AudioDevice::GetStatus(int32_t id, AudioStatus* out) {
  const auto layer = FindLayer(id);
  if (!out || layer == layers_.end()) return -1;
  FillStatus(*layer, out);
  return 0;
}

int AudioDevice::SetMasterVolume(int32_t volume) {
  _IDirectSound* sound = host_.Sound();
  return sound ? sound->SetMasterVolume(ClampVolume(volume)) : -1;
}

int AudioDevice::SetMasterPan(int32_t pan) {
  _IDirectSound* sound = host_.Sound();
  return sound ? sound->SetMasterPan(ClampPan(pan)) : -1;
}

int AudioDevice::Command(int32_t id, uint32_t command) {
  const auto layer = FindLayer(id);
  if (layer == layers_.end() || !layer->resource || !layer->resource->control) return -1;
  // The word is stored before it is decoded, so the status shows a refused command as well.
  layer->lastCommand = command;
  _IAudioControl* control = layer->resource->control;
  const DecodedCommand decoded = DecodeCommand(command);
  switch (decoded.action) {
    case CommandAction::Stop:
      return control->Stop();
    case CommandAction::Play:
      // The control gets the whole command word before playback starts, while Play gets only the
      // loop flag taken from it.
      control->SetUserValue(command);
      return control->Play(decoded.loop);
    case CommandAction::Pause:
      return control->Pause();
    case CommandAction::Refused:
      break;
  }
  return -1;
}

int AudioDevice::GetState(int32_t id, int32_t* out) {
  _IAudioControl* control = ControlOf(id);
  if (!control || !out) return -1;
  *out = control->GetState();
  return 0;
}

// A value out of range is moved to the nearest limit and not refused: 130 becomes 100. Only a
// missing layer or control answers -1.
int AudioDevice::SetVolume(int32_t id, int32_t volume) {
  _IAudioControl* control = ControlOf(id);
  return control ? control->SetVolume(ClampVolume(volume)) : -1;
}

int AudioDevice::SetPan(int32_t id, int32_t pan) {
  _IAudioControl* control = ControlOf(id);
  return control ? control->SetBalance(ClampPan(pan)) : -1;
}

int AudioDevice::SetSpeed(int32_t id, int32_t percent) {
  _IAudioControl* control = ControlOf(id);
  return control ? control->SetRate(ClampSpeed(percent)) : -1;
}

int AudioDevice::GetPosition(int32_t id, uint32_t* ms) {
  _IAudioControl* control = ControlOf(id);
  return control ? control->GetPosition(ms) : -1;
}

// The resource takes over the control's first reference, which DeleteBuffer gives back. If the
// resource cannot be allocated, the control is released here. The address handed out is the one
// DeleteBuffer later compares.
int AudioDevice::CreateBuffer(_MEDIARESOURCE** out) {
  if (!out) return -1;
  _IAudioControl* control = host_.CreateControl();
  auto* buffer = control ? new (std::nothrow) SoundResource{} : nullptr;
  if (!buffer) {
    if (control) control->Release();
    *out = nullptr;
    return -1;
  }
  buffer->resource.kind = kMediaSound;
  buffer->resource.control = control;
  buffers_.push_front(buffer);
  *out = &buffer->resource;
  return 0;
}

int AudioDevice::DeleteBuffer(_MEDIARESOURCE* resource) {
  if (!resource) return 0;
  const auto layer = FindLayerByResource(resource);
  // The layer stops the control while the resource still holds its reference. The flag is false
  // because the loop below deletes the resource itself.
  if (layer != layers_.end()) RemoveLayer(layer, false);
  for (auto buffer = buffers_.begin(); buffer != buffers_.end(); ++buffer) {
    // A resource that CreateBuffer did not make, as a movie's may be, matches nothing here: it
    // loses its layer but is not freed.
    if (&(*buffer)->resource != resource) continue;
    SoundResource* found = *buffer;
    buffers_.erase(buffer);
    if (found->resource.control) found->resource.control->Release();
    delete found;
    break;
  }
  return 0;
}
