/*
 * Declares owners for device surfaces: each object holds at most one surface handle and destroys
 * it when it goes. The sized constructors forward to a create call, and other code borrows the
 * handle through GetHandle to show or lock the surface. Drawing, editing and animation calls work
 * on the current handle, so a surface has to be created or loaded first. Release empties an object
 * for reuse, and the handles lent out before are then no longer valid. The place of a virtual in
 * its class fixes its slot, so inserting or reordering one shifts those after it.
 */
#pragma once
// The game's surfaces over the video device: _SURFACE (no pixel store, the
// body of canvas layers), _TEXTSURFACE (a text surface with its own font) and
// _FILESURFACE (a 32-bit picture with alpha, loaded from picture files, drawn
// into and animated). Operations answer 1 for success and 0 for failure unless
// their comment says otherwise; virtual operations stand in slot order.
#include <cstdint>

#include "game/system/file_names.h"
#include "plugin/media.h"
#include "plugin/surface.h"

// Only pointers to these two types are used here, so declaring them spares includers their
// headers.
class _IBaseFont;
struct LipSyncTable;

// The key byte of every picture request of the game except alpha masks.
inline constexpr uint8_t kGamePictureKey = 0x3C;

// Owns a surface made without pixel storage, so there is nothing to lock or draw into; it offers
// only size and handle.
class _SURFACE {
 public:
  _SURFACE() = default;
  // A constructor cannot answer, so a failed creation shows only later, when GetSize answers 0.
  _SURFACE(int32_t width, int32_t height) { Create(width, height); }
  // Copying is barred because both objects would destroy the same surface.
  _SURFACE(const _SURFACE&) = delete;
  _SURFACE& operator=(const _SURFACE&) = delete;

  virtual ~_SURFACE();                                          // 0
  // Does not release an earlier surface; call Release before creating again.
  virtual int Create(int32_t width, int32_t height);            // 1
  virtual int Release();                                        // 2: -1 without surface
  virtual int GetSize(int32_t* width, int32_t* height);         // 3
  // The handle is lent: the object still owns it, and callers must not destroy it.
  virtual _MEDIARESOURCE* GetHandle() { return surface_; }      // 4

 private:
  // Null means no surface; Release and the destructor rely on that.
  _MEDIARESOURCE* surface_ = nullptr;
};

// Owns a text surface together with the font bound to it. The font's face, style and size are set
// through the font, while speed, shadow and progress belong to the surface.
class _TEXTSURFACE {
 public:
  _TEXTSURFACE() = default;
  _TEXTSURFACE(int32_t width, int32_t height) { CreateWithFont(width, height); }
  _TEXTSURFACE(const _TEXTSURFACE&) = delete;
  _TEXTSURFACE& operator=(const _TEXTSURFACE&) = delete;

  virtual ~_TEXTSURFACE();                                                          // 0
  // Makes the surface only; the font comes from CreateWithFont.
  virtual int Create(int32_t width, int32_t height);                               // 1
  virtual int Release();                                                            // 2
  virtual int GetSize(int32_t* width, int32_t* height);                            // 3
  virtual int DrawText(const char* text, uint32_t flags, uint32_t colour, const SurfaceRect* rect);      // 4
  virtual int DrawWideText(const char* text, uint32_t flags, uint32_t colour, const SurfaceRect* rect);  // 5
  // A null face selects the default face.
  virtual int SetFont(const char* face, uint32_t style);                           // 6
  virtual int SetFontSize(int32_t size);                                           // 7
  // The value goes to the renderer unchanged.
  virtual int SetTextSpeed(int32_t msPerCharacter);                                // 8
  virtual int SetShadow(uint32_t colour);                                          // 9
  virtual int IsTextComplete();                                                    // 10
  // Answers 1 when the text is complete and then writes -1; a null pointer is accepted.
  virtual int GetTextProgress(int32_t* shown);                                     // 11
  virtual _MEDIARESOURCE* GetHandle() { return surface_; }                         // 12
  virtual int IsDoubleByte(uint32_t code);                                         // 13: 0 single, -1 double
  virtual int ToWideChar(const char* text, wchar_t* out);                          // 14
  virtual int WideLength(const char* text);                                        // 15

  // What the sized constructor does: a new font, the surface, the font bound to it.
  int CreateWithFont(int32_t width, int32_t height);

 private:
  _MEDIARESOURCE* surface_ = nullptr;
  // Made by CreateWithFont and null after Release, while the surface can exist without it.
  _IBaseFont* font_ = nullptr;
};

