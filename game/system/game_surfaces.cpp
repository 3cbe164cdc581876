/*
 * Creates, loads, draws and edits surfaces through the service tables that Framework() hands out.
 * Those calls answer 0 for success, which FromHost and direct comparisons turn into the 1 and 0
 * that callers see. A picture load completes the file name, reads the picture's size where it
 * needs one, and decodes into a surface that already exists. Pixel edits on the CPU hold a
 * SurfaceLock while a pixel operation works on the locked memory. An animation hangs on its
 * picture's surface handle, so it is loaded after the surface is made and released before the
 * surface is destroyed.
 */
#include "game/system/game_surfaces.h"

#include <algorithm>
#include <cstring>

#include "game/system/exception_class.h"
#include "game/system/framework_host.h"
#include "game/system/pixel_operations.h"

namespace {

constexpr uint32_t kWideText = 0x10000;
constexpr uint32_t kStyleMask = 0x1 | 0x1000;  // bold, italic
const char kDefaultFace[] = "ＭＳ ゴシック";

// Swaps the lowest and third bytes and drops the top one: 0x112233 becomes 0x332211. Text and
// shadow colours pass through here before they reach the renderer.
uint32_t DeviceColour(uint32_t rgb) {
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// Leaves both outputs untouched on failure, so callers preset them; either pointer may be null
// when only one extent is wanted.
bool SurfaceSize(_MEDIARESOURCE* surface, int32_t* width, int32_t* height) {
  uint32_t info[3] = {};
  if (!surface || Framework().surface->GetSurfaceInfo(surface, info) != 0) return false;
  if (width) *width = int32_t(info[0]);
  if (height) *height = int32_t(info[1]);
  return true;
}

PixelView32 ViewOf(const LockInfo& lock, int32_t width, int32_t height) {
  return {static_cast<uint8_t*>(lock.pixels), lock.pitch, width, height};
}

// A lock of a rectangle kept inside the surface; released when it goes.
class SurfaceLock {
 public:
  // An empty rectangle or a missing surface takes no lock, and the object then tests false just as
  // after a refused lock.
  SurfaceLock(_MEDIARESOURCE* surface, const PixelRect& rect, int mode) {
    if (!surface || rect.width <= 0 || rect.height <= 0) return;
    // The device wants right and bottom edges one past the last pixel: x 4, y 5 with extent 1 by 1
    // becomes 4, 5, 5, 6.
    const SurfaceRect area{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    // Nulling the pointer on failure keeps the destructor from unlocking something that was never
    // locked.
    if (Framework().surface->Lock(surface, &info_, &area, mode) != 0) info_ = nullptr;
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock() {
    if (info_) Framework().surface->Unlock(info_);
  }
  // Null when the lock failed, so test the object as a bool before going through it.
  LockInfo* operator->() const { return info_; }
  explicit operator bool() const { return info_ != nullptr; }

 private:
  LockInfo* info_ = nullptr;
};

int FromHost(int answer) { return answer == 0 ? 1 : 0; }

// Bitmap names count as not found whether or not such a file exists, so the callers never decode
// them.
bool PictureFound(const char* name) {
  return !IsBitmapName(name) && Framework().search->FindFile(name, nullptr, kSearchEverywhere) == 0;
}

// x, y, w and h describe the place in the surface, sx and sy the start in the picture. Callers
// that want the whole picture pass zeros for all six.
DecodeParams PictureRequest(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, uint8_t key) {
  DecodeParams params{};
  params.x = x;
  params.y = y;
  params.width = w;
  params.height = h;
  params.sourceX = sx;
  params.sourceY = sy;
  params.key = key;
  return params;
}

}  // namespace

// _SURFACE

_SURFACE::~_SURFACE() {
  if (surface_) Framework().surface->DestroySurface(surface_);
}

// Answers 1 whatever the device said; GetSize tells whether there really is a surface.
int _SURFACE::Create(int32_t width, int32_t height) {
  Framework().surface->CreateSurface(&surface_, width, height, kSurfaceNoStore);
  return 1;
}

int _SURFACE::Release() {
  if (!surface_) return -1;
  Framework().surface->DestroySurface(surface_);
  surface_ = nullptr;
  return 1;
}

int _SURFACE::GetSize(int32_t* width, int32_t* height) { return SurfaceSize(surface_, width, height); }

// _TEXTSURFACE

int _TEXTSURFACE::CreateWithFont(int32_t width, int32_t height) {
  // A font that cannot be made does not stop the surface from being created, but the final answer
  // is then 0. The font gets its size and face before it is bound.
  FrameworkHost& host = Framework();
  if (host.font->CreateFont(&font_) == 0 && font_) {
    host.font->SetFontSize(font_, 16);
    host.font->SetFontFace(font_, kDefaultFace);
  }
  if (!Create(width, height)) return 0;
  return font_ && host.surface->SetFont(surface_, font_) == 0 ? 1 : 0;
}

_TEXTSURFACE::~_TEXTSURFACE() {
  // The surface goes first because the font is bound to it; the other order would leave a live
  // surface with a released font.
  if (surface_) Framework().surface->DestroySurface(surface_);
  if (font_) Framework().font->ReleaseFont(font_);
}

int _TEXTSURFACE::Create(int32_t width, int32_t height) {
  return FromHost(Framework().surface->CreateSurface(&surface_, width, height, kSurfaceText));
}

// Drops the font along with the surface. Create alone then gives a surface without a font, so use
// CreateWithFont to get both back.
int _TEXTSURFACE::Release() {
  if (!surface_) return 0;
  Framework().surface->DestroySurface(surface_);
  if (font_) Framework().font->ReleaseFont(font_);
  surface_ = nullptr;
  font_ = nullptr;
  return 1;
}

int _TEXTSURFACE::GetSize(int32_t* width, int32_t* height) { return SurfaceSize(surface_, width, height); }

int _TEXTSURFACE::DrawText(const char* text, uint32_t flags, uint32_t colour, const SurfaceRect* rect) {
  return FromHost(Framework().surfaceRenderer->DrawText(surface_, text, DeviceColour(colour), rect, flags));
}

// Differs from DrawText by one added flag; the colour conversion happens there, so it must not be
// done here as well.
int _TEXTSURFACE::DrawWideText(const char* text, uint32_t flags, uint32_t colour, const SurfaceRect* rect) {
  return DrawText(text, flags | kWideText, colour, rect);
}

// A null face picks the default one. Style bits other than bold and italic are dropped: 0x1003
// reaches the font as 0x1001.
int _TEXTSURFACE::SetFont(const char* face, uint32_t style) {
  Framework().font->SetFontFace(font_, face ? face : kDefaultFace);
  Framework().font->SetFontStyle(font_, style & kStyleMask);
  return 1;
}

int _TEXTSURFACE::SetFontSize(int32_t size) { return FromHost(Framework().font->SetFontSize(font_, size)); }

int _TEXTSURFACE::SetTextSpeed(int32_t msPerCharacter) {
  return FromHost(Framework().surfaceRenderer->TextControl(surface_, 1, msPerCharacter));
}

int _TEXTSURFACE::SetShadow(uint32_t colour) {
  _ISurfaceRenderer* renderer = Framework().surfaceRenderer;
  // Control 2 is sent first, and the colour follows under control 3 only if the first was taken.
  if (renderer->TextControl(surface_, 2, 1) != 0) return 0;
  return FromHost(renderer->TextControl(surface_, 3, int32_t(DeviceColour(colour))));
}

// The renderer answers 0 once no text is pending; the count it also writes is not needed here.
int _TEXTSURFACE::IsTextComplete() {
  int32_t shown = 0;
  return Framework().surfaceRenderer->GetTextPending(surface_, &shown) == 0 ? 1 : 0;
}

// Here 0 means text is still appearing, not failure. The output gets the renderer's count while
// text is pending and -1 once it is complete.
int _TEXTSURFACE::GetTextProgress(int32_t* shown) {
  int32_t count = -1;
  const int pending = Framework().surfaceRenderer->GetTextPending(surface_, &count);
  if (shown) *shown = pending == 0 ? -1 : count;
  return pending == 0 ? 1 : 0;
}

int _TEXTSURFACE::IsDoubleByte(uint32_t code) { return Framework().font->IsDoubleByte(code); }

int _TEXTSURFACE::ToWideChar(const char* text, wchar_t* out) {
  return Framework().font->ToWideChar(text, out) > 0 ? 1 : 0;
}

// A null output buffer makes this a pure length query; the font's count is passed on unchanged.
int _TEXTSURFACE::WideLength(const char* text) { return Framework().font->ToWideChar(text, nullptr); }

// _FILESURFACE

_FILESURFACE::_FILESURFACE(_FILESURFACE& other) {
  int32_t width = 0, height = 0;
  if (other.GetSize(&width, &height)) {
    Create(width, height);
    Blit(0, 0, width, height, &other, 0, 0);
  }
}

_FILESURFACE::~_FILESURFACE() {
  // Must come before DestroySurface, since the animation is found by the surface handle.
  if (animationLoaded_) Framework().surfaceAnimation->ReleaseAnimation(surface_);
  if (surface_) Framework().surface->DestroySurface(surface_);
}

int _FILESURFACE::Create(int32_t width, int32_t height) {
  // Frees the old surface first, because CreateSurface overwrites the handle and the old one could
  // no longer be destroyed.
  if (surface_) Release();
  return FromHost(Framework().surface->CreateSurface(&surface_, width, height, kSurfaceArgb));
}

// Passes on the framework's own answer, where 0 is success, so callers must compare with 0 or use
// FromHost. The cast is there because OpenMedia takes a non-const pointer.
int _FILESURFACE::Decode(const char* name, const DecodeParams* params) {
  return Framework().resource->OpenMedia(surface_, name, const_cast<DecodeParams*>(params));
}

int _FILESURFACE::Load(const char* name) {
  FrameworkName file;
  if (!CompletePictureName(name, file)) return 0;
  // Answers 1 with the present surface untouched, so 1 does not prove that a picture was loaded.
  if (!PictureFound(file)) return 1;
  MediaInfo info{};
  if (Framework().resource->GetMediaInfo(file, &info) != 0) return 0;
  // The surface is made to the picture's own size before decoding, which replaces any earlier
  // surface and makes handles taken from it stale.
  if (!Create(int32_t(info.width), int32_t(info.height))) return 0;
  const DecodeParams whole = PictureRequest(0, 0, 0, 0, 0, 0, kGamePictureKey);
  Decode(file, &whole);
  return 1;
}

// Keeps the surface and its handle, unlike Load. It decodes only when both extents match exactly:
// an 800 by 600 picture leaves a 640 by 480 surface unchanged, and the answer is still 1.
int _FILESURFACE::LoadInto(const char* name) {
  FrameworkName file;
  if (!CompletePictureName(name, file)) return 0;
  if (!PictureFound(file)) return 1;
  MediaInfo info{};
  int32_t width = 0, height = 0;
  if (Framework().resource->GetMediaInfo(file, &info) == 0 && GetSize(&width, &height) &&
      info.width == uint32_t(width) && info.height == uint32_t(height)) {
    const DecodeParams whole = PictureRequest(0, 0, 0, 0, 0, 0, kGamePictureKey);
    Decode(file, &whole);
  }
  return 1;
}

int _FILESURFACE::Release() {
  if (!surface_) return 0;
  Framework().surface->DestroySurface(surface_);
  surface_ = nullptr;
  return 1;
}

int _FILESURFACE::LoadMca(const char* name) {
  // The old animation hangs on the same surface handle and has to go before another is decoded
  // into it.
  if (animationLoaded_) ReleaseMca();
  FrameworkName file;
  // A name with a dot anywhere keeps its own ending; one without gets .MCA. The null test guards
  // strchr, and a null name goes on to CompleteFileName.
  const bool fits = name && std::strchr(name, '.') ? AppendUnlessPresent(name, "", file)
                                                  : CompleteFileName(name, nullptr, 0, ".MCA", file);
  if (!fits) return 0;
  const DecodeParams whole = PictureRequest(0, 0, 0, 0, 0, 0, kGamePictureKey);
  animationLoaded_ = Decode(file, &whole) == 0 ? 1 : 0;
  std::memcpy(animationName_, file, sizeof(animationName_));
  return animationLoaded_;
}

int _FILESURFACE::ReleaseMca() {
  if (!animationLoaded_) return 0;
  const int answer = Framework().surfaceAnimation->ReleaseAnimation(surface_);
  // The animation state is cleared even when the device refuses the release, so a second call
  // answers 0 without reaching the device.
  animationLoaded_ = 0;
  animationName_[0] = '\0';
  animationX_ = animationY_ = 0;
  return FromHost(answer);
}

// A null source blits this surface onto itself. The last argument, 1 here and 0 in Blit, is the
// only difference between the two.
int _FILESURFACE::BlitBlend(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                            int32_t sy) {
  return FromHost(Framework().surfaceRenderer->Blit(surface_, x, y, w, h, source ? source->surface_ : surface_,
                                                    sx, sy, 1));
}

int _FILESURFACE::Blit(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                       int32_t sy) {
  return FromHost(Framework().surfaceRenderer->Blit(surface_, x, y, w, h, source ? source->surface_ : surface_,
                                                    sx, sy, 0));
}

// Copies the fourth byte of each 4-byte pixel and leaves the three colour bytes alone. The source
// must be another surface, since this one would otherwise be locked twice at once.
int _FILESURFACE::CopyAlpha(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                            int32_t sy) {
  int32_t width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
  if (!source || source == this || !GetSize(&width, &height) ||
      !source->GetSize(&sourceWidth, &sourceHeight)) {
    return 0;
  }
  // The same extent of both rectangles, each kept inside its surface.
  const PixelRect target = ClipToSurface({x, y, w, h}, width, height);
  // The source is clipped with the extent the target kept, and the smaller of both results is
  // copied: 40 columns left in the target and 30 in the source give 30. With nothing left, the
  // locks stay empty and the answer is 0.
  const PixelRect from = ClipToSurface({sx, sy, target.width, target.height}, sourceWidth, sourceHeight);
  const int32_t cols = std::min(target.width, from.width), rows = std::min(target.height, from.height);
  SurfaceLock write(surface_, {target.x, target.y, cols, rows}, kLockExclusive);
  SurfaceLock read(source->surface_, {from.x, from.y, cols, rows}, kLockRead);
  if (!write || !read) return 0;
  for (int32_t row = 0; row < rows; ++row) {
    uint8_t* out = static_cast<uint8_t*>(write->pixels) + int64_t(row) * write->pitch;
    const uint8_t* in = static_cast<const uint8_t*>(read->pixels) + int64_t(row) * read->pitch;
    for (int32_t col = 0; col < cols; ++col) out[col * 4 + 3] = in[col * 4 + 3];
  }
  return 1;
}

int _FILESURFACE::BlendImage(int32_t x, int32_t y, int32_t w, int32_t h, const char* name, int32_t sx,
                             int32_t sy) {
  FrameworkName file;
  MediaInfo info{};
  if (!CompletePictureName(name, file) || IsBitmapName(file) ||
      Framework().resource->GetMediaInfo(file, &info) != 0) {
    return 0;
  }
  // The picture is decoded into a temporary surface because decoding straight into this one would
  // not blend. The temporary is destroyed on return.
  _FILESURFACE picture(int32_t(info.width), int32_t(info.height));
  if (!picture.surface_) return 0;
  const DecodeParams whole = PictureRequest(0, 0, 0, 0, 0, 0, kGamePictureKey);
  picture.Decode(file, &whole);
  // The results of decoding and blending are not passed on; 1 means only that the file was
  // described and the temporary surface made.
  BlitBlend(x, y, w, h, &picture, sx, sy);
  return 1;
}

// Decodes part of a picture directly into this surface with no temporary, and unlike BlendImage
// reports whether decoding worked.
int _FILESURFACE::LoadImageRect(int32_t x, int32_t y, int32_t w, int32_t h, const char* name, int32_t sx,
                                int32_t sy) {
  FrameworkName file;
  if (!CompletePictureName(name, file) || IsBitmapName(file)) return 0;
  const DecodeParams part = PictureRequest(x, y, w, h, sx, sy, kGamePictureKey);
  return FromHost(Decode(file, &part));
}

// Answers 0 only when the completed name is refused; the decoder's result is not passed on.
int _FILESURFACE::LoadAlphaMask(int32_t x, int32_t y, int32_t w, int32_t h, const char* name, int32_t sx,
                                int32_t sy) {
  FrameworkName file;
  if (!AppendUnlessPresent(name, ".ACD", file)) return 0;
  const DecodeParams part = PictureRequest(x, y, w, h, sx, sy, 0);
  Decode(file, &part);
  return 1;
}

// Null is handed to the renderer as null here, while Blit and BlitBlend replace it with this
// surface.
int _FILESURFACE::StretchBlit(_FILESURFACE* source, int32_t x, int32_t y, float scaleX, float scaleY) {
  return FromHost(Framework().surfaceRenderer->StretchBlit(surface_, source ? source->surface_ : nullptr, x, y,
                                                           scaleX, scaleY));
}

// The kernel runs while the lock is held and must not keep the view, whose memory is given back on
// return. The answer tells about the lock, not about what the kernel did.
template <typename Kernel>
int _FILESURFACE::EditPixels(Kernel kernel) {
  int32_t width = 0, height = 0;
  if (!GetSize(&width, &height)) return 0;
  SurfaceLock lock(surface_, {0, 0, width, height}, kLockExclusive);
  if (!lock) return 0;
  kernel(ViewOf(*lock.operator->(), width, height));
  return 1;
}

int _FILESURFACE::SaveBmp(const char* name) {
  FrameworkName file;
  int32_t width = 0, height = 0;
  if (!AppendUnlessPresent(name, ".bmp", file) || !GetSize(&width, &height)) return 0;
  SurfaceLock lock(surface_, {0, 0, width, height}, kLockRead);
  if (!lock) return 0;
  // The whole file is built in memory first, so its exact size is known when the output is mapped.
  const std::vector<uint8_t> bytes = EncodeBmp24(ViewOf(*lock.operator->(), width, height));
  _IFile* files = Framework().file;
  _IBaseFile* out = nullptr;
  if (files->Open(&out, file, 1) != 0 || !out) return 0;
  FileView* view = nullptr;
  bool written = false;
  if (files->Map(out, &view, 0, uint32_t(bytes.size())) == 0 && view) {
    std::memcpy(view->data, bytes.data(), bytes.size());
    // Success depends on the unmap as well as the copy; the file is closed on both paths.
    written = files->Unmap(out, view) == 0;
  }
  files->Close(out);
  return written ? 1 : 0;
}

// The leading :: picks the free pixel operation; without it the member of the same name would hide
// it. The other edits below do the same.
int _FILESURFACE::ColourKeyToAlpha(uint32_t colour) {
  return EditPixels([&](const PixelView32& view) { ::ColourKeyToAlpha(view, colour); });
}

int _FILESURFACE::FillRect(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
  return EditPixels([&](const PixelView32& view) { ::FillRect(view, colour, {x, y, w, h}); });
}

// Passes a rectangle of zeros and leaves its meaning to the pixel operation.
int _FILESURFACE::Fill(uint32_t colour) { return FillRect(colour, 0, 0, 0, 0); }

// Only the value 1 gives 255; 0, 2 or -1 give 0.
int _FILESURFACE::SetAlphaAll(int32_t flag) { return SetAlphaRect(flag == 1 ? 255 : 0, 0, 0, 0, 0); }

// Only the low byte of alpha is used: 256 writes 0 and 300 writes 44.
int _FILESURFACE::SetAlphaRect(int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h) {
  return EditPixels([&](const PixelView32& view) { ::SetAlphaRect(view, uint8_t(alpha), {x, y, w, h}); });
}

int _FILESURFACE::AdjustHsl(int32_t x, int32_t y, int32_t w, int32_t h, int32_t hue, int32_t saturation,
                            int32_t lightness) {
  return EditPixels(
      [&](const PixelView32& view) { ::AdjustHsl(view, {x, y, w, h}, hue, saturation, lightness); });
}

int _FILESURFACE::ColourFilter(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags) {
  return EditPixels([&](const PixelView32& view) { ::ColourFilter(view, {x, y, w, h}, flags); });
}

int _FILESURFACE::Mirror(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                         int32_t sy) {
  int32_t width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
  if (!source || source == this || !GetSize(&width, &height) ||
      !source->GetSize(&sourceWidth, &sourceHeight)) {
    return 0;
  }
  // Both rectangles whole inside their surfaces: a cut one would mirror
  // other pixels.
  const PixelRect target{x, y, w, h}, from{sx, sy, w, h};
  const PixelRect keptTarget = ClipToSurface(target, width, height);
  const PixelRect keptFrom = ClipToSurface(from, sourceWidth, sourceHeight);
  // Any change made by clipping refuses the call. The comparison is by raw bytes, so PixelRect has
  // to stay plain integers without padding.
  if (w <= 0 || h <= 0 || std::memcmp(&keptTarget, &target, sizeof(target)) != 0 ||
      std::memcmp(&keptFrom, &from, sizeof(from)) != 0) {
    return 0;
  }
  SurfaceLock write(surface_, target, kLockExclusive);
  SurfaceLock read(source->surface_, from, kLockRead);
  if (!write || !read) return 0;
  MirrorRows(ViewOf(*write.operator->(), w, h), ViewOf(*read.operator->(), w, h), w, h);
  return 1;
}

int _FILESURFACE::IsOpaqueAt(uint32_t x, uint32_t y) {
  int32_t width = 0, height = 0;
  if (!GetSize(&width, &height) || x >= uint32_t(width) || y >= uint32_t(height)) return 0;
  // Locks just the one pixel. The locked memory starts at that pixel, hence the 1 by 1 view and
  // the position 0, 0.
  SurfaceLock lock(surface_, {int32_t(x), int32_t(y), 1, 1}, kLockRead);
  if (!lock) return 0;
  return ::IsOpaqueAt(ViewOf(*lock.operator->(), 1, 1), 0, 0);
}

int _FILESURFACE::GetSize(int32_t* width, int32_t* height) { return SurfaceSize(surface_, width, height); }

int _FILESURFACE::CaptureScreen(uint32_t flags) { return FromHost(Framework().videoCapture->Capture(surface_, flags)); }

int _FILESURFACE::GetMcaFrameCount(int32_t* out) {
  if (!animationLoaded_) return 0;
  return FromHost(Framework().surfaceAnimation->GetFrameCount(surface_, out));
}

int _FILESURFACE::GetMcaFrameInfo(uint32_t index, uint32_t out[5]) {
  if (!animationLoaded_) return 0;
  return FromHost(Framework().surfaceAnimation->GetFrameInfo(surface_, index, out));
}

// Throws for a position outside the surface instead of answering 0; without an animation it
// answers 0 and never throws.
int _FILESURFACE::SetDrawMcaPosition(int32_t x, int32_t y) {
  if (!animationLoaded_) return 0;
  int32_t width = 0, height = 0;
  GetSize(&width, &height);
  // The unsigned comparison also catches negatives, as -1 becomes 4294967295. On a 640-wide
  // surface x may be 0 to 639. If the size cannot be read, both extents stay 0 and each position
  // throws.
  if (uint32_t(x) >= uint32_t(width) || uint32_t(y) >= uint32_t(height)) {
    throw ExceptionClass(
        "_FILESURFACE::SetDrawMcaPosition -> 指定した座標はSURFACEのサイズを超えています。",
        ".\\source\\system\\FileSurface", 1323);
  }
  animationX_ = x;
  animationY_ = y;
  return FromHost(Framework().surfaceAnimation->SetFrameOffset(surface_, x, y));
}

// The position goes straight to the device; the one stored by SetDrawMcaPosition is not added
// here.
int _FILESURFACE::DrawMcaFrame(uint32_t index, int32_t x, int32_t y) {
  if (!animationLoaded_) return 0;
  return FromHost(Framework().surfaceAnimation->DrawFrame(surface_, index, x, y));
}

// Unlike the frame calls above, this and SetMcaLipSync do not check for a loaded animation; the
// device's answer decides alone.
int _FILESURFACE::BindMcaLipSync(const LipSyncTable* table) {
  return FromHost(Framework().surfaceAnimation->BindLipSync(surface_, table));
}

int _FILESURFACE::SetMcaLipSync(int32_t on) {
  return FromHost(Framework().surfaceAnimation->SetLipSync(surface_, 2, on));
}
