/*
 * Answers the game's media, font and IME calls, handing media to the codecs and system work to the
 * platform. IME control goes round by window message: SetIME, SetIMEPosition and CloseIme send one
 * to the host window, and OnWindowMessage receives it there, sets imeOpen_ and drives the
 * platform. The same hook turns keys and composed text into queue_ entries, which GetIMEInput
 * takes out one per call.
 */
#include "devices/resource/resource_root.h"

#include "devices/resource/base_font.h"

void ResourceRoot::CloseIme() { platform_.SendToWindow(kMessageImeSwitch, 0, 0); }

int ResourceRoot::OpenMedia(_MEDIARESOURCE* target, const char* file, void* params) {
  return codecs_->Open(kCodecMedia, target, file, params);
}

int ResourceRoot::GetMediaInfo(const char* file, MediaInfo* out) {
  return codecs_->GetInfo(kCodecMedia, file, out);
}

// Inserting at the front turns an enumeration A, B, C into C, B, A. The list is not emptied first,
// so a second call would add the faces again.
void ResourceRoot::ListTypefaces() {
  for (const FontLogFont& face : platform_.ShiftJisTypefaces())
    if (face.faceName[0] != '@') typefaces_.insert(typefaces_.begin(), face);
}

int ResourceRoot::CreateFont(_IBaseFont** out) {
  if (!out) return -1;
  *out = CreateBaseFont();
  return 0;
}

int ResourceRoot::SetFontFace(_IBaseFont* font, const char* face) {
  if (!font || !face) return -1;
  SetFaceName(LogFontOf(font), face);
  return 0;
}

int ResourceRoot::SetFontSize(_IBaseFont* font, int size) {
  if (!font) return -1;
  SetFontHeight(LogFontOf(font), size);
  return 0;
}

int ResourceRoot::SetFontStyle(_IBaseFont* font, uint32_t flags) {
  if (!font) return -1;
  SetFontStyleFlags(LogFontOf(font), flags);
  return 0;
}

int ResourceRoot::GetFaceCount(int* out) {
  if (!out || typefaces_.empty()) return -1;
  *out = int(typefaces_.size());
  return 0;
}

int ResourceRoot::GetFaceName(int index, const char** out) {
  // The cast turns a negative index into a huge one (-1 becomes 0xFFFFFFFF), so one comparison
  // covers both ends. The name handed out points into typefaces_ and lasts until that list
  // changes.
  if (!out || uint32_t(index) >= typefaces_.size()) return -1;
  *out = typefaces_[size_t(index)].faceName;
  return 0;
}

int ResourceRoot::ReleaseFont(_IBaseFont* font) {
  if (font) font->Release();
  return 0;
}

int ResourceRoot::SetIME(int open, _IBaseFont* font) {
  const uintptr_t logFont = font ? reinterpret_cast<uintptr_t>(&LogFontOf(font)) : 0;
  platform_.SendToWindow(kMessageImeSwitch, logFont, open ? 1 : 0);
  return 0;
}

int ResourceRoot::GetIMEOpen(int* out) {
  if (!out) return -1;
  *out = imeOpen_ ? 1 : 0;
  return 0;
}

int ResourceRoot::SetIMEPosition(uint32_t x, uint32_t y) {
  uint32_t width = 0, height = 0;
  if (!imeOpen_ || !platform_.ClientSize(&width, &height) || x >= width || y >= height) return -1;
  // x = 100, y = 20 travels as 0x00640014; the hook splits it again.
  platform_.SendToWindow(kMessageImePosition, 0, x << 16 | (y & 0xFFFF));
  return 0;
}

int ResourceRoot::GetIMEInput(ImeInput* out) {
  if (!imeOpen_ || !out) return -1;
  // An empty queue still returns 0; the caller sees it by the entry's kind 0.
  queue_.Pop(out);
  return 0;
}

// Here -1 means double-byte, not failure. In code page 932, 0x0041 gives 0, 0x3042 gives -1,
// 0xFF21 narrows to two bytes and gives -1, and half-width 0xFF71 narrows to one and gives 0.
int ResourceRoot::IsDoubleByte(uint32_t code) {
  const uint32_t high = code >> 8 & 0xFF;
  if (high == 0) return 0;
  if (high != 0xFF) return -1;
  // Full-width and half-width forms: double-byte unless they narrow to one byte.
  return platform_.NarrowBytes(uint16_t(code)) == 2 ? -1 : 0;
}

int ResourceRoot::ToWideChar(const char* text, wchar_t* out) { return platform_.ToWideChar(text, out); }

void ResourceRoot::OnWindowMessage(uint32_t message, uintptr_t wParam, uint32_t lParam) {
  if (message == kMessageImeSwitch) {
    queue_.Clear();
    const bool open = lParam != 0;
    imeOpen_ = open;
    // Already in the wanted state: SwitchIme is skipped, and with it the font in wParam.
    if (platform_.ImeOpenStatus() == open) return;
    platform_.SwitchIme(open, reinterpret_cast<const void*>(wParam));
    return;
  }
  if (!imeOpen_) return;
  switch (message) {
    case kMessageKeyDown: {
      const uint32_t kind = wParam == kKeyReturn ? kImeEnter
                            : wParam == kKeyBack ? kImeBackspace
                            : wParam == kKeyDelete ? kImeDelete
                            : wParam == kKeyEscape ? kImeEscape
                                                   : kImeNone;
      queue_.Push({kind, 0});
      break;
    }
    case kMessageChar:
      // Control characters are left out because Enter (13) or Backspace (8) was queued at its
      // key-down. With the IME open, text comes from the composition result instead.
      if (wParam >= 32 && !platform_.ImeOpenStatus()) queue_.Push({kImeCharacter, uint16_t(wParam & 0xFF)});
      break;
    case kMessageImeComposition:
      if (lParam & kCompositionResult)
        for (uint16_t unit : platform_.ResultString()) queue_.Push({kImeCharacter, unit});
      break;
    case kMessageImePosition:
      platform_.MoveComposition(int32_t(lParam >> 16), int32_t(lParam & 0xFFFF));
      break;
  }
}
