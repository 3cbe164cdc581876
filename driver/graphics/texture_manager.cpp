/*
 * Splits a picture into equal square textures and keeps, per tile, a quad that already holds its
 * position and texture coordinates. Uploads lock just the tiles under the clipped rectangle and
 * pass their pointers to a kernel chosen by pixel format; Draw binds tile after tile and draws its
 * quad. Picture, mask and view share one tile numbering, so index i means the same square in all
 * three. Uploads and drawing hold the record's mutexes while they touch the tiles.
 */
#include "driver/graphics/texture_manager.h"

#include <algorithm>
#include <new>

#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/graphics_host.h"
#include "driver/graphics/locked_tiles.h"
#include "driver/graphics/tile_layout.h"
#include "driver/graphics/vertex_shader.h"
#include "driver/kernels/mask_kernels.h"
#include "driver/kernels/upload_kernels.h"

namespace {

// Searched in this order.
const TextureFormat kTextureFormats[] = {
    {kTextureA8, 8, D3DFMT_A8},
    {kTextureX1R5G5B5, 16, D3DFMT_X1R5G5B5},
    {kTextureR5G6B5, 16, D3DFMT_R5G6B5},
    {kTextureA8R8G8B8, 32, D3DFMT_A8R8G8B8},
    {kTextureA4R4G4B4, 16, D3DFMT_A4R4G4B4},
    {kTextureAlpha32, 32, D3DFMT_A8R8G8B8},
    {kTextureUYVY, 16, D3DFMT_UYVY},
    {kTextureYUY2, 16, D3DFMT_YUY2},
};

// Skips null slots, so it also serves arrays filled only in part, and nulls the caller's pointer,
// so a second call does nothing.
void ReleaseTiles(IDirect3DTexture9**& tiles, int32_t count) {
  if (!tiles) return;
  for (int32_t i = 0; i < count; ++i)
    if (tiles[i]) tiles[i]->Release();
  delete[] tiles;
  tiles = nullptr;
}

void FreeQuads(QuadBlock**& quads, int32_t count) {
  if (!quads) return;
  for (int32_t i = 0; i < count; ++i) delete quads[i];
  delete[] quads;
  quads = nullptr;
}

}  // namespace

TextureFormat FindTextureFormat(uint32_t code) {
  for (const TextureFormat& entry : kTextureFormats)
    if (entry.code == code) return entry;
  return {code, 0, D3DFMT_UNKNOWN};
}

D3DTextureManager::D3DTextureManager(DirectGraphics* graphics) : graphics_(graphics) {
  InstallUploadCopies(graphics->State().cpuLevel);
}

int D3DTextureManager::Destroy() { return 0; }

int D3DTextureManager::CreateTexture(TextureRecord** out, int width, int height, uint32_t flags) {
  uint32_t code = flags & kTextureFormatMask;
  if (!out || code == 0 || width <= 0 || height <= 0) return -1;
  GraphicsState& state = graphics_->State();
  // The record keeps the replaced code, so Upload later picks a kernel for the 16-bit format.
  if (state.safeMode && code == kTextureAlpha32) code = kTextureA4R4G4B4;
  const uint64_t available = state.device->GetAvailableTextureMem();
  const TextureFormat format = FindTextureFormat(code);
  const int32_t texelBytes = format.texelBits / 8;
  const int32_t side = ChooseTileSide(width, height, flags, int32_t(state.caps.MaxTextureWidth),
                                      available, texelBytes);
  const TileGrid grid = MakeTileGrid(width, height, side);
  // All tiles together must fit in what the device reports as free: 20 tiles of side 128 at 4
  // bytes a texel need 1,310,720 bytes.
  if (uint64_t(side) * side * grid.count * texelBytes >= available) return -2;

  auto* record = new (std::nothrow) TextureRecord{};
  if (!record) return -2;
  record->tag = kTextureRecordTag;
  record->width = width;
  record->height = height;
  record->tilesPerRow = grid.columns;
  record->tileRows = grid.rows;
  record->tileCount = grid.count;
  record->tileSide = grid.side;
  record->tileShift = grid.shift;
  record->formatCode = code;
  record->texelBits = format.texelBits;
  record->tileFormat = format.format;
  record->textureMutex = CreateMutexA(nullptr, FALSE, nullptr);
  // The parentheses zero the arrays; DestroyTexture relies on that when it runs after a failure
  // part-way.
  record->quads = new (std::nothrow) QuadBlock*[grid.count]();
  record->tiles = new (std::nothrow) IDirect3DTexture9*[grid.count]();
  if (!record->textureMutex || !record->quads || !record->tiles) {
    DestroyTexture(record);
    return -2;
  }
  // The offset goes into the stored vertices, so it belongs to the back-buffer size at creation; a
  // later change of size does not reach existing quads.
  const float offset = HalfTexelOffset(int(state.presentParameters.BackBufferWidth),
                                       int(state.presentParameters.BackBufferHeight));
  for (int32_t i = 0; i < grid.count; ++i) {
    record->quads[i] = new (std::nothrow) QuadBlock(TileQuad(grid, width, height, i, offset));
    if (!record->quads[i] ||
        FAILED(state.device->CreateTexture(side, side, 1, 0, format.format, D3DPOOL_MANAGED,
                                           &record->tiles[i], nullptr))) {
      // Nulled so that ReleaseTiles does not release whatever a failed call left here.
      record->tiles[i] = nullptr;
      DestroyTexture(record);
      return -2;
    }
  }
  *out = record;
  return 0;
}

