// The video interfaces' members stand at the vtable slots the service
// table forwards by number, with the word counts of plugin/device_slots.h.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugin/device_slots.h"
#include "plugin/video.h"

namespace {

// What one member's pointer and type reveal: its place in the vtable and the size of its
// arguments.
struct Slot {
  size_t index;  // in the interface's vtable
  int words;     // argument words in the 32-bit program
};

// Member pointers to virtual functions hold 1 + the vtable offset in bytes.
template <typename Class, typename... Arguments>
Slot SlotOf(int (Class::*member)(Arguments...)) {
  // The struct mirrors the two words of a member pointer. With 8-byte pointers the third virtual
  // function has offset 16 and is stored as 17, so (17 - 1) / 8 gives index 2.
  struct {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  } raw;
  // Stops the build where member pointers have another size, since the copy below would then read
  // the wrong bytes.
  static_assert(sizeof raw == sizeof member);
  // The bytes are copied because the language has no cast from a member pointer to an integer.
  std::memcpy(&raw, &member, sizeof raw);
  // The word count is worked out from the member's type at compile time, so it needs no object and
  // no call.
  return {(raw.pointer - 1) / sizeof(void*), MemberWords<decltype(member)>::value};
}

// The slots must be listed in vtable order, as entry i has to report index i. A virtual member
// inserted in the middle of an interface moves the later ones and fails here from that point on.
void ExpectMatches(const char* name, const std::vector<Slot>& slots, const int* proxy, size_t count) {
  // The sizes are compared first, because the loop reads both lists up to count. A failed ASSERT
  // leaves only this helper, so the interfaces after it are still checked.
  ASSERT_EQ(slots.size(), count) << name;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(slots[i].index, i) << name << " slot " << i;
    // The proxy entry is a packed number, and SlotWords takes the argument word count out of it.
    EXPECT_EQ(slots[i].words, SlotWords(proxy[i])) << name << " slot " << i;
  }
}

// This has to be a macro: inside a function the proxy table would be a mere pointer, and sizeof
// could no longer give its number of entries.
#define EXPECT_SLOTS(name, proxy, ...) \
  ExpectMatches(name, {__VA_ARGS__}, proxy, sizeof(proxy) / sizeof(proxy[0]))

// A new interface member needs its entry here and in the proxy table at the same position, or the
// sizes differ.
TEST(VideoInterfaceSlots, MatchTheServiceTableProxies) {
  EXPECT_SLOTS("_IVideo", device_slots::kVideo, SlotOf(&_IVideo::Destroy), SlotOf(&_IVideo::Control));
  EXPECT_SLOTS("_ISurface", device_slots::kSurface, SlotOf(&_ISurface::Destroy),
               SlotOf(&_ISurface::CreateSurface), SlotOf(&_ISurface::DestroySurface),
               SlotOf(&_ISurface::Lock), SlotOf(&_ISurface::Unlock), SlotOf(&_ISurface::GetSurfaceInfo),
               SlotOf(&_ISurface::SetFont));
  EXPECT_SLOTS("_ISurfaceRenderer", device_slots::kSurfaceRenderer, SlotOf(&_ISurfaceRenderer::Destroy),
               SlotOf(&_ISurfaceRenderer::Blit), SlotOf(&_ISurfaceRenderer::StretchBlit),
               SlotOf(&_ISurfaceRenderer::DrawText), SlotOf(&_ISurfaceRenderer::TextControl),
               SlotOf(&_ISurfaceRenderer::GetTextPending));
  EXPECT_SLOTS("_ISurfaceAnimation", device_slots::kSurfaceAnimation,
               SlotOf(&_ISurfaceAnimation::GetFrameCount), SlotOf(&_ISurfaceAnimation::GetFrameInfo),
               SlotOf(&_ISurfaceAnimation::SetFrameOffset), SlotOf(&_ISurfaceAnimation::DrawFrame),
               SlotOf(&_ISurfaceAnimation::SetLipSync), SlotOf(&_ISurfaceAnimation::BindLipSync),
               SlotOf(&_ISurfaceAnimation::ReleaseAnimation));
  // The order follows the vtable and not the meaning of the calls: Destroy is at index 5 here, but
  // at index 0 in _IVideo and _ISurface.
  EXPECT_SLOTS("_IVideoLayer", device_slots::kVideoLayer, SlotOf(&_IVideoLayer::Open),
               SlotOf(&_IVideoLayer::Reserved), SlotOf(&_IVideoLayer::DeleteLayer),
               SlotOf(&_IVideoLayer::SwapLayers), SlotOf(&_IVideoLayer::Update),
               SlotOf(&_IVideoLayer::Destroy), SlotOf(&_IVideoLayer::CreateLayer),
               SlotOf(&_IVideoLayer::GetLayerInfoBySurface), SlotOf(&_IVideoLayer::GetLayerInfoByName),
               SlotOf(&_IVideoLayer::GetLayerInfo), SlotOf(&_IVideoLayer::SetBrightness),
               SlotOf(&_IVideoLayer::SetClearFrame));
  EXPECT_SLOTS("_IVideoRenderer", device_slots::kVideoRenderer, SlotOf(&_IVideoRenderer::ShowLayer),
               SlotOf(&_IVideoRenderer::SetSourceRect), SlotOf(&_IVideoRenderer::SetBlendMode),
               SlotOf(&_IVideoRenderer::SetAlpha), SlotOf(&_IVideoRenderer::SetColour),
               SlotOf(&_IVideoRenderer::SetTone), SlotOf(&_IVideoRenderer::SetPosition),
               SlotOf(&_IVideoRenderer::SetRotation), SlotOf(&_IVideoRenderer::SetScale),
               SlotOf(&_IVideoRenderer::SetSmoothing), SlotOf(&_IVideoRenderer::AttachExtend));
  EXPECT_SLOTS("_IVideoGroup", device_slots::kVideoGroup, SlotOf(&_IVideoGroup::AddChild),
               SlotOf(&_IVideoGroup::RemoveChild), SlotOf(&_IVideoGroup::GetChildInfo));
  // The names are passed in only to tell the interfaces apart in failure messages.
  EXPECT_SLOTS("_IVideoCapture", device_slots::kVideoCapture,
               SlotOf(&_IVideoCapture::SelectForCaptureByName), SlotOf(&_IVideoCapture::SelectForCapture),
               SlotOf(&_IVideoCapture::Capture));
}

}  // namespace
