#pragma once
// The info window in the top-left corner: the date, the weekday, the
// player's money and a picture of the location the background shows.
#include <cstdint>

#include "game/system/audio_channels.h"
#include "game/system/game_layers.h"

class InfoWindow {
 public:
  InfoWindow();

  // Shown with flag when the switch, the window's own flag and the script
  // allow it; during the in-game menu with the switch alone.
  void Show(int32_t flag);
  // Base alpha 128 with flag 1, else 255.
  void SetTranslucent(int32_t flag);
  // Opaque while the point is over the panel, else as `infoTranslucent` asks.
  void UpdateAlpha(int32_t x, int32_t y);
  // The base chosen for screen captures when it may be shown.
  void SelectForCapture();
  // The location picture of the background; 0 for an event picture (the
  // window hides) or a name the table does not hold.
  int ShowSite();
  // A month above 9 and a weekday outside 1..7 are left out.
  void DrawDate(int32_t date, int32_t weekday);
  // The whole window composed into target's 160x160 surface.
  void Redraw(_FILELAYER& target);
  // The new date, turning a page over it when the window is seen; 0 when
  // the frame pump failed.
  int TurnPage(int32_t date, int32_t weekday);
  // The money, rolled in with its sound when animate is set and the window
  // is seen; 0 for a value outside 0..99999 (nothing changes) or a failed
  // frame pump.
  int RollMoney(int32_t money, int32_t animate, _AUDIOCHANNEL& channel);

  int32_t shown = 1;  // the window's own flag: 0 over an event picture

 private:
  // Whether the switch, the own flag and the script all let it be seen.
  bool MayBeSeen() const;
  void DrawMoney(int32_t money);
  void ShowSitePicture(const char* picture);

  _SURFACELAYER base_;
  _FILELAYER window_;
  _FILELAYER day_;
  _FILELAYER week_;
  _FILELAYER money_;
  _FILELAYER site_;
  _FILESURFACE daySheet_;
  _FILESURFACE weekSheet_;
  _FILESURFACE moneySheet_;
};
