#pragma once
// The surfaces of the video device: the surface objects with their pixel
// stores in anonymous file mappings, the surface list, Lock and Unlock with
// the shared and exclusive lock rules, and the forwarding to an attached
// animation object.

#include "plugin/video.h"
#include "video/video_layers.h"

class SurfaceStore {
 public:
  explicit SurfaceStore(VideoLayers& layers) : layers_(layers) {}
  SurfaceStore(const SurfaceStore&) = delete;
  SurfaceStore& operator=(const SurfaceStore&) = delete;

  // _ISurface slots 1-6.
  int CreateSurface(_MEDIARESOURCE** out, int32_t width, int32_t height, uint32_t flags);
  int DestroySurface(_MEDIARESOURCE* surface);
  int Lock(_MEDIARESOURCE* surface, LockInfo** out, const SurfaceRect* rect, int mode);
  int Unlock(LockInfo* info);
  int GetSurfaceInfo(_MEDIARESOURCE* surface, uint32_t out[3]);
  int SetFont(_MEDIARESOURCE* surface, _IBaseFont* font);

  // _ISurfaceAnimation: the attached animation object, or null.
  static _IMcaCodec* AnimationOf(_MEDIARESOURCE* surface);
  int ReleaseAnimation(_MEDIARESOURCE* surface);

  // Lets the video device's own code (text drawing, texture upload) take the
  // next Lock of a text surface.
  static void ArmTextToken(SurfaceObject& surface);

  // Control(-2): drops the creation reference of every surface.
  void DestroyAll();

 private:
  struct Node {
    _MEDIARESOURCE* surface;
    Node* next;
    Node* previous;
  };
  Node* FindNode(const _MEDIARESOURCE* surface) const;
  void Unlink(Node* node);

  VideoLayers& layers_;
  Node* surfaces_ = nullptr;  // newest first, under the layer-list lock
};
