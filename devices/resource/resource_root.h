#pragma once
// The resource device's root object: _IResource at +0 (media requests to the
// codec chain) and _IFont at +4 (fonts, the Shift-JIS typeface list and IME
// text input), and the window hook's handling.
#include <atomic>
#include <cstdint>
#include <vector>

#include "devices/resource/ime_queue.h"
#include "devices/resource/resource_platform.h"
#include "plugin/codec.h"
#include "plugin/resource.h"

// Window messages the hook handles (their Win32 numbers).
enum ResourceMessage : uint32_t {
  kMessageKeyDown = 0x0100,
  kMessageChar = 0x0102,
  kMessageImeComposition = 0x010F,
};
enum ResourceKey : uint32_t {
  kKeyBack = 0x08,
  kKeyReturn = 0x0D,
  kKeyEscape = 0x1B,
  kKeyDelete = 0x2E,
};
inline constexpr uint32_t kCompositionResult = 0x800;  // GCS_RESULTSTR
class ResourceRoot final : public _IResource, public _IFont {
 public:
  ResourceRoot(_ICodec* codecs, ResourcePlatform& platform) : codecs_(codecs), platform_(platform) {}
  ~ResourceRoot() { CloseIme(); }
  // Sends 0x464 with (0, 0): once the hook is in place, and at unload.
  void CloseIme();
  ResourceRoot(const ResourceRoot&) = delete;
  ResourceRoot& operator=(const ResourceRoot&) = delete;

  int Destroy() override { return 0; }
  int OpenMedia(_MEDIARESOURCE* target, const char* file, void* params) override;
  int GetMediaInfo(const char* file, MediaInfo* out) override;

  // Lists the installed Shift-JIS typefaces, newest first; vertical faces
  // (named from '@') are left out.
  void ListTypefaces();

  int CreateFont(_IBaseFont** out) override;
  int SetFontFace(_IBaseFont* font, const char* face) override;
  int SetFontSize(_IBaseFont* font, int size) override;
  int SetFontStyle(_IBaseFont* font, uint32_t flags) override;
  int GetFaceCount(int* out) override;
  int GetFaceName(int index, const char** out) override;
  int SetIME(int open, _IBaseFont* font) override;
  int GetIMEOpen(int* out) override;
  int SetIMEPosition(uint32_t x, uint32_t y) override;
  int GetIMEInput(ImeInput* out) override;
  int IsDoubleByte(uint32_t code) override;
  int ToWideChar(const char* text, wchar_t* out) override;
  int ReleaseFont(_IBaseFont* font) override;

  // The window hook, on the main thread.
  void OnWindowMessage(uint32_t message, uintptr_t wParam, uint32_t lParam);

 private:
  _ICodec* codecs_;
  ResourcePlatform& platform_;
  std::vector<FontLogFont> typefaces_;  // newest first
  ImeQueue queue_;
  std::atomic<bool> imeOpen_{false};  // written by the hook only
};
