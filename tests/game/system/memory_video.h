/*
 * One object plays ten framework services, so a test creates it first, fills its public maps and
 * switches, runs game code and then reads what was recorded. A surface handle is an address inside
 * an object owned by surfaces_; pixel calls look it up there and answer -1 when it is unknown.
 * Layer calls pass to VideoLayers, and the renderer setters edit the records that it keeps, so
 * later queries see both. Success is 0 and failure is -1, and operations that are not modelled
 * just give one of these.
 */
#pragma once
// The video, resource, search and file services of the framework's layer and
// surface classes, in memory: surfaces laid out as the video device lays them
// out with their pixels in vectors, the device's own layer operations over the
// native test platform, renderer setters that write the layer records, and
// pictures, files and searches from maps, copying blits, and attached extends
// and captures recorded. The services are bound into
// Framework() for the fixture's lifetime.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "game/system/framework_host.h"
#include "plugin/media.h"
#include "tests/video/fake_layer_platform.h"
#include "video/blit/blit_routines.h"
#include "video/surface_layout.h"
#include "video/video_layers.h"

namespace frameworktest {

// A picture the memory resource device decodes: pixels 0xAARRGGBB, row by row.
struct MemoryPicture {
  int32_t width = 0, height = 0;
  // Row by row without padding: OpenMedia reads entry sy * width + sx, so width * height entries
  // are needed.
  std::vector<uint32_t> pixels;
};

// Only one may live at a time: a second instance would take over the bindings in Framework(), and
// the end of either would clear them all.
class MemoryVideo final : public _ISurface,
                          public _ISurfaceRenderer,
                          public _IVideoLayer,
                          public _IVideoRenderer,
                          public _IVideoGroup,
                          public _IVideoCapture,
                          public _ISurfaceAnimation,
                          public _IResource,
                          public _ISearch,
                          public _IFile {
 public:
  MemoryVideo() {
    // Set here because nothing else does it: Open below only answers 0.
    layers_.SetDeviceReady(true);
    FrameworkHost& host = Framework();
    host.surface = this;
    host.surfaceRenderer = this;
    host.videoLayer = this;
    host.videoRenderer = this;
    host.videoGroup = this;
    host.videoCapture = this;
    host.surfaceAnimation = this;
    host.resource = this;
    host.search = this;
    host.file = this;
  }
  ~MemoryVideo() {
    // Must come first: members are destroyed in reverse order, so surfaces_ goes before layers_,
    // and the layers would outlive the surfaces they show.
    layers_.DeleteAll();
    Framework() = FrameworkHost{};
  }

  // _ISurface
  int Destroy() override { return 0; }
  int CreateSurface(_MEDIARESOURCE** out, int32_t width, int32_t height, uint32_t flags) override {
    auto surface = std::make_unique<Surface>();
    // A refused layout returns before anything is stored or counted.
    if (!LayOutSurface(surface->object, width, height, flags)) return -1;
    // Constructing Slots over the start of the object puts its virtual table there, so the surface
    // can be called as a _IBaseSurface. Slots must stay without data members, or they would
    // overwrite layout fields.
    new (&surface->object) Slots;
    surface->object.resource.kind = kMediaPicture;
    surface->object.resource.picture = &surface->object;
    surface->object.references = 1;
    surface->pixels.assign(size_t(surface->object.storeBytes), 0);
    // The zeroed store is transparent black. For surfaces that start opaque, every fourth byte
    // from offset 3, the alpha, is raised to 0xFF.
    if (StartsOpaqueBlack(surface->object)) {
      for (size_t i = 3; i < surface->pixels.size(); i += 4) surface->pixels[i] = 0xFF;
    }
    *out = &surface->object.resource;
    // Moving the unique_ptr leaves the object where it is, so the handle just given out stays
    // valid.
    surfaces_[*out] = std::move(surface);
    ++created;
    return 0;
  }
  int DestroySurface(_MEDIARESOURCE* surface) override {
    if (!surfaces_.count(surface)) return -1;
    // Layers that show the surface go before its memory does. The reference count is not
    // consulted: the surface is erased whatever it says.
    layers_.DeleteShowing(surface);
    surfaces_.erase(surface);
    ++destroyed;
    return 0;
  }
  int Lock(_MEDIARESOURCE* handle, LockInfo** out, const SurfaceRect* rect, int mode) override {
    Surface* surface = Find(handle);
    // The null check has to come first, since the later conditions read the surface. LockRectangle
    // fills area, which the offset below needs.
    SurfaceRect area{};
    if (!surface || !HasPixelStore(surface->object) || failLocks || !LockRectangle(surface->object, rect, &area)) {
      return -1;
    }
    auto info = std::make_unique<LockInfo>();
    // The pointer starts at the locked rectangle, but width, height and pitch are those of the
    // whole surface.
    info->pixels = surface->pixels.data() + LockOffset(surface->object, area);
    info->width = surface->object.width;
    info->height = surface->object.height;
    info->pitch = surface->object.pitch;
    // Reached only by locks that succeed, so refused ones leave no mode behind.
    lockModes.push_back(mode);
    *out = info.get();
    // locks_ owns the record, and the caller's pointer holds until Unlock.
    locks_.push_back(std::move(info));
    return 0;
  }
  int Unlock(LockInfo* info) override {
    for (auto it = locks_.begin(); it != locks_.end(); ++it) {
      // Matched by address, so unlocking the same record twice answers -1 the second time.
      if (it->get() == info) {
        locks_.erase(it);
        return 0;
      }
    }
    return -1;
  }
  int GetSurfaceInfo(_MEDIARESOURCE* handle, uint32_t out[3]) override {
    Surface* surface = Find(handle);
    if (!surface) return -1;
    out[0] = uint32_t(surface->object.width);
    out[1] = uint32_t(surface->object.height);
    out[2] = surface->object.flags;
    return 0;
  }
  int SetFont(_MEDIARESOURCE*, _IBaseFont*) override { return 0; }

  // _ISurfaceRenderer: copies and alpha blends (operation 1, the device's
  // blend), inside both surfaces.
  int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t width, int32_t height, _MEDIARESOURCE* source,
           int32_t sourceX, int32_t sourceY, int32_t operation) override {
    Surface* to = Find(target);
    Surface* from = Find(source);
    // Nothing is clipped: a rectangle that leaves either surface is refused whole. At x 6 with
    // width 4 on a target 8 wide, 10 > 8 answers -1.
    if (!to || !from || (operation != 0 && operation != 1) || x < 0 || y < 0 || sourceX < 0 || sourceY < 0 ||
        x + width > to->object.width || y + height > to->object.height || sourceX + width > from->object.width ||
        sourceY + height > from->object.height) {
      return -1;
    }
    for (int32_t row = 0; row < height; ++row) {
      uint8_t* into = &to->pixels[size_t(y + row) * to->object.pitch + size_t(x) * 4];
      const uint8_t* out = &from->pixels[size_t(sourceY + row) * from->object.pitch + size_t(sourceX) * 4];
      if (operation == 0) {
        // memmove, because source and target may be one surface with overlapping spans in a row.
        std::memmove(into, out, size_t(width) * 4);
        continue;
      }
      for (int32_t i = 0; i < width; ++i) {
        uint32_t d = 0, s = 0;
        std::memcpy(&d, into + i * 4, 4);
        std::memcpy(&s, out + i * 4, 4);
        // The target pixel goes in first and the source second; the result replaces the target.
        d = BlendPixel32(d, s);
        std::memcpy(into + i * 4, &d, 4);
      }
    }
    // Counts only the blits that were carried out.
    ++blits;
    return 0;
  }
  int StretchBlit(_MEDIARESOURCE*, _MEDIARESOURCE*, int32_t, int32_t, float, float) override { return -1; }
  int DrawText(_MEDIARESOURCE*, const char*, uint32_t, const SurfaceRect*, uint32_t) override { return -1; }
  int TextControl(_MEDIARESOURCE*, int32_t, int32_t) override { return -1; }
  int GetTextPending(_MEDIARESOURCE*, int32_t*) override { return -1; }

