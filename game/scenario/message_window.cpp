/*
 * Draws the message window from stacked layers and keeps its buttons, blink cursor and condition
 * gauge current. Texts and names are drawn into their own surfaces, while buttons and gauge
 * segments are copied from picture sheets onto the frame and the bar. Speeds, permissions and
 * button states come from the shared game records, which must exist before the methods that read
 * them run. hovered_ and segments_ remember what is on screen, so hovering and gauge changes
 * redraw only on a difference.
 */
#include "game/scenario/message_window.h"

#include "game/scenario/message_rules.h"
#include "game/screens/game_records.h"
#include "game/system/framework_host.h"
#include "game/system/input_state.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kShadow = 0x404040;
constexpr int32_t kDefaultFontSize = 24;
constexpr int32_t kWindowTop = 468;

// The gauge: the bar strip at (0, 0) of its sheet, 12 high, drawn at (4, 2)
// of the bar; a changing segment passes through the 18x16 frames of the
// sheet's second row, one every 100 ms.
constexpr int32_t kBarStripHeight = 12;
constexpr int32_t kBarX = 4;
constexpr int32_t kBarY = 2;
constexpr int32_t kGaugeFrameY = 12;
constexpr int32_t kGaugeFrameWidth = 18;
constexpr int32_t kGaugeFrameHeight = 16;
constexpr int32_t kGaugeFrameCount = 4;
constexpr uint32_t kGaugeFrameMs = 100;

int32_t WindowDensity() {
  const ConfigRecord* config = Records().config;
  return config ? config->windowDensity : 255;
}

}  // namespace

// The name parts are children of namePlate_, and the plate and the other layers are children of
// base_, so showing or hiding a parent is enough for its whole group. Positions are relative to
// the parent: the plate's -24 puts it above the window's top at 468.
MessageWindow::MessageWindow()
    : base_(800, 132, 100001, "FRM_MESBASE"),
      namePlate_(302, 40, 100005, "FRM_NAMEBASE"),
      frame_("fr_ad007", 100003, "FRM_MESFRAME"),
      colour_("fr_ad008", 100002, "FRM_MESCOLOR"),
      nameFrame_("fr_ad010", 100007, "FRM_NAMEWND"),
      nameColour_("fr_ad011", 100006, "FRM_NAMECOLOR"),
      text_(601, 80, 100004, "FRM_MESTEXTAREA"),
      name_(241, 26, 100008, "FRM_NAMETEXTARE"),
      cursor_(kCursorWidth, kCursorHeight, 100009, "FRM_BLINKCURSOR"),
      condition_("fr_ad019", 100010, "FRM_CONDITION"),
      bar_(148, 16, 100011, "FRM_CONDPARAM"),
      cursorSheet_("fr_ad009"),
      buttonSheet_("fr_ad012"),
      gaugeSheet_("fr_ad020"),
      clickMap_("mes_clm", 0, kWindowTop) {
  base_.AddChild(&namePlate_);
  base_.AddChild(&frame_);
  base_.AddChild(&colour_);
  base_.AddChild(&text_);
  base_.AddChild(&cursor_);
  base_.AddChild(&condition_);
  base_.AddChild(&bar_);
  namePlate_.AddChild(&nameFrame_);
  namePlate_.AddChild(&nameColour_);
  namePlate_.AddChild(&name_);
  base_.SetPosition(0, float(kWindowTop));
  namePlate_.SetPosition(57, -24);
  text_.SetPosition(54, 22);
  text_.GetSurface().SetFontSize(kDefaultFontSize);
  text_.GetSurface().SetShadow(kShadow);
  name_.SetPosition(31, 8);
  name_.GetSurface().SetShadow(kShadow);
  cursor_.SetPosition(664, 41);
  cursor_.GetSurface().Blit(0, 0, kCursorWidth, kCursorHeight, &cursorSheet_, 0, 0);
  condition_.SetPosition(430, 108);
  bar_.SetPosition(486, 112);
  bar_.GetSurface().SetAlphaAll(0);
  // segments_ already holds its initial 7 here, so the bar starts 14 * 7 = 98 pixels wide.
  bar_.GetSurface().Blit(kBarX, kBarY, kGaugeSegmentWidth * segments_, kBarStripHeight, &gaugeSheet_, 0, 0);
  SetAlpha(WindowDensity());
  namePlate_.Show(0);
  base_.Show(0);
}

void MessageWindow::DrawName(const char* name) {
  _TEXTSURFACE& surface = name_.GetSurface();
  surface.SetFont(nullptr, 0);
  surface.SetFontSize(kDefaultFontSize);
  if (NameHidden(name)) {
    namePlate_.Show(0);
    return;
  }
  surface.DrawText(PadName(name).c_str(), kTextPlain, kWhite, nullptr);
  namePlate_.Show(1);
}

void MessageWindow::DrawText(int32_t fontSize, const char* text, int32_t centre) {
  _TEXTSURFACE& surface = text_.GetSurface();
  surface.SetFont(nullptr, 0);
  surface.SetFontSize(fontSize ? fontSize : kDefaultFontSize);
  const GameRecords& records = Records();
  const MessageState& message = *records.message;
  int32_t speed = TextSpeedMs({records.config->autoSpeed, message.autoMode, records.state->loadChosen,
                               message.skipState, message.commandId});
  std::string shown = text ? text : "";
  if (centre) {
    shown = CentreLines(shown.c_str());
    speed = 0;
  }
  surface.SetTextSpeed(speed);
  surface.DrawText(shown.c_str(), speed ? kTextTyped : kTextPlain, kWhite, nullptr);
}

