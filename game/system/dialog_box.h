#pragma once
// The box the three dialogs share: a 420x106 canvas at (190, 206) carrying
// the frame picture, the colour plate and the text, with its buttons drawn
// as cells of one sheet into the frame and found under the mouse through a
// click map. The box owns its layers and map; they go with it.
#include <cstdint>

#include "game/system/click_map.h"
#include "game/system/dialog_scene.h"
#include "game/system/dialog_zoom.h"
#include "game/system/game_layers.h"
#include "game/system/input_state.h"

struct DialogLook {
  const char* base;
  const char* frame;
  const char* colour;
  const char* text;
  int32_t baseOrder, frameOrder, colourOrder, textOrder;
  const char* framePicture;
  const char* frameAlpha;  // grey mask over the whole frame, or null
  int buttons;             // 1 or 2
  int32_t buttonX[2];      // in the frame
  uint32_t mapX, mapY;     // the click map on the screen
};

// ConfirmQuit's box, ConfirmDialog's (Yes and No) and NoticeDialog's (OK).
extern const DialogLook kQuitLook;
extern const DialogLook kQuestionLook;
extern const DialogLook kNoticeLook;

inline constexpr int kYesButton = 1;
inline constexpr int kNoButton = 2;

// The pause after a pressed look before the dialog goes on.
inline constexpr uint32_t kPressedMs = 150;

class DialogBox {
 public:
  // Built with both buttons normal and the text drawn; not yet shown.
  DialogBox(const DialogLook& look, const char* text);

  _SURFACELAYER& Base() { return base_; }

  // The button under the mouse, 0 for none; the button under it looks lit,
  // the one it left normal again.
  int Track(const _INPUTSTATE& input);

  // The pressed look of a button, one frame and the pause; false when the
  // frame pump failed.
  bool Press(int button);
  // No pressed and Yes normal again, for the answer by Esc or the right
  // button; false when the frame pump failed.
  bool PressNoByEscape();

 private:
  enum Cell : int32_t { kNormal = 0, kLit = 1, kPressed = 3 };
  void Draw(int button, Cell cell);

  const DialogLook& look_;
  _SURFACELAYER base_;
  _FILELAYER frame_;
  _FILELAYER colour_;
  _TEXTLAYER text_;
  _CLICKMAP map_;
  int lit_ = 0;
};

// The close box or a released F12 (after the frame's Poll).
bool QuitAsked(const _INPUTSTATE& input);

// Zooms the box away and runs the quit confirmation over it; when the
// player goes on, zooms the box back. False when the program is ending.
bool OfferQuit(DialogScene& scene, ScriptContext& context, DialogBox& box);
