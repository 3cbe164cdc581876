/*
 * Builds the small dialog box and handles its buttons, for the loops that ask the questions. The
 * look supplies names, orders, pictures and button places; the box stacks frame, colour plate and
 * text on a base layer and lays an unseen click map over the buttons. A loop calls Track each
 * frame to light the button under the mouse, then Press to show the choice. OfferQuit puts the
 * quit question in place of an open box.
 */
#include "game/system/dialog_box.h"

#include "game/system/dialogs.h"
#include "game/system/framework_host.h"

namespace {

constexpr float kBoxX = 190, kBoxY = 206;
constexpr int32_t kBoxWidth = 420, kBoxHeight = 106;
constexpr float kColourX = 12, kColourY = 6;
constexpr int32_t kColourAlpha = 204;
constexpr float kTextX = 18, kTextY = 12;
constexpr int32_t kTextWidth = 400, kTextHeight = 52;
constexpr uint32_t kTextColour = 0xFFFFFF, kShadowColour = 0x404040;
constexpr int32_t kFontSize = 24;

constexpr const char* kButtonSheet = "fr_co003";
constexpr const char* kColourPlate = "fr_co002";
constexpr const char* kClickMap = "chk_clm";
constexpr int32_t kButtonWidth = 138, kButtonHeight = 24, kButtonY = 75;

}  // namespace

// The last two numbers place the click map on the screen, not in the box: 253 is 190 + 63 and 281
// is 206 + 75, the first button's corner. Moving the box or its buttons means changing them too.
const DialogLook kQuitLook = {"FRM_ENDCHBASE", "FRM_ENDCHFRAME", "FRM_ENDCHCOLOR", "FRM_ENDCHTEXT",
                              0xffff33, 0xffff35, 0xffff34, 0xffff36,
                              "fr_co001", nullptr, 2, {63, 219}, 253, 281};
const DialogLook kQuestionLook = {"FRM_CHECKBASE", "FRM_CHECKFRAME", "FRM_CHECKCOLOR", "FRM_CHECKTEXT",
                                  0xffff29, 0xffff2b, 0xffff2a, 0xffff2c,
                                  "fr_co001", nullptr, 2, {63, 219}, 253, 281};
const DialogLook kNoticeLook = {"FRM_CHECKBASE", "FRM_CHECKFRAME", "FRM_CHECKCOLOR", "FRM_CHECKTEXT",
                                0xffff29, 0xffff2b, 0xffff2a, 0xffff2c,
                                "fr_co004", "fr_co001", 1, {141, 0}, 330, 281};

DialogBox::DialogBox(const DialogLook& look, const char* text)
    : look_(look),
      base_(kBoxWidth, kBoxHeight, look.baseOrder, look.base),
      frame_(look.framePicture, look.frameOrder, look.frame),
      colour_(kColourPlate, look.colourOrder, look.colour),
      text_(kTextWidth, kTextHeight, look.textOrder, look.text),
      map_(kClickMap, look.mapX, look.mapY) {
  base_.SetPosition(kBoxX, kBoxY);
  base_.AddChild(&frame_);
  base_.AddChild(&colour_);
  base_.AddChild(&text_);
  frame_.SetPosition(0, 0);
  colour_.SetPosition(kColourX, kColourY);
  colour_.SetAlpha(kColourAlpha);
  text_.SetPosition(kTextX, kTextY);
  if (look.frameAlpha) frame_.GetSurface().LoadAlphaMask(0, 0, kBoxWidth, kBoxHeight, look.frameAlpha, 0, 0);
  // Drawn after the alpha mask is loaded, onto the same frame surface.
  for (int button = 1; button <= look.buttons; ++button) Draw(button, kNormal);
  _TEXTSURFACE& surface = text_.GetSurface();
  // Size and shadow must be set before DrawText, which uses them.
  surface.SetFontSize(kFontSize);
  surface.SetShadow(kShadowColour);
  surface.DrawText(text, 0, kTextColour, nullptr);
}

void DialogBox::Draw(int button, Cell cell) {
  // Row 0 of the sheet is the first button, row 1 the second.
  frame_.GetSurface().LoadImageRect(look_.buttonX[button - 1], kButtonY, kButtonWidth, kButtonHeight, kButtonSheet,
                                    cell * kButtonWidth, (button - 1) * kButtonHeight);
}

int DialogBox::Track(const _INPUTSTATE& input) {
  int region = map_.RegionAt(uint32_t(input.mouse.x), uint32_t(input.mouse.y));
  // The notice has one button, so a second region of the shared map counts as none.
  if (region > look_.buttons) region = 0;
  // Buttons are redrawn only when the mouse moves to another region, the old one first.
  if (region != lit_) {
    if (lit_) Draw(lit_, kNormal);
    if (region) Draw(region, kLit);
    lit_ = region;
  }
  return region;
}

bool DialogBox::Press(int button) {
  Draw(button, kPressed);
  // The frame is pumped before the sleep, so that the pressed picture is on screen during it.
  const bool pumped = DialogFramePumped();
  Framework().timer->Sleep(kPressedMs);
  return pumped;
}

bool DialogBox::PressNoByEscape() {
  // Escape may come while the mouse is on Yes; without this both buttons would look chosen. A lit
  // No is simply drawn over by Press.
  if (lit_ == kYesButton) Draw(kYesButton, kNormal);
  lit_ = 0;
  return Press(kNoButton);
}

bool QuitAsked(const _INPUTSTATE& input) {
  // A close request is reported by PollClose as 0.
  return Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12);
}

// Shrinks the caller's box away, asks, and brings it back after a No. False means the caller must
// stop: either the player quit or the box could not be zoomed in again.
bool OfferQuit(DialogScene& scene, ScriptContext& context, DialogBox& box) {
  DialogZoom(0, box.Base());
  if (ConfirmQuit(scene, context)) return false;
  return DialogZoom(1, box.Base()) != 0;
}