  // _IVideoLayer
  int Open(uint32_t) override { return 0; }
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t number) override { return layers_.DeleteLayer(number); }
  int SwapLayers(uint32_t a, uint32_t b) override { return layers_.SwapLayers(a, b); }
  int Update(int32_t) override {
    ++frames;
    // The frame is already counted, so the callback sees its own number in frames, and a change it
    // makes to pumpFailsAfter takes effect in this same call.
    if (onUpdate) onUpdate();
    // With pumpFailsAfter at 2, frames 1 and 2 answer 0 and the third answers -1.
    return frames > pumpFailsAfter ? -1 : 0;
  }
  int CreateLayer(uint32_t number, _MEDIARESOURCE* shown, const char* name) override {
    return layers_.CreateLayer(number, shown, name);
  }
  int GetLayerInfoBySurface(_MEDIARESOURCE* shown, LayerInfo* out) override {
    return layers_.GetLayerInfoBySurface(shown, out);
  }
  int GetLayerInfoByName(const char* name, LayerInfo* out) override { return layers_.GetLayerInfoByName(name, out); }
  int GetLayerInfo(uint32_t number, LayerInfo* out) override { return layers_.GetLayerInfo(number, out); }
  int SetBrightness(int32_t level, uint32_t colour, uint32_t) override {
    brightness.push_back({level, colour});
    return 0;
  }
  int SetClearFrame(int32_t) override { return 0; }

  // _IVideoRenderer: the record fields the info queries read.
  int ShowLayer(uint32_t number, uint32_t flags) override {
    LayerRecord* record = Record(number);
    if (!record) return -1;
    // The whole field is replaced, so showing a layer clears every hidden bit, not just its own.
    record->hidden = flags ? 0 : kLayerHiddenSelf;
    return 0;
  }
  int SetSourceRect(uint32_t number, const SurfaceRect* rect) override {
    if (!Record(number)) return -1;
    // A null rectangle succeeds too, but leaves the last recorded one in place.
    if (rect) sourceRects[number] = *rect;
    return 0;
  }
  int SetBlendMode(uint32_t number, int32_t mode) override {
    LayerRecord* record = Record(number);
    if (!record) return -1;
    record->blendRequested = mode;
    return 0;
  }
  int SetAlpha(uint32_t number, int32_t alpha) override {
    LayerRecord* record = Record(number);
    if (!record) return -1;
    // The record holds alpha as a fraction: 128 becomes about 0.502, which the info query gives
    // back as 128.
    record->colour[3] = float(alpha) / 255.0f;
    return 0;
  }
  int SetColour(uint32_t number, uint32_t colour) override {
    if (!Record(number)) return -1;
    // Set after the check, so a colour sent to a number without a layer is not recorded.
    lastColour = colour;
    colours[number] = colour;
    return 0;
  }
  int SetTone(uint32_t number, uint32_t, int32_t) override { return Record(number) ? 0 : -1; }
  int SetPosition(uint32_t number, float x, float y, float z) override {
    LayerRecord* record = Record(number);
    if (!record) return -1;
    record->position[0] = x;
    record->position[1] = y;
    record->position[2] = z;
    return 0;
  }
  int SetRotation(uint32_t number, float, float, float, float, float angleY, float) override {
    if (!Record(number)) return -1;
    // Of all the angles and centres only this one is kept.
    turns[number] = angleY;
    return 0;
  }
  int SetScale(uint32_t number, float, float, float, float percentX, float) override {
    if (!Record(number)) return -1;
    scales.push_back(percentX);
    return 0;
  }
  int SetSmoothing(uint32_t number, int32_t) override { return Record(number) ? 0 : -1; }
  int AttachExtend(uint32_t number, _IExtendCall* call, int32_t mode) override {
    // Recorded before the number is checked, so refused attaches are in the list too.
    attaches.push_back({number, call, mode});
    return Record(number) ? 0 : -1;
  }

  // _IVideoGroup
  int AddChild(uint32_t parent, uint32_t child) override { return layers_.AddChild(parent, child); }
  int RemoveChild(uint32_t parent, uint32_t child) override { return layers_.RemoveChild(parent, child); }
  int GetChildInfo(uint32_t parent, int32_t index, LayerInfo* out) override {
    return layers_.GetChildInfo(parent, index, out);
  }

  // _IVideoCapture
  int SelectForCaptureByName(const char*, uint32_t) override { return -1; }
  int SelectForCapture(uint32_t, uint32_t) override { return -1; }
  int Capture(_MEDIARESOURCE* target, uint32_t flags) override {
    // Only the request is kept, even for an unknown target; no pixels are written.
    captures.push_back({target, flags});
    return Find(target) ? 0 : -1;
  }

  // _ISurfaceAnimation: offsets kept, nothing drawn.
  int GetFrameCount(_MEDIARESOURCE*, int32_t* out) override {
    *out = animationFrames;
    return 0;
  }
  int GetFrameInfo(_MEDIARESOURCE*, uint32_t, uint32_t[5]) override { return -1; }
  int SetFrameOffset(_MEDIARESOURCE*, int32_t x, int32_t y) override {
    frameOffset[0] = x;
    frameOffset[1] = y;
    return 0;
  }
  int DrawFrame(_MEDIARESOURCE*, uint32_t, int32_t, int32_t) override { return -1; }
  int SetLipSync(_MEDIARESOURCE* surface, int32_t, int32_t on) override {
    lipSyncOn[surface] = on;
    return 0;
  }
  // The frames of the last table bound to each surface.
  int BindLipSync(_MEDIARESOURCE* surface, const LipSyncTable* table) override {
    // A refused table leaves the frames bound earlier untouched.
    if (!table || table->frameCount < 1 || !table->frames) return -1;
    // The frames are copied, so the caller's table need not outlive the call.
    boundFrames[surface].assign(table->frames, table->frames + table->frameCount);
    return 0;
  }
  int ReleaseAnimation(_MEDIARESOURCE*) override {
    ++animationsReleased;
    return 0;
  }

  // _IResource: pictures by name (the search ignores case, the decoder does not).
  int OpenMedia(_MEDIARESOURCE* target, const char* file, void* params) override {
    // Recorded before any check, so failed decodes are listed as well.
    requests.push_back(file);
    // Goes through Picture, so a name that differs only in case is found here too.
    const MemoryPicture* picture = Picture(file);
    Surface* surface = Find(target);
    if (!picture || !surface) return -1;
    const DecodeParams whole{};
    // Without parameters a zeroed block stands in, which decodes the whole picture at the
    // surface's top left corner.
    const DecodeParams& at = params ? *static_cast<const DecodeParams*>(params) : whole;
    lastKey = at.key;
    // A width or height of 0 means the picture's own.
    const int32_t width = at.width ? at.width : picture->width, height = at.height ? at.height : picture->height;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const int32_t px = at.x + x, py = at.y + y, sx = at.sourceX + x, sy = at.sourceY + y;
        // Pixels outside the surface or past the picture's end are skipped, and the call still
        // succeeds. A picture 4 wide placed at x 2 on a surface 4 wide fills columns 2 and 3 from
        // its columns 0 and 1.
        if (px < 0 || py < 0 || px >= surface->object.width || py >= surface->object.height || sx >= picture->width ||
            sy >= picture->height) {
          continue;
        }
        std::memcpy(&surface->pixels[size_t(py) * surface->object.pitch + size_t(px) * 4],
                    &picture->pixels[size_t(sy) * picture->width + sx], 4);
      }
    }
    return 0;
  }
  int GetMediaInfo(const char* file, MediaInfo* out) override {
    const MemoryPicture* picture = Picture(file);
    if (!picture) return -1;
    *out = MediaInfo{kMediaPicture, uint32_t(picture->width), uint32_t(picture->height), 32, 0, 0, 0};
    return 0;
  }

  // _ISearch
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo*, uint32_t) override {
    // Each name tried is kept in order, found or not. The answer tells only whether a picture
    // exists; the FileInfo is left unfilled.
    searches.push_back(name);
    for (const auto& [stored, picture] : pictures) {
      if (strcasecmp(stored.c_str(), name) == 0) return 0;
    }
    return -1;
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

  // _IFile: written files kept by name.
  int Open(_IBaseFile** out, const char* name, int write) override {
    if (!write || failOpens) return -1;
    openName_ = name;
    // Reopening a name empties its old contents. The vector's address then serves as the file
    // handle, which holds because map entries do not move when others are added.
    files[name].clear();
    *out = reinterpret_cast<_IBaseFile*>(&files[name]);
    return 0;
  }
  int Read(_IBaseFile*, void*, uint32_t, uint32_t) override { return -1; }
  int Map(_IBaseFile* file, FileView** out, uint32_t offset, uint32_t size) override {
    auto* bytes = reinterpret_cast<std::vector<uint8_t>*>(file);
    // The file becomes exactly offset + size bytes long, so a mapping that ends earlier than the
    // last one shortens it.
    bytes->resize(size_t(offset) + size);
    // There is a single view, so a second Map replaces the first, and the resize may already have
    // moved the bytes it pointed to.
    view_ = FileView{bytes->data() + offset, size};
    *out = &view_;
    return 0;
  }
  // Nothing to write back: the view points straight at the stored bytes.
  int Unmap(_IBaseFile*, FileView*) override { return 0; }
  int GetSize(_IBaseFile*, uint32_t*) override { return -1; }
  int SetSize(_IBaseFile*, uint32_t) override { return -1; }
  int Close(_IBaseFile*) override { return 0; }

  // Pixels of a surface, 0xAARRGGBB.
  uint32_t PixelAt(_MEDIARESOURCE* handle, int32_t x, int32_t y) {
    Surface* surface = Find(handle);
    uint32_t pixel = 0;
    // Needs a live handle and a position inside the surface. The bytes lie blue, green, red,
    // alpha, which a little-endian read turns into 0xAARRGGBB: 56 34 12 FF gives 0xFF123456.
    std::memcpy(&pixel, &surface->pixels[size_t(y) * surface->object.pitch + size_t(x) * 4], 4);
    return pixel;
  }
  void SetPixel(_MEDIARESOURCE* handle, int32_t x, int32_t y, uint32_t pixel) {
    Surface* surface = Find(handle);
    std::memcpy(&surface->pixels[size_t(y) * surface->object.pitch + size_t(x) * 4], &pixel, 4);
  }
  // Whether the layer with that name was hidden itself (ShowLayer 0).
  bool HiddenItself(const char* name) {
    LayerInfo info{};
    // An unknown name also answers false, so false alone does not prove that the layer is showing.
    if (GetLayerInfoByName(name, &info) != 0) return false;
    return (Record(uint32_t(info.number))->hidden & kLayerHiddenSelf) != 0;
  }
  size_t LiveSurfaces() const { return surfaces_.size(); }
  size_t OpenLocks() const { return locks_.size(); }

  struct Attach {
    uint32_t number;
    _IExtendCall* call;
    int32_t mode;
    // Lets tests compare recorded attaches as whole values.
    bool operator==(const Attach&) const = default;
  };
  struct CaptureRequest {
    _MEDIARESOURCE* target;
    uint32_t flags;
  };

  std::map<std::string, MemoryPicture> pictures;
  std::vector<Attach> attaches;
  std::vector<CaptureRequest> captures;
  int blits = 0;
  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<std::string> searches;
  std::vector<std::string> requests;
  std::vector<int> lockModes;
  uint32_t lastColour = 0;
  std::map<uint32_t, uint32_t> colours;  // the last SetColour of each layer
  uint32_t lastKey = 0;
  int32_t frameOffset[2] = {};
  std::vector<float> scales;
  std::map<uint32_t, SurfaceRect> sourceRects;  // the last one set, by layer number
  std::vector<std::pair<int32_t, uint32_t>> brightness;  // level, colour of each SetBrightness
  std::map<uint32_t, float> turns;  // the last angle about the vertical axis of each layer
  int frames = 0;
  std::function<void()> onUpdate;  // at each frame pump
  // High enough that the pump does not fail unless a test lowers it.
  int pumpFailsAfter = 1 << 30;
  int animationsReleased = 0;
  int32_t animationFrames = 1;  // what every animation reports
  std::map<_MEDIARESOURCE*, int32_t> lipSyncOn;
  std::map<_MEDIARESOURCE*, std::vector<int32_t>> boundFrames;
  // While set, locks on all surfaces fail.
  bool failLocks = false;
  bool failOpens = false;
  int created = 0;
  int destroyed = 0;

 private:
  // Must stay at one address while it lives, because its handle points into object; hence the
  // unique_ptr in surfaces_.
  struct Surface {
    SurfaceObject object{};
    std::vector<uint8_t> pixels;
  };
  class Slots final : public _IBaseSurface {
   public:
    int AddRef() override { return ++Self()->references; }
    // Reaching 0 frees nothing; only DestroySurface removes a surface before the fixture ends.
    int Release() override { return --Self()->references; }
    int QueryInterface(InterfaceId, void**) override { return -1; }
    int Destroy() override { return 0; }

   private:
    // Valid because Slots is constructed at the very address of its SurfaceObject.
    SurfaceObject* Self() { return reinterpret_cast<SurfaceObject*>(this); }
  };

  Surface* Find(_MEDIARESOURCE* handle) {
    // The handle is only compared, not followed, so one that was already destroyed gives null.
    auto it = surfaces_.find(handle);
    return it == surfaces_.end() ? nullptr : it->second.get();
  }
  LayerRecord* Record(uint32_t number) { return layers_.List().Find(number); }
  // Names ignore case, as the file system's do.
  const MemoryPicture* Picture(const char* file) {
    for (const auto& [stored, picture] : pictures) {
      if (strcasecmp(stored.c_str(), file) == 0) return &picture;
    }
    return nullptr;
  }

  // Declared before layers_, which is constructed with a reference to it and has to be destroyed
  // first.
  videotest::FakeLayerPlatform platform_;
  VideoLayers layers_{platform_};
  std::map<_MEDIARESOURCE*, std::unique_ptr<Surface>> surfaces_;
  std::vector<std::unique_ptr<LockInfo>> locks_;
  std::string openName_;
  FileView view_{};
};

}  // namespace frameworktest