// Owns a picture surface and the state of one animation attached to it. Rectangle calls take the
// target place first, then the source and its start, and share a single extent for both.
class _FILESURFACE {
 public:
  _FILESURFACE() = default;
  _FILESURFACE(int32_t width, int32_t height) { Create(width, height); }
  // Ask GetHandle afterwards whether a surface was made, since a picture that is not found leaves
  // the object empty.
  explicit _FILESURFACE(const char* name) { Load(name); }
  // Takes a non-const reference because GetSize, which it calls on the other object, is not const.
  explicit _FILESURFACE(_FILESURFACE& other);
  _FILESURFACE& operator=(const _FILESURFACE&) = delete;

  virtual ~_FILESURFACE();                                                          // 0
  // Releases the present surface first, so it can be called repeatedly.
  virtual int Create(int32_t width, int32_t height);                               // 1
  virtual int Load(const char* name);                                              // 2
  // Decodes into the present surface and never resizes it.
  virtual int LoadInto(const char* name);                                          // 3
  virtual int Release();                                                           // 4
  virtual int LoadMca(const char* name);                                           // 5
  virtual int ReleaseMca();                                                        // 6
  // For this and Blit, a null source means the surface itself.
  virtual int BlitBlend(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                        int32_t sy);                                               // 7
  virtual int Blit(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                   int32_t sy);                                                    // 8
  // A null source or the surface itself answers 0.
  virtual int CopyAlpha(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                        int32_t sy);                                               // 9
  virtual int BlendImage(int32_t x, int32_t y, int32_t w, int32_t h, const char* name, int32_t sx,
                         int32_t sy);                                              // 10
  virtual int LoadImageRect(int32_t x, int32_t y, int32_t w, int32_t h, const char* name, int32_t sx,
                            int32_t sy);                                           // 11
  virtual int LoadAlphaMask(int32_t x, int32_t y, int32_t w, int32_t h, const char* name, int32_t sx,
                            int32_t sy);                                           // 12
  virtual int StretchBlit(_FILESURFACE* source, int32_t x, int32_t y, float scaleX, float scaleY);  // 13
  virtual int SaveBmp(const char* name);                                           // 14
  virtual int ColourKeyToAlpha(uint32_t colour);                                   // 15
  virtual int FillRect(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h);  // 16
  virtual int Fill(uint32_t colour);                                               // 17
  virtual int SetAlphaAll(int32_t flag);                                           // 18
  virtual int SetAlphaRect(int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h);  // 19
  virtual int AdjustHsl(int32_t x, int32_t y, int32_t w, int32_t h, int32_t hue, int32_t saturation,
                        int32_t lightness);                                        // 20
  virtual int ColourFilter(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags);  // 21
  // Both rectangles must lie wholly inside their surfaces; nothing is cut to fit.
  virtual int Mirror(int32_t x, int32_t y, int32_t w, int32_t h, _FILESURFACE* source, int32_t sx,
                     int32_t sy);                                                  // 22
  // Positions outside the surface answer 0, the same as a pixel that is not opaque.
  virtual int IsOpaqueAt(uint32_t x, uint32_t y);                                  // 23: 1 opaque
  virtual int GetSize(int32_t* width, int32_t* height);                            // 24
  virtual _MEDIARESOURCE* GetHandle() { return surface_; }                         // 25
  virtual int CaptureScreen(uint32_t flags);                                       // 26
  // The frame calls answer 0 and leave the output alone while no animation is loaded.
  virtual int GetMcaFrameCount(int32_t* out);                                      // 27
  virtual int GetMcaFrameInfo(uint32_t index, uint32_t out[5]);                    // 28
  virtual int SetDrawMcaPosition(int32_t x, int32_t y);                            // 29
  virtual int DrawMcaFrame(uint32_t index, int32_t x, int32_t y);                  // 30
  virtual int BindMcaLipSync(const LipSyncTable* table);                           // 31
  virtual int SetMcaLipSync(int32_t on);                                           // 32

 private:
  // Whole-surface write lock around a pixel kernel; 0 when the lock fails.
  template <typename Kernel>
  int EditPixels(Kernel kernel);
  // Answers 0 for success, the reverse of the public operations.
  int Decode(const char* name, const DecodeParams* params);

  _MEDIARESOURCE* surface_ = nullptr;
  // Set to 1 by a successful LoadMca; the frame calls and the destructor depend on it.
  int32_t animationLoaded_ = 0;
  // The completed file name from LoadMca; ReleaseMca empties it.
  FrameworkName animationName_{};
  // The last position that passed the check in SetDrawMcaPosition, back to 0 with ReleaseMca.
  int32_t animationX_ = 0;
  int32_t animationY_ = 0;
};
