/*
 * Ties layer objects to the host's video layers. A layer keeps its name and surface but not its
 * number: nearly every operation asks the host for the number again and gives up with 0 when there
 * is none. The surface must exist before Create, which hands it to the host. Most setters answer 1
 * once the layer is found, whatever the host call returned, while those using FromHost pass on the
 * host's result.
 */
#include "game/system/game_layers.h"

#include <cstring>

#include "game/system/framework_host.h"

namespace {

// Swaps the red and blue bytes and leaves green in place: 0x112233 becomes 0x332211. The top byte
// is dropped.
uint32_t DeviceColour(uint32_t rgb) {
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// The host answers 0 for success, the layer methods 1, so this turns one convention into the
// other.
int FromHost(int answer) { return answer == 0 ? 1 : 0; }

// The video layer's number of another layer object, by its name.
uint32_t NumberByName(const _LAYERBASE* layer) {
  // 0 stands for no layer throughout, so a null, unnamed or unknown layer looks the same to
  // callers.
  if (!layer || !layer->Name()[0]) return 0;
  LayerInfo info{};
  if (Framework().videoLayer->GetLayerInfoByName(layer->Name(), &info) != 0) return 0;
  return uint32_t(info.number);
}

// The point inside [left, left + width] x [top, top + height], floats.
int InsideRectangle(float left, float top, int32_t width, int32_t height, uint32_t x, uint32_t y) {
  const float px = float(x), py = float(y);
  return px >= left && px <= left + float(width) && py >= top && py <= top + float(height) ? 1 : 0;
}

}  // namespace

bool _LAYERBASE::SetName(const char* name) {
  std::memset(name_, 0, sizeof(name_));
  // Cleared first, so a refused name leaves the object unnamed, which GetInfo treats as having no
  // layer. The >= keeps a byte for the terminator.
  if (!name || std::strlen(name) >= sizeof(name_)) return false;
  std::memcpy(name_, name, std::strlen(name));
  return true;
}

template <typename Surface>
GameLayer<Surface>::~GameLayer() {
  // Does nothing when Destroy ran before or the host no longer knows the surface.
  if (const uint32_t number = Number()) Framework().videoLayer->DeleteLayer(number);
}

template <typename Surface>
int GameLayer<Surface>::Create(int32_t order, const char* name) {
  if (!SetName(name)) return 0;
  return FromHost(Framework().videoLayer->CreateLayer(uint32_t(order), Shown(), name_));
}

template <typename Surface>
int GameLayer<Surface>::Destroy() {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoLayer->DeleteLayer(number);
  // Without a name every later call on this object finds no layer, until Create names it again.
  std::memset(name_, 0, sizeof(name_));
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::GetInfo(LayerInfo* out) {
  LayerInfo info{};
  if (out) *out = info;
  if (!name_[0] || !Shown()) return 0;
  // The lookup goes by surface, not by name. When the host no longer knows the surface the name is
  // dropped too, so later calls return early and NumberByName cannot find another layer under the
  // stale name.
  if (Framework().videoLayer->GetLayerInfoBySurface(Shown(), &info) != 0) {
    std::memset(name_, 0, sizeof(name_));
    return 0;
  }
  if (out) *out = info;
  return 1;
}

template <typename Surface>
uint32_t GameLayer<Surface>::Number() {
  LayerInfo info{};
  return GetInfo(&info) ? uint32_t(info.number) : 0;
}

template <typename Surface>
int GameLayer<Surface>::AddChild(_LAYERBASE* other) {
  const uint32_t own = Number();
  const uint32_t child = NumberByName(other);
  LayerInfo info{};
  // A child may have one parent only; it has to be removed from its old group before it can join
  // another.
  if (!own || !child || Framework().videoLayer->GetLayerInfo(child, &info) != 0 || info.parent != 0) return 0;
  Framework().videoGroup->AddChild(own, child);
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::RemoveChild(_LAYERBASE* other) {
  const uint32_t own = Number();
  const uint32_t child = NumberByName(other);
  LayerInfo info{};
  // Only a direct child of this layer is released; a grandchild or another group's child is
  // refused.
  if (!own || !child || Framework().videoLayer->GetLayerInfo(child, &info) != 0 ||
      uint32_t(info.parent) != own) {
    return 0;
  }
  Framework().videoGroup->RemoveChild(own, child);
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::SwapOrder(int32_t order) {
  const uint32_t own = Number();
  if (!own) return 0;
  return FromHost(Framework().videoLayer->SwapLayers(own, uint32_t(order)));
}

template <typename Surface>
int GameLayer<Surface>::SwapOrderWith(_LAYERBASE* other) {
  const uint32_t own = Number();
  if (!own) return 0;
  // An unknown other layer arrives at the host as number 0; _SURFACELAYER refuses that case
  // beforehand.
  return FromHost(Framework().videoLayer->SwapLayers(own, NumberByName(other)));
}

template <typename Surface>
int GameLayer<Surface>::SetPosition(float x, float y) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetPosition(number, x, y, 0);
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::SetScale(float pivotX, float pivotY, float scaleX, float scaleY) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetScale(number, pivotX, pivotY, 0, scaleX, scaleY);
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::SetRotation(float pivotX, float pivotY, float pivotZ, float angleX, float angleY,
                                    float angleZ) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetRotation(number, pivotX, pivotY, pivotZ, angleX, angleY, angleZ);
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::SetColour(uint32_t rgb) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetColour(number, DeviceColour(rgb));
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::SetAlpha(int32_t alpha) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetAlpha(number, alpha);
  return 1;
}

template <typename Surface>
int GameLayer<Surface>::Show(uint32_t flag) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->ShowLayer(number, flag);
  return 1;
}

// Sums the layer's position and those of its ancestors, since a child's position is relative to
// its parent: a child at (10, 5) under a parent at (190, 206) lies at (200, 211). Scale and
// rotation are not taken into account. If an ancestor cannot be looked up, the sum so far is used;
// if the layer itself is missing, the outputs stay untouched.
template <typename Surface>
bool GameLayer<Surface>::ScreenCorner(float* left, float* top) {
  LayerInfo info{};
  if (!GetInfo(&info)) return false;
  float x = info.position[0], y = info.position[1];
  for (int32_t parent = info.parent; parent != 0;) {
    LayerInfo ancestor{};
    if (Framework().videoLayer->GetLayerInfo(uint32_t(parent), &ancestor) != 0) break;
    x += ancestor.position[0];
    y += ancestor.position[1];
    parent = ancestor.parent;
  }
  *left = x;
  *top = y;
  return true;
}

// The template bodies are in this source file, so the surface types other files use must be
// instantiated here; a new one needs its own line.
template class GameLayer<_FILESURFACE>;
template class GameLayer<_SURFACE>;
template class GameLayer<_TEXTSURFACE>;

// _FILELAYER

_FILELAYER::_FILELAYER(int32_t width, int32_t height, int32_t order, const char* name) {
  // The surface comes first because Create passes it to the host as the layer's picture.
  surface_.Create(width, height);
  Create(order, name);
}

_FILELAYER::_FILELAYER(const char* picture, int32_t order, const char* name) {
  surface_.Load(picture);
  Create(order, name);
}

_FILELAYER::_FILELAYER(_FILELAYER& other, int32_t order, const char* name) {
  int32_t width = 0, height = 0;
  // The copy gets its own surface, so later drawing on one does not show on the other. Position,
  // scale and alpha are not carried over.
  if (other.surface_.GetSize(&width, &height)) {
    surface_.Create(width, height);
    surface_.Blit(0, 0, width, height, &other.surface_, 0, 0);
  }
  Create(order, name);
}

int _FILELAYER::SetSourceRect(const SurfaceRect* rect) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetSourceRect(number, rect);
  return 1;
}

int _FILELAYER::SetBlendMode(int32_t mode) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetBlendMode(number, mode);
  return 1;
}