// Builds a mask with the picture's tile side and count, so one quad serves both. An existing mask
// is kept as it is and counts as success. Whether it is drawn is up to EnableMask.
int D3DTextureManager::CreateMask(TextureRecord* record) {
  if (!record) return -1;
  if (record->maskTiles) return 0;
  GraphicsState& state = graphics_->State();
  const int32_t side = record->tileSide;
  if (uint64_t(side) * side * (state.maskTexelBits / 8) * record->tileCount >=
      state.device->GetAvailableTextureMem())
    return -2;
  record->maskMutex = CreateMutexA(nullptr, FALSE, nullptr);
  record->maskTiles = new (std::nothrow) IDirect3DTexture9*[record->tileCount]();
  record->maskTexelBits = state.maskTexelBits;
  record->maskFormat = state.maskFormat;
  if (!record->maskMutex || !record->maskTiles) {
    ReleaseMask(record);
    return -2;
  }
  for (int32_t i = 0; i < record->tileCount; ++i) {
    if (FAILED(state.device->CreateTexture(side, side, 1, 0, state.maskFormat, D3DPOOL_MANAGED,
                                           &record->maskTiles[i], nullptr))) {
      record->maskTiles[i] = nullptr;
      ReleaseMask(record);
      return -2;
    }
  }
  return 0;
}

// Leaves maskEnabled alone, which is why Draw tests maskTiles too; a flag still set applies again
// to the next mask created.
int D3DTextureManager::ReleaseMask(TextureRecord* record) {
  if (!record) return -1;
  ReleaseTiles(record->maskTiles, record->tileCount);
  if (record->maskMutex) CloseHandle(record->maskMutex);
  record->maskMutex = nullptr;
  record->maskTexelBits = 0;
  record->maskFormat = 0;
  return 0;
}

int D3DTextureManager::EnableMask(TextureRecord* record, int flag) {
  if (!record || !record->maskTiles) return -1;
  record->maskEnabled = flag != 0;
  return 0;
}

// Records and views both begin with their tag, which decides how the memory is freed. A view owns
// its quads but not the textures. No lock is taken, so no draw or upload may still be using the
// object.
int D3DTextureManager::DestroyTexture(void* recordOrView) {
  if (!recordOrView) return -1;
  const uint32_t tag = *static_cast<const uint32_t*>(recordOrView);
  if (tag == kTextureRecordTag) {
    auto* record = static_cast<TextureRecord*>(recordOrView);
    ReleaseMask(record);
    FreeQuads(record->quads, record->tileCount);
    ReleaseTiles(record->tiles, record->tileCount);
    if (record->textureMutex) CloseHandle(record->textureMutex);
    delete record;
    return 0;
  }
  if (tag == kTextureViewTag) {
    auto* view = static_cast<TextureView*>(recordOrView);
    FreeQuads(view->quads, view->tileCount);
    delete view;
    return 0;
  }
  return -1;
}

