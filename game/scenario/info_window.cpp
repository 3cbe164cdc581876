/*
 * Draws and animates the info window: a panel with date, weekday, money and place name, each on
 * its own layer under one base layer. Showing or fading the base governs the whole window, and the
 * parts are redrawn from digit and weekday sheets. Visibility combines three sources: `shown`,
 * which follows the background, the player's switch in the configuration and the script's
 * permission in the shared records. The page turn and the money roll run their own frame loops, so
 * the caller waits until they end or a frame fails.
 */
#include "game/scenario/info_window.h"

#include <memory>

#include "game/scenario/info_rules.h"
#include "game/scenario/message_rules.h"
#include "game/screens/game_records.h"
#include "game/system/framework_host.h"

namespace {

constexpr int32_t kPanelSize = 160;
constexpr float kBaseX = 0, kBaseY = 4;
// These offsets are within the 160x160 panel. The comma's x of 80 is the money's 56 plus the 24 px
// of its first two digits.
constexpr int32_t kMoneyX = 56, kMoneyY = 131;
constexpr int32_t kMoneyWidth = 68;
// The comma and a blank of the same size are taken from the panel; the
// money sheet keeps them right of its digits.
constexpr int32_t kCommaX = 80, kCommaY = 142, kBlankX = 90;
constexpr int32_t kCommaWidth = 8, kCommaHeight = 10;
constexpr int32_t kSheetCommaX = 120;
constexpr const char* kStartPlace = "fr_ad624";
// Capture selection of the base and, through it, of its parts.
constexpr uint32_t kSelectWithChildren = 2;

// Transparent black.
void Clear(_FILESURFACE& surface) {
  surface.Fill(0);
  surface.SetAlphaAll(0);
}

int32_t InfoSwitch() { return Records().config->infoWindowOn; }

// Records the picture name so that ShowSite can draw the same place again after a load.
void CopyPlaceName(const char* picture) {
  MenuButtonState* buttons = Records().buttons;
  if (buttons) CopyIntoField(buttons->placeName, sizeof buttons->placeName, picture, true);
}

}  // namespace

InfoWindow::InfoWindow()
    : base_(kPanelSize, kPanelSize, 30001, "FRM_INFOWINBASE"),
      window_("fr_ad001", 30002, "FRM_INFOWINDOW"),
      day_(76, 24, 30003, "FRM_INFO_DAY"),
      week_(60, 20, 30004, "FRM_INFO_WEEK"),
      money_(kMoneyWidth, kMoneyDigitHeight, 30005, "FRM_INFO_MONEY"),
      site_(136, 28, 30006, "FRM_INFO_SITE"),
      daySheet_("fr_ad003"),
      weekSheet_("fr_ad004"),
      moneySheet_(128, kMoneyDigitHeight) {
  base_.AddChild(&window_);
  base_.AddChild(&day_);
  base_.AddChild(&week_);
  base_.AddChild(&money_);
  base_.AddChild(&site_);
  base_.SetPosition(kBaseX, kBaseY);
  window_.SetPosition(0, 0);
  day_.SetPosition(42, 28);
  week_.SetPosition(50, 90);
  money_.SetPosition(float(kMoneyX), float(kMoneyY));
  site_.SetPosition(12, 60);
  base_.Show(0);
  Clear(day_.GetSurface());
  Clear(week_.GetSurface());
  Clear(money_.GetSurface());
  Clear(moneySheet_);
  moneySheet_.LoadImageRect(0, 0, 10 * kMoneyDigitWidth, kMoneyDigitHeight, "fr_ad005", 0, 0);
  _FILESURFACE& panel = window_.GetSurface();
  // The comma and the blank go into the sheet's last 8 px column, one above the other: digits take
  // 0..119, the comma rows 0..9 and the blank rows 10..19. This must come before DrawMoney, which
  // overwrites the comma's place on the panel.
  moneySheet_.Blit(kSheetCommaX, 0, kCommaWidth, kCommaHeight, &panel, kCommaX, kCommaY);
  moneySheet_.Blit(kSheetCommaX, kCommaHeight, kCommaWidth, kCommaHeight, &panel, kBlankX, kCommaY);
  DrawDate(710, 7);
  DrawMoney(20000);
  ShowSitePicture(kStartPlace);
  shown = 1;
}

bool InfoWindow::MayBeSeen() const { return shown && InfoSwitch() && Records().buttons->infoAllowed; }