int MessageWindow::CheckTextShown(int32_t finish) {
  _TEXTSURFACE& surface = text_.GetSurface();
  if (surface.IsTextComplete()) return 1;
  if (finish) surface.SetTextSpeed(0);
  return 0;
}

// The button counts from 1 and must already be within 1..4, as it indexes the places unchecked. It
// also picks the sheet row: button 3 is copied from y 2 * 24 = 48.
void MessageWindow::DrawButton(int32_t button, int32_t column) {
  const ButtonPlace& place = kButtonPlaces[button - 1];
  frame_.GetSurface().Blit(place.x, place.y, kButtonWidth, kButtonHeight, &buttonSheet_, column,
                           (button - 1) * kButtonHeight);
}

void MessageWindow::SetButton(int32_t look, int32_t button) {
  const int32_t column = ButtonLookColumn(look);
  if (column >= 0 && IsMessageButton(button)) {
    DrawButton(button, column);
    Records().buttons->buttonState[button - 1] = look;
  }
  // Forgetting the hover lets the next HitButton light the button again, and keeps it from
  // painting the normal look over the one just drawn.
  hovered_ = 0;
}

void MessageWindow::SetAlpha(int32_t alpha) {
  colour_.SetAlpha(alpha);
  nameColour_.SetAlpha(alpha);
}

void MessageWindow::Show(int32_t flag) {
  MenuButtonState& buttons = *Records().buttons;
  base_.Show(flag && buttons.windowAllowed ? 1 : 0);
  // The request is recorded even when the script withholds the window, so windowShown can be set
  // while base_ is hidden.
  buttons.windowShown = flag;
}

void MessageWindow::ShowCursor(int32_t flag) {
  cursorShown = flag ? 1 : 0;
  cursor_.Show(uint32_t(cursorShown));
}

void MessageWindow::BlinkCursor() {
  const uint32_t now = GameClockNow();
  if (!CursorStepDue(now, cursorLastStep_)) return;
  cursorFrame_ = NextCursorFrame(cursorFrame_);
  cursorLastStep_ = now;
  cursor_.GetSurface().Blit(0, 0, kCursorWidth, kCursorHeight, &cursorSheet_, cursorFrame_ * kCursorWidth, 0);
}

int MessageWindow::HitButton(int32_t x, int32_t y) {
  // The button tables hold four entries: other regions are no buttons.
  int32_t region = clickMap_.RegionAt(uint32_t(x), uint32_t(y));
  if (!IsMessageButton(region)) region = 0;
  // Without a wait the button is still answered, but the lit look is left as it is.
  if (Records().message->waitKind == 0) return region;
  const int32_t* states = Records().buttons->buttonState;
  const int32_t hovered = region && ButtonHoverable(states[region - 1]) ? region : 0;
  if (hovered != hovered_) {
    if (hovered_) DrawButton(hovered_, kButtonNormalColumn);
    if (hovered) DrawButton(hovered, kButtonHoveredColumn);
    hovered_ = hovered;
  }
  return region;
}

int MessageWindow::AnimateSegments(int32_t to, _INPUTSTATE& input) {
  const bool rising = to > segments_;
  const int32_t step = rising ? 1 : -1;
  _FILESURFACE& bar = bar_.GetSurface();
  // Set one interval back so that the first frame is drawn without waiting 100 ms.
  uint32_t last = GameClockNow() - kGaugeFrameMs;
  // Segments count from 0. Rising from 7 to 9 fills 7, then 8; falling from 7 to 5 empties 6, then
  // 5. Falling to 0 ends at -1, so the index must stay signed.
  for (int32_t segment = rising ? segments_ : segments_ - 1; segment != (rising ? to : to - 1); segment += step) {
    for (int32_t shown = 0; shown < kGaugeFrameCount;) {
      input.Poll();
      // Skipping answers 1 because the caller then draws the final bar itself; 0 is kept for a
      // failed pump.
      if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) {
        input.Reset();
        return 1;
      }
      const uint32_t now = GameClockNow();
      if (now - last >= kGaugeFrameMs) {
        const int32_t frame = rising ? shown : kGaugeFrameCount - 1 - shown;
        // A frame is 18 wide for a 14-wide segment, so it starts 2 pixels early and overlaps both
        // neighbours: segment 7 starts at 4 - 2 + 7 * 14 = 100.
        bar.Blit(kBarX - 2 + segment * kGaugeSegmentWidth, 0, kGaugeFrameWidth, kGaugeFrameHeight, &gaugeSheet_,
                 frame * kGaugeFrameWidth, kGaugeFrameY);
        last = now;
        ++shown;
      }
      if (Framework().videoLayer->Update(0) != 0) return 0;
    }
  }
  return 1;
}

int MessageWindow::AnimateGauge(int32_t value, int32_t animate, _INPUTSTATE& input, _AUDIOCHANNEL& channel) {
  const int32_t n = GaugeSegments(value);
  if (animate && n != segments_) {
    if (channel.GetState() == kAudioPlaying) channel.Command(kAudioStop);
    channel.SetVolume(Records().config->effectsVolume);
    channel.Load(n > segments_ ? "SYS_SE05.wav" : "SYS_SE06.wav");
    channel.Command(kAudioPlay);
    Framework().audioLayer->Update(0);
    if (!AnimateSegments(n, input)) return 0;
  }
  // segments_ still holds the old count here, so this also runs after an animation, finished or
  // skipped: the bar is cleared and drawn whole, replacing the animation's frames. With n at 0
  // clearing is enough.
  if (n != segments_) {
    _FILESURFACE& bar = bar_.GetSurface();
    bar.SetAlphaAll(0);
    if (n) bar.Blit(kBarX, kBarY, kGaugeSegmentWidth * n, kBarStripHeight, &gaugeSheet_, 0, 0);
  }
  segments_ = n;
  return 1;
}
