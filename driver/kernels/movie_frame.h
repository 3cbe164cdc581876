#pragma once
// Movie-frame converters: turn a YUY2 frame into the tiles of a frame texture.
//
// Each 32-bit word of a row is Y0 (bits 0-7), U, Y1, V (bits 24-31) and gives
// the pixels (Y0, U, V) and (Y1, U, V). Rows are rowBytes apart: a frame from
// the video renderer has its rows rounded up to 4 bytes (Yuy2RowBytes), which
// for an odd width is one word more than width / 2.
#include <cstdint>

// The rows of tile i are tilePitches[i] bytes apart.
using MovieFrameKernel = void (*)(void* const* tiles, const int32_t* tilePitches, const void* frame,
                                  int width, int height, int rowBytes, int tileSide,
                                  int tilesPerRow);

// Indexed by the media player's frame-format index: 0 YUY2 → A8R8G8B8, 1 YUY2
// copy (two 16-bit texels per word), 2 YUY2 → A4R4G4B4.
extern const MovieFrameKernel kMovieFrameKernels[3];

// 2 bytes per pixel rounded up to 4 bytes.
inline int Yuy2RowBytes(int width) { return (width * 2 + 3) & ~3; }
