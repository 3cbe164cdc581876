#pragma once
// The resource device: media requests through the codec chain (_IResource,
// service table 0x74) and fonts, typefaces and IME text input (_IFont, 0x78).
#include <cstddef>
#include <cstdint>

#include "plugin/device_slots.h"
#include "plugin/records.h"
#include "plugin/system.h"

// <windows.h> maps CreateFont to CreateFontA; the slot keeps its own name.
#ifdef CreateFont
#undef CreateFont
#endif

struct _MEDIARESOURCE;

// Same layout as the Windows LOGFONTA.
struct FontLogFont {
  int32_t height;
  int32_t width;
  int32_t escapement;
  int32_t orientation;
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t charSet;
  uint8_t outPrecision;
  uint8_t clipPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
  char faceName[32];  // terminated
};
static_assert(sizeof(FontLogFont) == 60);

inline constexpr int32_t kFontWeightNormal = 400;
inline constexpr int32_t kFontWeightHeavy = 900;  // drawn twice, one canvas pixel apart
inline constexpr uint8_t kFontShiftJis = 128;

// A font object's slots: _IUnknown's (QueryInterface answers -1), then the
// destructor.
class _IBaseFont : public _IUnknown {
 public:
  virtual int Destroy() = 0;  // 3
};

// The font object handed to the game and bound to text surfaces; the video
// device reads its LOGFONTA while it draws.
struct BaseFontObject {
  void* vtable;         // the _IBaseFont slots
  int32_t references;   // interlocked; 1 at creation
  FontLogFont logFont;
};
inline constexpr bool kFontLayoutApplies = sizeof(void*) == 4;
static_assert(!kFontLayoutApplies || sizeof(BaseFontObject) == 68);
static_assert(!kFontLayoutApplies || offsetof(BaseFontObject, logFont) == 8);

inline const FontLogFont& LogFontOf(const _IBaseFont* font) {
  return reinterpret_cast<const BaseFontObject*>(font)->logFont;
}
inline FontLogFont& LogFontOf(_IBaseFont* font) { return reinterpret_cast<BaseFontObject*>(font)->logFont; }

class _IResource {
 public:
  virtual int Destroy() = 0;                                                           // 0
  virtual int OpenMedia(_MEDIARESOURCE* target, const char* file, void* params) = 0;  // 1
  virtual int GetMediaInfo(const char* file, MediaInfo* out) = 0;                     // 2
};

// What GetIMEInput hands out; {0, 0} when nothing is queued.
struct ImeInput {
  uint32_t kind;
  uint16_t code;  // an ANSI byte of WM_CHAR, or one UTF-16 unit of an IME result
};
static_assert(sizeof(ImeInput) == 8);

enum ImeInputKind : uint32_t {
  kImeNone = 0,
  kImeEnter = 1,
  kImeCharacter = 2,
  kImeBackspace = 3,
  kImeDelete = 4,
  kImeEscape = 5,
};

// Sent by the device to the host window, so that its hook does the work on
// the main thread.
inline constexpr uint32_t kMessageImeSwitch = 0x464;    // wParam LOGFONTA* or 0, lParam 1 open / 0 close
inline constexpr uint32_t kMessageImePosition = 0x465;  // lParam x << 16 | y

class _IFont {
 public:
  virtual int Destroy() = 0;                                        // 0
  virtual int CreateFont(_IBaseFont** out) = 0;                     // 1
  virtual int SetFontFace(_IBaseFont* font, const char* face) = 0;  // 2
  virtual int SetFontSize(_IBaseFont* font, int size) = 0;          // 3
  virtual int SetFontStyle(_IBaseFont* font, uint32_t flags) = 0;   // 4
  virtual int GetFaceCount(int* out) = 0;                           // 5
  virtual int GetFaceName(int index, const char** out) = 0;         // 6
  virtual int SetIME(int open, _IBaseFont* font) = 0;               // 7
  virtual int GetIMEOpen(int* out) = 0;                             // 8
  virtual int SetIMEPosition(uint32_t x, uint32_t y) = 0;           // 9
  virtual int GetIMEInput(ImeInput* out) = 0;                       // 10
  virtual int IsDoubleByte(uint32_t code) = 0;                      // 11: 0 single, -1 double
  virtual int ToWideChar(const char* text, wchar_t* out) = 0;       // 12: UTF-16 units with the terminator
  virtual int ReleaseFont(_IBaseFont* font) = 0;                    // 13
};

static_assert(SlotWordsMatch<&_IResource::Destroy, &_IResource::OpenMedia, &_IResource::GetMediaInfo>(
    device_slots::kResource));
static_assert(SlotWordsMatch<&_IFont::Destroy, &_IFont::CreateFont, &_IFont::SetFontFace, &_IFont::SetFontSize,
                             &_IFont::SetFontStyle, &_IFont::GetFaceCount, &_IFont::GetFaceName, &_IFont::SetIME,
                             &_IFont::GetIMEOpen, &_IFont::SetIMEPosition, &_IFont::GetIMEInput,
                             &_IFont::IsDoubleByte, &_IFont::ToWideChar, &_IFont::ReleaseFont>(device_slots::kFont));
