/*
 * Keeps one full-screen layer in step with BackgroundRecord: the record holds the name and the
 * shown flag, the layer holds the decoded pixels, and effectType_ remembers the effect last
 * applied to them. An effect works on the pixels themselves, so Show decodes the file again before
 * applying a different one. The tint is only a layer colour and changes without decoding.
 */
#include "game/scenario/background_view.h"

#include <cstdio>
#include <cstring>

#include "game/scenario/display_effect.h"
#include "game/screens/game_records.h"
#include "game/system/file_names.h"
#include "game/system/framework_host.h"

namespace {

constexpr int32_t kBackgroundOrder = 100;
constexpr uint32_t kCaptureSelected = 2;

// NAME + ".MCG" in OUT; false when it does not fit.
bool PictureFile(const char* name, FrameworkName& out) {
  if (!name) return false;
  const int written = std::snprintf(out, sizeof out, "%s.MCG", name);
  // snprintf returns the length it wanted to write, so a result of sizeof out or more means the
  // name was cut.
  return written > 0 && size_t(written) < sizeof out;
}

bool Found(const FrameworkName& file) {
  return Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0;
}

}  // namespace

BackgroundView::BackgroundView() : layer_(kBackgroundWidth, kBackgroundHeight, kBackgroundOrder, "BACKGROUND") {
  layer_.Show(0);
}

int BackgroundView::SetName(const char* name, int32_t shown) {
  BackgroundRecord& record = *Records().background;
  if (!name || std::strlen(name) >= sizeof record.name) return 0;
  std::strcpy(record.name, name);
  record.shown = shown;
  return 1;
}

// Name and pixels stay, so a later Show of the same picture can bring it back without decoding.
int BackgroundView::Hide() {
  BackgroundRecord& record = *Records().background;
  if (!record.shown) return 0;
  layer_.Show(0);
  record.shown = 0;
  return 1;
}

void BackgroundView::ApplyEffect(int32_t type) {
  effectType_ = type;
  ApplyDisplayEffect(layer_.GetSurface(), kBackgroundWidth, kBackgroundHeight, type);
}

int BackgroundView::Decode(const char* name) {
  FrameworkName file;
  return PictureFile(name, file) && layer_.GetSurface().LoadInto(file);
}

int BackgroundView::Show(const char* name) {
  FrameworkName file;
  BackgroundRecord& record = *Records().background;
  // These checks come before any change: a refused name leaves the old picture, tint and record as
  // they were.
  if (!PictureFile(name, file) || std::strlen(name) >= sizeof record.name || !Found(file)) return 0;
  const MessageState& message = *Records().message;
  layer_.SetColour(uint32_t(message.bustupTint));
  if (std::strcmp(record.name, name) != 0) {
    Decode(name);
    layer_.Show(1);
    SetName(name, 1);
    ApplyEffect(message.bustupEffect);
    return 1;
  }
  if (!record.shown) {
    layer_.Show(1);
    record.shown = 1;
  }
  if (effectType_ != message.bustupEffect) {
    Decode(name);
    ApplyEffect(message.bustupEffect);
  }
  return 1;
}

void BackgroundView::SelectForCapture() {
  if (Records().background->shown) SelectLayerForCapture(&layer_, kCaptureSelected);
}

void BackgroundView::ApplyEffectMode(int32_t on, int32_t type, uint32_t colour) {
  if (!Records().background->shown) return;
  if (on) {
    ApplyEffect(type);
    layer_.SetColour(colour);
  } else {
    layer_.SetColour(kUntinted);
  }
}

void BackgroundView::ClearEffect() {
  const BackgroundRecord& record = *Records().background;
  if (!record.shown) return;
  // Decoding brings back the plain pixels; effectType_ must follow, or Show would compare against
  // an effect no longer there.
  if (Records().message->bustupEffect != kDisplayEffectNone) {
    Decode(record.name);
    effectType_ = kDisplayEffectNone;
  }
  layer_.SetColour(kUntinted);
}