// During command 4, the command menu, the player's switch alone decides; otherwise all three
// conditions must hold. A flag of 0 hides the window in either case.
void InfoWindow::Show(int32_t flag) {
  const int32_t s = InfoSwitch();
  const bool seen = Records().message->commandId == 4 ? s != 0 : MayBeSeen();
  base_.Show(flag && seen ? 1 : 0);
}

void InfoWindow::SetTranslucent(int32_t flag) { base_.SetAlpha(flag == 1 ? 128 : 255); }

void InfoWindow::UpdateAlpha(int32_t x, int32_t y) {
  if (!(shown && InfoSwitch())) return;
  // The window turns opaque under the pointer, and stays opaque when translucency is off.
  const bool over = window_.HitTest(uint32_t(x), uint32_t(y)) != 0;
  base_.SetAlpha(over || !Records().buttons->infoTranslucent ? 255 : 128);
}

void InfoWindow::SelectForCapture() {
  if (MayBeSeen()) SelectLayerForCapture(&base_, kSelectWithChildren);
}

void InfoWindow::ShowSitePicture(const char* picture) {
  Clear(site_.GetSurface());
  site_.GetSurface().LoadInto(picture);
  CopyPlaceName(picture);
}

// Brings the place name in line with the current background. Answers 0 for an event picture, which
// hides the window, and for a name without a picture, which leaves everything as it was.
int InfoWindow::ShowSite() {
  GameRecords& records = Records();
  const char* background = records.background->name;
  // After a load the saved place name is drawn, not one looked up from the background. Only
  // `shown` is updated; the base layer's visibility is left to later calls.
  if (records.state->loadChosen) {
    Clear(site_.GetSurface());
    site_.GetSurface().LoadInto(records.buttons->placeName);
    shown = !background[0] || IsEventBackground(background) ? 0 : 1;
    return 1;
  }
  if (IsEventBackground(background)) {
    shown = 0;
    base_.Show(0);
    return 0;
  }
  const char* picture = LocationPicture(background);
  if (!picture) return 0;
  ShowSitePicture(picture);
  shown = 1;
  base_.Show(uint32_t(InfoSwitch() ? 1 : 0));
  if (records.buttons->infoAllowed == 0) base_.Show(0);
  return 1;
}

void InfoWindow::DrawDate(int32_t date, int32_t weekday) {
  _FILESURFACE& day = day_.GetSurface();
  Clear(day);
  DigitCell cells[3];
  const int32_t count = DateDigits(date, cells);
  for (int32_t i = 0; i < count; ++i) {
    day.Blit(cells[i].x, 0, kDayDigitWidth, kDayDigitHeight, &daySheet_, cells[i].digit * kDayDigitWidth, 0);
  }
  _FILESURFACE& week = week_.GetSurface();
  Clear(week);
  const int32_t x = WeekdayCellX(weekday);
  // A weekday outside 1..7 leaves the field blank, as it was cleared above.
  if (x >= 0) week.Blit(0, 0, 60, 20, &weekSheet_, x, 0);
}

// Paints the whole window flat onto one layer. The offsets repeat those of the constructor and
// must change with them. The panel goes first, as the parts are blended over it.
void InfoWindow::Redraw(_FILELAYER& target) {
  _FILESURFACE& surface = target.GetSurface();
  surface.Blit(0, 0, kPanelSize, kPanelSize, &window_.GetSurface(), 0, 0);
  surface.BlitBlend(42, 28, 76, 24, &day_.GetSurface(), 0, 0);
  surface.BlitBlend(50, 90, 60, 20, &week_.GetSurface(), 0, 0);
  surface.BlitBlend(kMoneyX, kMoneyY, kMoneyWidth, kMoneyDigitHeight, &money_.GetSurface(), 0, 0);
  surface.BlitBlend(12, 60, 136, 28, &site_.GetSurface(), 0, 0);
  target.SetPosition(kBaseX, kBaseY);
}