// rect holds left, top, right and bottom in texels, and null means the whole picture. Tiles
// outside the rectangle get a quad too, because Draw pairs quads and tiles by index.
int D3DTextureManager::CreateView(TextureRecord* record, const float* rect, TextureView** out) {
  if (!record || !out) return -1;
  const float whole[4] = {0, 0, float(record->width), float(record->height)};
  const float* r = rect ? rect : whole;
  if (float(record->width) < r[2] || float(record->height) < r[3]) return -1;
  auto* view = new (std::nothrow) TextureView{kTextureViewTag, record->tileCount, nullptr};
  if (!view) return -1;
  view->quads = new (std::nothrow) QuadBlock*[record->tileCount]();
  if (!view->quads) {
    DestroyTexture(view);
    return -1;
  }
  const GraphicsState& state = graphics_->State();
  const float offset = HalfTexelOffset(int(state.presentParameters.BackBufferWidth),
                                       int(state.presentParameters.BackBufferHeight));
  const TileGrid grid = GridOf(*record);
  for (int32_t i = 0; i < record->tileCount; ++i) {
    view->quads[i] = new (std::nothrow) QuadBlock(ViewQuad(grid, r, i, offset, *record->quads[i]));
    if (!view->quads[i]) {
      DestroyTexture(view);
      return -1;
    }
  }
  *out = view;
  return 0;
}

// Returns 0 without touching the texture when no kernel converts this pair of formats; -1 means
// bad arguments or nothing to copy, -2 that the tiles could not be locked.
int D3DTextureManager::Upload(TextureRecord* record, const tagBITMAPINFOHEADER* header,
                              const void* pixels, const tagRECT* rect) {
  if (!record || !header || !pixels || record->formatCode == 0) return -1;
  const TexelRect requested = rect ? TexelRect{rect->left, rect->top, rect->right, rect->bottom}
                                   : TexelRect{0, 0, header->biWidth, header->biHeight};
  if (requested.Empty()) return -1;
  // Only what lies in both the picture and the source is converted.
  const TexelRect texels =
      ClipUpload(requested, record->width, record->height, header->biWidth, header->biHeight);
  if (texels.Empty()) return -1;
  // The colour masks are read from straight behind the header whatever the bit depth, so the
  // caller's memory must extend that far.
  const auto* masks = reinterpret_cast<const DWORD*>(header + 1);  // red, green, blue
  const UploadKernel kernel =
      FindUploadKernel(UploadSourceBits(header->biBitCount, masks[1]), record->formatCode);
  if (!kernel) return 0;

  int result = 0;
  {
    MutexHold hold(record->textureMutex);
    LockedTiles locked(record->tiles, GridOf(*record), texels);
    if (locked.Ok())
      kernel(locked.Bits(), locked.Pitches(), pixels, texels.left, texels.top,
             texels.right - texels.left, texels.bottom - texels.top, header->biWidth,
             header->biHeight, record->tileSide, record->tilesPerRow);
    else
      result = -2;
  }
  CurrentGraphicsHost().Sleep(0);
  return result;
}

