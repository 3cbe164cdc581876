#pragma once
// The movie-frame converters: a whole YUY2 frame from the video renderer
// (rows of Yuy2RowBytes(width)) into a frame texture, under the texture's
// mutex with every tile locked.
#include "plugin/directx.h"

// 0 done; -1 no record or frame, or a frame larger than the texture; -2 a
// tile would not lock.
using MovieFrameConverter = int (*)(TextureRecord* record, const void* frame, int width,
                                    int height);

// Indexed by the media player's frame-format index: 0 YUY2 → A8R8G8B8, 1 YUY2
// copy, 2 YUY2 → A4R4G4B4.
extern const MovieFrameConverter kMovieFrameConverters[3];
