#pragma once
// The message window at the bottom of the screen: the story text, the
// speaker's name plate, the blink cursor, the four buttons and the condition
// gauge. Command 0 fills it; the scenario loop hovers, clicks and completes
// its text.
#include <cstdint>

#include "game/system/audio_channels.h"
#include "game/system/click_map.h"
#include "game/system/game_layers.h"

class _INPUTSTATE;

class MessageWindow {
 public:
  MessageWindow();

  // The name plate with the speaker centred, hidden for none, sound words
  // and inner voices.
  void DrawName(const char* name);
  // fontSize 0 means 24; a centred text is laid out in three lines and
  // drawn at once, any other typed at the speed the settings ask.
  void DrawText(int32_t fontSize, const char* text, int32_t centre);
  // 1 when the typed text is complete; else, with finish, the rest is drawn
  // at once and the answer is 0.
  int CheckTextShown(int32_t finish);
  int IsTextComplete() { return CheckTextShown(0); }
  void CompleteText() { CheckTextShown(1); }
  // look 0 disabled, 1 normal, 2 pressed, recorded in the button states; any
  // other look only forgets the hovered button.
  void SetButton(int32_t look, int32_t button);
  // The window density on the colour layers.
  void SetAlpha(int32_t alpha);
  // The window, kept hidden while the script does not allow it.
  void Show(int32_t flag);
  void ShowCursor(int32_t flag);
  // The cursor's next frame once 67 ms have passed since the last step.
  void BlinkCursor();
  // The button (1..4) under the point, 0 when none; while the loop waits the
  // hovered button is lit.
  int HitButton(int32_t x, int32_t y);
  // The gauge at value / 10 segments, with animate changed one segment after
  // another to its sound; 0 when the frame pump failed.
  int AnimateGauge(int32_t value, int32_t animate, _INPUTSTATE& input, _AUDIOCHANNEL& channel);

  int32_t cursorShown = 0;

 private:
  void DrawButton(int32_t button, int32_t column);
  int AnimateSegments(int32_t to, _INPUTSTATE& input);

  _SURFACELAYER base_;
  _SURFACELAYER namePlate_;
  _FILELAYER frame_;
  _FILELAYER colour_;
  _FILELAYER nameFrame_;
  _FILELAYER nameColour_;
  _TEXTLAYER text_;
  _TEXTLAYER name_;
  _FILELAYER cursor_;
  _FILELAYER condition_;
  _FILELAYER bar_;
  _FILESURFACE cursorSheet_;
  _FILESURFACE buttonSheet_;
  _FILESURFACE gaugeSheet_;
  _CLICKMAP clickMap_;
  int32_t segments_ = 7;
  int32_t hovered_ = 0;
  // The blink cursor's frame and the clock of its last step.
  int32_t cursorFrame_ = 0;
  uint32_t cursorLastStep_ = 0;
};