// x and y shift the source against the picture: with x of 10, texel column 0 takes source column
// 10. Only the mask's mutex is taken, so picture uploads can run meanwhile.
int D3DTextureManager::UploadMask(TextureRecord* record, const uint8_t* alpha, int x, int y,
                                  int sourceWidth, int sourceHeight) {
  if (!record || !record->maskTiles || !alpha) return -1;
  if (record->width <= 0 || record->height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return -1;
  const TexelRect texels =
      ClipMaskUpload(x, y, sourceWidth, sourceHeight, record->width, record->height);
  if (texels.Empty() || texels.right <= 0 || texels.bottom <= 0) return -1;

  int result = 0;
  {
    MutexHold hold(record->maskMutex);
    LockedTiles locked(record->maskTiles, GridOf(*record), texels);
    if (locked.Ok())
      kMaskKernels[record->maskTexelBits / 16](
          locked.Bits(), locked.Pitches(), alpha, texels.left + x, texels.top + y, texels.right,
          texels.bottom, texels.left, texels.top, record->tileSide, record->tilesPerRow,
          sourceWidth, sourceHeight);
    else
      result = -2;
  }
  CurrentGraphicsHost().Sleep(0);
  return result;
}

// A view replaces the record's quads but not its textures, so it must come from a record with the
// same tiles. An unknown blend mode draws nothing and still returns 0.
int D3DTextureManager::Draw(TextureRecord* record, TextureView* view) {
  if (!record || record->formatCode == 0) return -1;
  QuadBlock* const* quads = view ? view->quads : record->quads;
  GraphicsState& state = graphics_->State();
  IDirect3DDevice9* d = state.device;
  constexpr UINT kStride = sizeof(QuadVertex);
  // Both mutexes are released by hand at the end, so no return may be added in between. The order
  // is texture first, then mask; code that takes both must keep it to avoid a deadlock.
  WaitForSingleObject(record->textureMutex, INFINITE);
  const bool masked = record->maskEnabled && record->maskTiles;
  if (masked) {
    WaitForSingleObject(record->maskMutex, INFINITE);
    d->SetTextureStageState(1, D3DTSS_COLOROP,
                            record->maskFormat == D3DFMT_A4R4G4B4 ? D3DTOP_ADD : D3DTOP_SELECTARG1);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  auto bindTile = [&](int32_t i) {
    d->SetTexture(0, record->tiles[i]);
    if (masked) d->SetTexture(1, record->maskTiles[i]);
  };
  auto drawQuad = [&](const QuadBlock& quad) {
    // Direct3D has consumed the vertices when the call returns, so a local quad will do.
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.vertex, kStride);
  };
  switch (state.blendMode) {
    case kBlendNormal:
    case kBlendAdditive:
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND,
                        state.blendMode == kBlendNormal ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
      for (int32_t i = 0; i < record->tileCount; ++i) {
        bindTile(i);
        drawQuad(*quads[i]);
      }
      break;
    case kBlendDarkenAdd:
      // Two passes per tile: the first scales the target by 1 - alpha, so 200 becomes 150 at alpha
      // 0.25; the second adds the picture, with the stage 0 alpha taken from the second argument
      // alone.
      for (int32_t i = 0; i < record->tileCount; ++i) {
        bindTile(i);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        drawQuad(*quads[i]);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        drawQuad(*quads[i]);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      }
      break;
    // The result is source * target + target * (1 - alpha). The source factor carries no alpha, so
    // the vertex colour is scaled by the diffuse alpha beforehand: at 0.5 a channel of 255 becomes
    // 127.
    case kBlendMultiply: {
      float diffuse[4] = {};
      d->GetVertexShaderConstantF(kShaderDiffuse, diffuse, 1);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      for (int32_t i = 0; i < record->tileCount; ++i) {
        // Works on a copy, since fading the stored quad would darken it further on every draw.
        QuadBlock faded = *quads[i];
        for (QuadVertex& v : faded.vertex) {
          uint32_t colour = v.colour & 0xFF000000;
          for (int shift = 0; shift < 24; shift += 8)
            colour |= uint32_t(std::clamp(float(v.colour >> shift & 0xFF) * diffuse[3], 0.0f, 255.0f))
                      << shift;
          v.colour = colour;
        }
        bindTile(i);
        drawQuad(faded);
      }
      break;
    }
    default:
      break;
  }
  if (masked) {
    // With stage 1 left on, the next unmasked draw would still go through it. The null texture
    // also drops the device's reference to the last mask tile.
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTexture(1, nullptr);
    ReleaseMutex(record->maskMutex);
  }
  ReleaseMutex(record->textureMutex);
  CurrentGraphicsHost().Sleep(0);
  return 0;
}

// Safe mode answers -2 before the code is even looked up; -1 covers both an unknown code and a
// format the device refuses.
int D3DTextureManager::CheckFormat(uint32_t code) {
  if (graphics_->State().safeMode) return -2;
  const TextureFormat format = FindTextureFormat(code);
  if (format.format == D3DFMT_UNKNOWN) return -1;
  return SUCCEEDED(graphics_->CheckTextureFormat(graphics_->DesktopAdapterFormat(), format.format))
             ? 0
             : -1;
}