int InfoWindow::TurnPage(int32_t date, int32_t weekday) {
  // When the window is off or messages are skipped, the date changes without the animation.
  if (Records().buttons->infoAllowed == 0 || InfoSwitch() == 0 || Records().message->skipState != 0) {
    DrawDate(date, weekday);
    return 1;
  }
  static const char* const kNames[3] = {"FRM_INFONEXT01", "FRM_INFONEXT02", "FRM_INFONEXT03"};
  std::unique_ptr<_FILELAYER> pages[3];
  for (int32_t i = 0; i < 3; ++i) {
    pages[i] = std::make_unique<_FILELAYER>(kPanelSize, kPanelSize, 30007 + i, kNames[i]);
    // The copies are painted before DrawDate, so the old date is on the turning pages while the
    // new one appears beneath.
    Redraw(*pages[i]);
    pages[i]->SetAlpha(128);
  }
  DrawDate(date, weekday);
  const float centre = float(kPanelSize) / 2;
  uint32_t last = GameClockNow();
  for (int32_t a = kPageTurnStartAlpha;;) {
    const uint32_t now = GameClockNow();
    // At most one step is taken per frame, so slow frames lengthen the turn. From 192 the 39th
    // step gives -3 and ends it, after at least 1248 ms.
    if (now - last >= kPageTurnStepMs) {
      a -= kPageTurnAlphaStep;
      last = now;
      if (a < 0) return 1;
    }
    for (int32_t i = 0; i < 3; ++i) {
      pages[i]->SetRotation(centre, centre, 0, 0, 0, PageCopyAngle(a, i));
      pages[i]->SetAlpha(PageCopyAlpha(a, i));
    }
    if (Framework().videoLayer->Update(0) != 0) return 0;
  }
}

void InfoWindow::DrawMoney(int32_t money) {
  _FILESURFACE& surface = money_.GetSurface();
  Clear(surface);
  DigitCell cells[5];
  const int32_t count = MoneyDigits(money, cells);
  for (int32_t i = 0; i < count; ++i) {
    surface.Blit(cells[i].x, 0, kMoneyDigitWidth, kMoneyDigitHeight, &moneySheet_,
                 cells[i].digit * kMoneyDigitWidth, 0);
  }
  // The comma is drawn on the panel, not on the money layer. Below 1000 the blank is copied over
  // it, or the comma of an earlier figure would stay.
  window_.GetSurface().Blit(kCommaX, kCommaY, kCommaWidth, kCommaHeight, &moneySheet_, kSheetCommaX,
                            MoneyHasComma(money) ? 0 : kCommaHeight);
}

// Shows a new figure, rolling it in from above when asked and visible. Answers 0 for a figure it
// cannot show or a failed frame.
int InfoWindow::RollMoney(int32_t money, int32_t animate, _AUDIOCHANNEL& channel) {
  // A negative value is refused as one above the five places is.
  if (!MoneyShowable(money)) return 0;
  // Copied before DrawMoney, so this layer keeps the old figure while money_ takes the new one.
  _FILELAYER old(money_, 30010, "FRM_INFOMONEY2");
  base_.AddChild(&old);
  old.SetPosition(float(kMoneyX), float(kMoneyY));
  DrawMoney(money);
  if (!animate || !MayBeSeen()) return 1;
  if (channel.GetState() == kAudioPlaying) channel.Command(kAudioStop);
  channel.SetVolume(Records().config->effectsVolume);
  channel.Load("SYS_SE03.wav");
  channel.Command(kAudioPlay);
  Framework().audioLayer->Update(0);
  int answer = 1;
  // Frame k has the new figure 20 - 2k px above its place and the old one
  // 2k px below; each layer shows only the rows inside the 20-px window.
  for (int32_t k = 1; k <= kMoneyRollFrames; ++k) {
    const int32_t moved = k * kMoneyRollStep;
    // For k = 1 the new figure shows its rows 18..19 at the top and the old one its rows 0..17,
    // moved down 2 px. Together they always fill 20 rows.
    const SurfaceRect incoming{0, kMoneyDigitHeight - moved, kMoneyWidth, kMoneyDigitHeight};
    const SurfaceRect outgoing{0, 0, kMoneyWidth, kMoneyDigitHeight - moved};
    money_.SetSourceRect(&incoming);
    old.SetSourceRect(&outgoing);
    old.SetPosition(float(kMoneyX), float(kMoneyY + moved));
    // On the last step the old figure has no rows left to show.
    if (moved == kMoneyDigitHeight) old.Show(0);
    if (Framework().videoLayer->Update(0) != 0) {
      answer = 0;
      break;
    }
  }
  const SurfaceRect whole{0, 0, kMoneyWidth, kMoneyDigitHeight};
  // Also reached after a failed frame; otherwise money_ would keep showing only a strip of its
  // rows.
  money_.SetSourceRect(&whole);
  money_.SetPosition(float(kMoneyX), float(kMoneyY));
  return answer;
}
