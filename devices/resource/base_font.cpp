/*
 * Builds reference-counted font objects and edits their LOGFONTA fields. A font is one
 * BaseFontObject whose first word is overlaid with BaseFontSlots, so the interface pointer and the
 * object share an address and the methods reach the count by casting this back. The Release that
 * brings the count to 0 deletes the object.
 */
#include "devices/resource/base_font.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

// The object's slots; it has no data of its own, so building it over the
// object's first word only sets the interface pointer.
class BaseFontSlots final : public _IBaseFont {
 public:
  int AddRef() override { return Count().fetch_add(1) + 1; }
  int Release() override {
    const int32_t left = Count().fetch_sub(1) - 1;
    if (left == 0) Destroy();
    return left;
  }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override {
    // Deleted as the type it was allocated as; the slots are only its first word.
    delete reinterpret_cast<BaseFontObject*>(this);
    return 0;
  }

 private:
  std::atomic_ref<int32_t> Count() { return std::atomic_ref<int32_t>(reinterpret_cast<BaseFontObject*>(this)->references); }
};
static_assert(sizeof(BaseFontSlots) == sizeof(void*));

constexpr uint8_t kOutTrueTypeOnly = 7;
constexpr uint8_t kProofQuality = 2;
constexpr uint8_t kFixedPitch = 1;
constexpr char kDefaultFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr uint32_t kStyleHeavy = 0x1;
constexpr uint32_t kStyleItalic = 0x1000;

}  // namespace

FontLogFont DefaultLogFont() {
  FontLogFont font{};
  font.height = 16;
  font.weight = kFontWeightNormal;
  font.charSet = kFontShiftJis;
  font.outPrecision = kOutTrueTypeOnly;
  font.quality = kProofQuality;
  font.pitchAndFamily = kFixedPitch;
  std::memcpy(font.faceName, kDefaultFace, sizeof kDefaultFace);
  return font;
}

_IBaseFont* CreateBaseFont() {
  auto* object = new (std::nothrow) BaseFontObject{};
  if (!object) return nullptr;
  // Placed after the object is zeroed; the other order would wipe the interface pointer.
  auto* slots = new (object) BaseFontSlots;
  object->references = 1;
  object->logFont = DefaultLogFont();
  return slots;
}

void SetFaceName(FontLogFont& font, const char* face) {
  const size_t length = strnlen(face, sizeof font.faceName - 1);
  std::memcpy(font.faceName, face, length);
  font.faceName[length] = 0;
}

// Odd sizes round down: 17 gives 16, -13 gives -14.
void SetFontHeight(FontLogFont& font, int size) { font.height = size & ~1; }

void SetFontStyleFlags(FontLogFont& font, uint32_t flags) {
  // Both fields are set on each call, so a flag left out turns its style off.
  font.weight = (flags & kStyleHeavy) ? kFontWeightHeavy : kFontWeightNormal;
  font.italic = (flags & kStyleItalic) ? 1 : 0;
}