// Unlike the shared Show, this reports the host's failure as 0.
int _FILELAYER::Show(uint32_t flag) {
  const uint32_t number = Number();
  return number ? FromHost(Framework().videoRenderer->ShowLayer(number, flag)) : 0;
}

int _FILELAYER::SetSmoothing(int32_t on) {
  const uint32_t number = Number();
  return number ? FromHost(Framework().videoRenderer->SetSmoothing(number, on)) : 0;
}

int _FILELAYER::HitTest(uint32_t x, uint32_t y) {
  float left = 0, top = 0;
  if (!ScreenCorner(&left, &top)) return 0;
  // Signed: a layer left of or above the screen still takes the points it covers.
  const int64_t dx = int64_t(x) - int64_t(left), dy = int64_t(y) - int64_t(top);
  if (dx < 0 || dy < 0) return 0;
  // The test is by pixel: a transparent spot of the picture does not count as hit. For a layer at
  // left -20, screen x 5 reads picture column 25.
  return surface_.IsOpaqueAt(uint32_t(dx), uint32_t(dy));
}

// _SURFACELAYER

_SURFACELAYER::_SURFACELAYER(int32_t width, int32_t height, int32_t order, const char* name) {
  surface_.Create(width, height);
  Create(order, name);
}

int _SURFACELAYER::HitTest(uint32_t x, uint32_t y) {
  float left = 0, top = 0;
  int32_t width = 0, height = 0;
  if (!ScreenCorner(&left, &top) || !surface_.GetSize(&width, &height)) return 0;
  // The whole rectangle counts, drawn on or not, and both edges belong to it: a layer 100 wide at
  // left 10 is hit from x 10 to 110.
  return InsideRectangle(left, top, width, height, x, y);
}

// Makes sure the host knows the other layer before the shared version swaps the two.
int _SURFACELAYER::SwapOrderWith(_LAYERBASE* other) {
  const uint32_t theirs = NumberByName(other);
  LayerInfo info{};
  if (!theirs || Framework().videoLayer->GetLayerInfo(theirs, &info) != 0) return 0;
  return GameLayer<_SURFACE>::SwapOrderWith(other);
}

// _TEXTLAYER

_TEXTLAYER::_TEXTLAYER(int32_t width, int32_t height, int32_t order, const char* name) {
  // Text needs a surface with a font, hence CreateWithFont where the other layers use Create.
  surface_.CreateWithFont(width, height);
  Create(order, name);
}

int _TEXTLAYER::SetSourceRect(const SurfaceRect* rect) {
  const uint32_t number = Number();
  if (!number) return 0;
  Framework().videoRenderer->SetSourceRect(number, rect);
  return 1;
}

int _TEXTLAYER::HitTest(uint32_t x, uint32_t y) {
  float left = 0, top = 0;
  int32_t width = 0, height = 0;
  if (!ScreenCorner(&left, &top) || !surface_.GetSize(&width, &height)) return 0;
  return InsideRectangle(left, top, width, height, x, y);
}

uint32_t GetLayerNumber(const _LAYERBASE* layer) { return NumberByName(layer); }

int SelectLayerForCapture(const _LAYERBASE* layer, uint32_t flags) {
  // A null or unknown layer is still passed on, as number 0, and the host's answer decides the
  // result.
  return FromHost(Framework().videoCapture->SelectForCapture(GetLayerNumber(layer), flags));
}
