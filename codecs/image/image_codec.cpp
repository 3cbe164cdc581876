/*
 * Answers size queries and open requests for three picture formats, chosen by the extension of the
 * name. A query only asks the format's size reader. Opening .mcg or .acd draws into the locked
 * surface within the call, while .mca attaches an animation object to the surface, which draws
 * frames later and shares the loaded file through the cache.
 */
#include "codecs/image/image_codec.h"

#include "codecs/image/decode_job.h"
#include "codecs/image/mca_animation.h"
#include "codecs/name_extension.h"

namespace picture {

// Writes to info only once the size has been read, so a failed query leaves the caller's record as
// it was.
int ImageCodec::GetInfo(int kind, const char* name, void* info) {
  if (kind != kCodecMedia || !name || !info) return -1;
  const bool mcg = HasExtension(name, ".mcg"), mca = HasExtension(name, ".mca"), acd = HasExtension(name, ".acd");
  if (!mcg && !mca && !acd) return -1;
  MappedFile file(services_.files, name);
  if (!file.Open()) return -1;
  auto* out = static_cast<MediaInfo*>(info);
  // An .acd keeps the depth of 1, since its reader yields only width and height.
  int32_t width = 0, height = 0, depth = 1;
  if (mcg) {
    McgSize size;
    if (!ReadMcgSize(file.Data(), file.Size(), &size)) return -1;
    width = size.width;
    height = size.height;
    depth = size.bitsPerPixel;
  } else if (mca) {
    if (!ReadMcaSize(file.Data(), file.Size(), &width, &height, &depth)) return -1;
  } else if (!ReadAcdSize(file.Data(), file.Size(), &width, &height)) {
    return -1;
  }
  out->kind = kMediaPicture;
  out->width = uint32_t(width);
  out->height = uint32_t(height);
  out->bitDepth = uint32_t(depth);
  return 0;
}

int ImageCodec::Open(int kind, void* target, const char* name, void* params) {
  if (kind != kCodecMedia || !name) return -1;
  auto* surface = static_cast<_MEDIARESOURCE*>(target);
  if (!surface || !(surface->kind & kMediaPicture) || !surface->picture || !params) return -1;
  const auto& request = *static_cast<const DecodeParams*>(params);
  if (HasExtension(name, ".mcg")) return OpenMcg(surface, name, request);
  if (HasExtension(name, ".acd")) return OpenAcd(surface, name, request);
  if (HasExtension(name, ".mca")) return OpenMca(surface, name, request);
  return -1;
}

int ImageCodec::OpenMcg(_MEDIARESOURCE* surface, const char* name, const DecodeParams& params) {
  SurfaceLock lock(services_.surfaces, surface);
  if (!lock.Locked()) return -1;
  MappedFile file(services_.files, name);
  if (!file.Open()) return -1;
  McgSize size;
  if (!ReadMcgSize(file.Data(), file.Size(), &size)) return -1;
  // A companion that is missing, damaged or of another size leaves the picture opaque.
  AcdPicture alpha;
  bool haveAlpha = false;
  // Asked before the companion is opened, so types written without alpha cost no second file
  // access.
  if (TypeTakesAlpha(size.type)) {
    MappedFile companion(services_.files, CompanionName(name).c_str());
    haveAlpha = companion.Open() && DecodeAcd(companion.Data(), companion.Size(), &alpha);
  }
  return DrawMcg(file.Data(), file.Size(), haveAlpha ? &alpha : nullptr, params, lock.View());
}

int ImageCodec::OpenAcd(_MEDIARESOURCE* surface, const char* name, const DecodeParams& params) {
  SurfaceLock lock(services_.surfaces, surface);
  if (!lock.Locked()) return -1;
  MappedFile file(services_.files, name);
  if (!file.Open()) return -1;
  return DrawAcd(file.Data(), file.Size(), params, lock.View());
}

int ImageCodec::OpenMca(_MEDIARESOURCE* surface, const char* name, const DecodeParams& params) {
  auto* object = static_cast<SurfaceObject*>(surface->picture);
  if (object->flags == 0) return -1;
  // The loader runs only when the name is not cached; on a hit params.key plays no part. An
  // unreadable file gives empty bytes, which the image refuses, so Acquire answers null.
  McaCache::Entry* entry = cache_.Acquire(name, uint8_t(params.key), [&] {
    MappedFile file(services_.files, name);
    return file.Open() ? std::vector<uint8_t>(file.Data(), file.Data() + file.Size()) : std::vector<uint8_t>();
  });
  if (!entry) return -1;
  // The old animation goes only after Acquire has succeeded, so a failed open keeps it. The new
  // object takes over the reference that Acquire added.
  if (_IMcaCodec* old = object->animation) old->Release();
  object->animation = new McaAnimation(services_, cache_, entry, surface);
  return 0;
}

}  // namespace picture
