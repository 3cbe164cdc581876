// SystemMessageBox: a plain box of the framework's own, with no pictures:
// a red plate, the text and one or two labels tinted under the mouse.
#include "game/system/dialog_zoom.h"
#include "game/system/dialogs.h"
#include "game/system/game_layers.h"
#include "game/system/input_state.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000FF;  // 0xRRGGBB
constexpr float kBoxX = 250, kBoxY = 200, kLabelY = 270;
// A lone YES spans 380 to 428, close to the middle of the plate at 400 (250 plus half of 300).
// With two labels they sit to either side of it.
constexpr float kYesX = 350, kLoneYesX = 380, kNoX = 450;
constexpr int32_t kLabelWidth = 48, kLabelHeight = 20;

void Label(_TEXTLAYER& layer, const char* text, float x) {
  layer.SetPosition(x, kLabelY);
  layer.GetSurface().DrawText(text, 0, kWhite, nullptr);
}

}  // namespace

// Blocks in its own frame loop until answered. The result is 1 for YES, 2 for NO, and 0 for a
// cancel with two labels or a failed frame pump, so a caller cannot tell those last two apart.
int SystemMessageBox(const char* text, int twoButtons) {
  _FILELAYER plate(300, 100, 16770007, "__SYSMESBOX_BG");
  _TEXTLAYER message(310, 65, 16770008, "__SYSMESBOX_TXT");
  _TEXTLAYER yes(kLabelWidth, kLabelHeight, 16770009, "__SYSMESBOX_YES");
  _TEXTLAYER no(kLabelWidth, kLabelHeight, 16770010, "__SYSMESBOX_NO");
  plate.GetSurface().Fill(kRed);
  plate.SetPosition(kBoxX, kBoxY);
  message.SetPosition(kBoxX, kBoxY);
  message.GetSurface().DrawText(text, 0, kWhite, nullptr);
  Label(yes, "YES", twoButtons ? kYesX : kLoneYesX);
  Label(no, "NO", kNoX);
  no.Show(twoButtons ? 1 : 0);

  _INPUTSTATE input;
  for (;;) {
    input.Poll();
    const uint32_t x = uint32_t(input.mouse.x), y = uint32_t(input.mouse.y);
    // NO is tested only with two labels, so a hidden NO can never return 2. YES is tested first.
    const int over = yes.HitTest(x, y) ? 1 : twoButtons && no.HitTest(x, y) ? 2 : 0;
    yes.SetColour(over == 1 ? kBlue : kWhite);
    no.SetColour(over == 2 ? kBlue : kWhite);
    // Space and Enter need the mouse over a label just like a click, because `over` is also the
    // return value.
    if (over && (input.WasReleased(kInputLeftButton) || input.WasReleased(kInputSpace) ||
                 input.WasReleased(kInputEnter))) {
      return over;
    }
    // With a single label there is nothing to refuse, so cancelling counts as YES.
    if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) return twoButtons ? 0 : 1;
    if (!DialogFramePumped()) return 0;
  }
}
