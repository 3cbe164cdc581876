/*
 * Runs the command menu of a day part as a loop over one current page. RunCommandMenu reads the
 * day's registers, skips the menu when the day part is over, and otherwise prepares the windows
 * and music and hands over to a CommandMenu. Each frame polls the input, updates the hover, then
 * serves clicks, the history and going back, in that order. Choices are left in script registers
 * for the caller, and leaving normally undoes the window changes made at the start. An answer of 0
 * ends the program's run; 1 means the menu is done, including a return to the title or a loaded
 * game.
 */
#include "game/screens/command_menu.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/scenario/chip_select_rules.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/restore_after_load.h"
#include "game/scenario/save_load_screen.h"
#include "game/scenario/scene.h"
#include "game/screens/command_menu_rules.h"
#include "game/screens/config_screen.h"
#include "game/screens/game_records.h"
#include "game/screens/history_screen.h"
#include "game/screens/menu_sounds.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "game/work/shift_records.h"
#include "game/work/work_scenes.h"
#include "game/work/work_variables.h"

namespace {

// Differs from 0 and 1, the two answers Run passes to its caller, so the parts of a frame can
// return either kind through one int.
constexpr int kGoOn = -1;  // the menu stays open

constexpr int32_t kFirstTabOrder = 21006;  // tab i at 21006 - i
constexpr int32_t kFirstNameOrder = 22001;
constexpr float kStartTop = 128;
constexpr int32_t kMenuTempIndex = 2;    // order 901, below the menu
constexpr int32_t kTitleTempIndex = 1;
constexpr int32_t kTitleFadeStep = 26;   // ten steps to opaque
constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kMessageFontSize = 24;

constexpr uint32_t kPressMs = 200;
constexpr uint32_t kVisitPauseMs = 500;
constexpr uint32_t kScreenPressMs = 150;

// The message window's buttons and their looks.
constexpr int32_t kSkipButton = 1, kHistoryButton = 2, kConfigButton = 3, kSaveButton = 4;
constexpr int32_t kButtonNormal = 1, kButtonPressed = 2;

// Pages; 1, 4 and 5 are the tabs whose pages come from the factory.
constexpr int32_t kTabPage = 0, kProfilesPage = 1, kVisitPage = 3, kMapPage = 4, kItemsPage = 5, kSystemPage = 6;
// Page numbers and tab numbers must agree for these three: PageObject looks page_ up in this list,
// and OpenFactoryPage stores the tab as the page.
constexpr int32_t kFactoryTabs[] = {kTabProfiles, kTabMap, kTabItems};
constexpr int32_t kSystemButtons = 5;
constexpr int32_t kLoadButton = 1, kSaveListButton = 2, kConfigListButton = 3, kTitleButton = 4, kQuitButton = 5;

constexpr int32_t kDateMapDay = 718;  // the map tab ends the menu at once

// Owns the layers and pages of one menu and lives for one Run. page_ says what the shared layers
// mean at the moment: the tab layers serve as tabs, as the label of an open page, or as the system
// buttons. Page changes animate first and set page_ last, so a failed frame returns 0 without
// having switched.
class CommandMenu {
 public:
  CommandMenu(ScriptContext& context, Scene& scene, const MenuStart& start, bool evening, MenuPageFactory make);
  CommandMenu(const CommandMenu&) = delete;
  CommandMenu& operator=(const CommandMenu&) = delete;

  int Run();

 private:
  int32_t Register(uint32_t index) const {
    int32_t value = 0;
    vars_.GetRegister(index, &value);
    return value;
  }
  // The factory page that is open now; null on the tab, visit and system pages.
  MenuPage* PageObject() const {
    for (size_t i = 0; i < std::size(kFactoryTabs); ++i)
      if (kFactoryTabs[i] == page_) return pages_[i].get();
    return nullptr;
  }
  // Finds a page by its tab while it is still being opened, when page_ is still the tab page and
  // PageObject would give null.
  MenuPage* PageOfTab(int32_t tab) const {
    for (size_t i = 0; i < std::size(kFactoryTabs); ++i)
      if (kFactoryTabs[i] == tab) return pages_[i].get();
    return nullptr;
  }

  // Drawing.
  void DrawTab(int32_t layer, SheetCell cell);
  void DrawName(int32_t button, SheetCell cell);
  void DrawStartLooks();
  void ShowTabs(bool shown);
  void ShowNames(int32_t count, bool shown);
  void DrawHover(int32_t control, MenuLook look);

  // The animations; 0 when the frame pump failed.
  int Spread(bool open);
  int Slide(bool sound, bool open);
  int SlideNames(bool open, int32_t count);
  int Pause(uint32_t ms);

  // The frame's parts; each answers kGoOn or the menu's answer.
  int CloseRequest();
  void Hover();
  int Click();
  int PageClick();
  int TabClick(int32_t tab);
  int OpenProfiles();
  int Rest();
  int OpenVisit();
  int MapOnMapDay();
  int OpenFactoryPage(int32_t tab);
  int OpenSystem();
  int VisitClick(int32_t button);
  int SystemClick(int32_t button);
  int BackToTitle();
  int WindowButton(int32_t button);
  int History();
  int Back();
  int PageStep(MenuStep step);
  int NamesAway(int32_t count);
  int ColumnBack(bool sound);
  int Leave();

  void StopSkipping();
  void PressButton(int32_t button);
  void HideView();
  void RestoreView();
  int32_t ControlUnder(int32_t first, int32_t count, bool names) const;

  ScriptContext& context_;
  Scene& scene_;
  ContextWorkVariables vars_;
  GameStateRecord& state_;
  MessageState& message_;
  ConfigRecord& config_;
  MenuButtonState& buttons_;
  _INPUTSTATE& input_;
  _AUDIOCHANNEL& channel_;
  const MenuStart start_;
  const bool evening_;
  // Read through vars_ in the constructor, so it must stay declared after it. It keeps the value
  // from the menu's opening, even once VisitClick writes the register.
  const int32_t lastVisited_;

  int32_t page_ = kTabPage;
  int32_t hovered_ = 0;  // tab, system button + 1 or visit button + 1; 0 none
  // Set once RestoreAfterLoad has succeeded; Leave then treats the info window differently.
  bool loaded_ = false;
  // Raised by a click or by a page and served by Run in the place of a right click.
  bool backRequest_ = false;
  bool historyRequest_ = false;
  // The message window button under the mouse in this frame, 0 on the map page.
  int32_t windowButton_ = 0;
  int x_ = 0, y_ = 0;

  // Built in this order, destroyed in the reverse one: the pages first.
  _FILESURFACE sheet_;
  std::unique_ptr<_FILELAYER> tabs_[kMenuTabCount];
  std::unique_ptr<_FILELAYER> names_[kMenuNameButtonCount];
  StatusSnapshot snapshot_{};
  std::unique_ptr<MenuShared> shared_;
  std::unique_ptr<MenuPage> pages_[std::size(kFactoryTabs)];
};

CommandMenu::CommandMenu(ScriptContext& context, Scene& scene, const MenuStart& start, bool evening,
                         MenuPageFactory make)
    : context_(context),
      scene_(scene),
      vars_(context),
      state_(*Records().state),
      message_(*Records().message),
      config_(*Records().config),
      buttons_(*Records().buttons),
      input_(scene.inputRecord),
      channel_(scene.sound.System()),
      start_(start),
      evening_(evening),
      lastVisited_(Register(kMenuVisitRegister)),
      sheet_("fr_ac001") {
  char name[kLayerNameSize];
  for (int32_t i = 0; i < kMenuTabCount; ++i) {
    std::snprintf(name, sizeof name, "FRM_BASECMD%02d", int(i + 1));
    tabs_[i] = std::make_unique<_FILELAYER>(kTabWidth, kMenuRowHeight, kFirstTabOrder - i, name);
  }
  for (int32_t i = 0; i < kMenuNameButtonCount; ++i) {
    std::snprintf(name, sizeof name, "FRM_NAMECMD%02d", int(i + 1));
    names_[i] = std::make_unique<_FILELAYER>(kNameWidth, kMenuRowHeight, kFirstNameOrder + i, name);
    const MenuPoint place = NameButtonPlace(i);
    names_[i]->SetPosition(place.x, place.y);
    names_[i]->Show(0);
  }
  // The snapshot goes into the shared record, so it has to be read before that is built.
  ReadStatusSnapshot(vars_, &snapshot_);
  shared_.reset(new MenuShared{scene, context, sheet_, {}, {}, snapshot_, Register(kDateRegister),
                               Register(kWeekdayRegister), evening});
  for (int32_t i = 0; i < kMenuTabCount; ++i) shared_->tabs[i] = tabs_[i].get();
  for (int32_t i = 0; i < kMenuNameButtonCount; ++i) shared_->nameButtons[i] = names_[i].get();
  // Made last: the factory is given the shared record, whose layer pointers are null until the two
  // loops above have filled them.
  for (size_t i = 0; i < std::size(kFactoryTabs); ++i) pages_[i] = make(kFactoryTabs[i], *shared_);
}

// Layers count from 0 while TabCell counts tabs from 1, so tab t normally belongs on layer t - 1.
// An open page draws its own tab's cell on layer 0 instead.
void CommandMenu::DrawTab(int32_t layer, SheetCell cell) {
  tabs_[layer]->GetSurface().Blit(0, 0, kTabWidth, kMenuRowHeight, &sheet_, cell.x, cell.y);
}

void CommandMenu::DrawName(int32_t button, SheetCell cell) {
  names_[button]->GetSurface().Blit(0, 0, kNameWidth, kMenuRowHeight, &sheet_, cell.x, cell.y);
}

void CommandMenu::DrawStartLooks() {
  for (int32_t t = 1; t <= kMenuTabCount; ++t)
    DrawTab(t - 1, TabCell(t, TabStartLook(t, evening_, start_.date), evening_));
}

void CommandMenu::ShowTabs(bool shown) {
  for (auto& tab : tabs_) tab->Show(shown ? 1 : 0);
}

void CommandMenu::ShowNames(int32_t count, bool shown) {
  for (int32_t i = 0; i < count; ++i) names_[i]->Show(shown ? 1 : 0);
}

// The control is numbered as in hovered_. On the system page button 3 sits on layer 3 and arrives
// as 4. A visit button has no single normal look, so it is worked out again from the snapshot, the
// last visit and the blocked flag.
void CommandMenu::DrawHover(int32_t control, MenuLook look) {
  if (page_ == kTabPage) {
    DrawTab(control - 1, TabCell(control, look, evening_));
  } else if (page_ == kSystemPage) {
    DrawTab(control - 1, SystemButtonCell(control - 1, look));
  } else if (page_ == kVisitPage) {
    const int32_t button = control - 1;
    DrawName(button, look == MenuLook::kHover
                         ? NameCell(VisitTarget(button), MenuLook::kHover)
                         : VisitButtonCell(button, snapshot_, lastVisited_, vars_.Get(kVisitBlockedFlag) != 0));
  }
}

// Folds the column together or spreads it out, one frame for each step. Callers redraw the layers
// while the column is folded, so that the change of labels falls between the two movements.
int CommandMenu::Spread(bool open) {
  if (open) PlayMenuOpenSe(channel_);
  for (float step : SpreadSteps(open)) {
    for (int32_t i = 0; i < kMenuTabCount; ++i) tabs_[i]->SetPosition(kTabX, SpreadTabY(step, i, open));
    if (!PumpFrame(0)) return 0;
  }
  return 1;
}

// Moves the column as one piece between the tab page and an open page. The sound is played only
// when opening.
int CommandMenu::Slide(bool sound, bool open) {
  if (sound && open) PlayMenuOpenSe(channel_);
  for (float step : SlideSteps(open)) {
    for (auto& tab : tabs_) tab->SetPosition(kTabX, SlideTabY(step));
    if (!PumpFrame(0)) return 0;
  }
  // Starts at 1 because layer 0 stays visible as the open page's label. The others are hidden at
  // their rest places and shown again from there when the page closes.
  for (int32_t k = 1; k < kMenuTabCount; ++k) {
    tabs_[k]->SetPosition(kTabX, SlideRestY(k));
    tabs_[k]->Show(open ? 0 : 1);
  }
  return 1;
}

// Callers show the buttons before sliding them in, or the movement would not be seen; after
// sliding out they are hidden here.
int CommandMenu::SlideNames(bool open, int32_t count) {
  for (float step : NameSlideSteps(open)) {
    for (int32_t i = 0; i < count; ++i) {
      const MenuPoint at = NameButtonAt(step, i);
      names_[i]->SetPosition(at.x, at.y);
    }
    if (!PumpFrame(0)) return 0;
  }
  ShowNames(count, open);
  return 1;
}

// The frame goes first so that a look drawn just before, such as a pressed button, is on the
// screen during the wait.
int CommandMenu::Pause(uint32_t ms) {
  if (!PumpFrame(0)) return 0;
  Framework().timer->Sleep(ms);
  return 1;
}

int CommandMenu::Run() {
  DrawStartLooks();
  for (auto& tab : tabs_) {
    tab->SetPosition(kTabX, kStartTop);
    tab->Show(1);
  }
  scene_.tempLayer.SetOrder(kMenuTempIndex);
  scene_.tempLayer.Layer().Show(0);
  if (!Spread(true)) return 0;
  input_.Reset();
  for (;;) {
    input_.Poll();
    input_.GetPosition(&x_, &y_);
    int answer = CloseRequest();
    if (answer != kGoOn) return answer;
    // Found before Click, which acts on it. On the map page the window's buttons do not react.
    windowButton_ = page_ != kMapPage ? scene_.messageWindow.HitButton(x_, y_) : 0;
    // Has to come before Click, which takes hovered_ as the control that was clicked.
    Hover();
    if (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter)) {
      answer = Click();
      if (answer != kGoOn) return answer;
    }
    // Stands after the click so that a press of the history button, which only raises
    // historyRequest_, is served in the same frame.
    if (buttons_.windowShown &&
        (input_.IsWheel(kInputWheelUp) || input_.WasReleased(kInputPageUp) || historyRequest_)) {
      answer = History();
      if (answer != kGoOn) return answer;
    }
    if (input_.WasReleased(kInputRightButton) || input_.WasReleased(kInputEsc) || backRequest_) {
      // Cleared before Back runs: a page may answer Back with a new request, which must survive
      // until the next frame.
      backRequest_ = false;
      answer = Back();
      if (answer != kGoOn) return answer;
    }
    if (!PumpFrame(0)) return 0;
  }
}

int CommandMenu::CloseRequest() {
  // PollClose answers 0 for a close request; releasing F12 or a pending close counts as one too.
  if (Framework().signal->PollClose() != 0 && !input_.WasReleased(kInputF12) && !state_.closePending) return kGoOn;
  // Cleared before the dialog so that a refused request is not asked again in the next frame.
  state_.closePending = 0;
  // The dialog polls the scene's record; the keys that answered it are not
  // this frame's input.
  const _INPUTSTATE frameInput = input_;
  if (ConfirmQuit(scene_, context_)) return 0;
  input_ = frameInput;
  return kGoOn;
}

// The first of COUNT controls from FIRST (tab layers, or name buttons) under
// the mouse, as 1 + its index; 0 when none.
int32_t CommandMenu::ControlUnder(int32_t first, int32_t count, bool names) const {
  // The system buttons start at layer 1, so the first of them gives 2, matching hovered_.
  for (int32_t i = first; i < first + count; ++i) {
    _FILELAYER& layer = names ? *names_[i] : *tabs_[i];
    if (layer.HitTest(uint32_t(x_), uint32_t(y_))) return i + 1;
  }
  return 0;
}

void CommandMenu::Hover() {
  int32_t now = 0;
  if (page_ == kTabPage) {
    now = ControlUnder(0, kMenuTabCount, false);
    // An unavailable tab counts as no control, which also makes it deaf to clicks, since those
    // read hovered_.
    if (now && !TabAvailable(now, evening_, start_.date)) now = 0;
  } else if (page_ == kSystemPage) {
    now = ControlUnder(1, kSystemButtons, false);
  } else if (page_ == kVisitPage) {
    now = ControlUnder(0, kVisitButtonCount, true);
    if (now && !VisitChoosable(now - 1, snapshot_, lastVisited_)) now = 0;
  } else {
    // A factory page does its own hovering; hovered_ is not used there.
    if (MenuPage* page = PageObject()) page->Hover(x_, y_);
    return;
  }
  // Draws only on a change, and puts the old control back before lighting the new one.
  if (now == hovered_) return;
  if (hovered_) DrawHover(hovered_, MenuLook::kNormal);
  if (now) DrawHover(now, MenuLook::kHover);
  hovered_ = now;
}

int CommandMenu::Click() {
  // A window button that leaves the menu open does not use up the click; the page below still gets
  // it.
  if (buttons_.windowShown && windowButton_) {
    const int answer = WindowButton(windowButton_);
    if (answer != kGoOn) return answer;
  }
  // Kept from before the click, because PageClick may change page_. Otherwise a tab that has just
  // opened its page, with the label now under the mouse, would ask to go back at once.
  const int32_t page = page_;
  const int answer = PageClick();
  if (answer != kGoOn) return answer;
  // The first tab carries the open page's label: a click on it goes back.
  if (page != kTabPage && tabs_[0]->HitTest(uint32_t(x_), uint32_t(y_))) backRequest_ = true;
  return kGoOn;
}

int CommandMenu::PageClick() {
  if (page_ == kTabPage) return hovered_ ? TabClick(hovered_) : kGoOn;
  if (page_ == kVisitPage) return hovered_ ? VisitClick(hovered_ - 1) : kGoOn;
  if (page_ == kSystemPage) return hovered_ ? SystemClick(hovered_ - 1) : kGoOn;
  MenuPage* page = PageObject();
  return page ? PageStep(page->Click(x_, y_)) : kGoOn;
}

int CommandMenu::TabClick(int32_t tab) {
  int answer = kGoOn;
  switch (tab) {
    case kTabProfiles: answer = OpenProfiles(); break;
    case kTabRest: return Rest();
    case kTabVisit: answer = OpenVisit(); break;
    case kTabMap: answer = start_.date == kDateMapDay ? MapOnMapDay() : OpenFactoryPage(tab); break;
    case kTabItems: answer = OpenFactoryPage(tab); break;
    case kTabSystem: answer = OpenSystem(); break;
    default: break;
  }
  // The number now means another control or none; kept, it would make Hover redraw the wrong
  // button on the new page.
  if (page_ != kTabPage) hovered_ = 0;
  return answer;
}

int CommandMenu::OpenProfiles() {
  if (!Spread(false)) return 0;
  input_.Reset();
  DrawTab(0, TabCell(kTabProfiles, MenuLook::kPressed, evening_));
  if (!Slide(true, true)) return 0;
  input_.Reset();
  // The page opens behind the column before the name buttons slide in. The message window is
  // hidden here and comes back in NamesAway.
  MenuPage* page = PageOfTab(kTabProfiles);
  if (page && !page->Open()) return 0;
  ShowNames(kMenuNameButtonCount, true);
  scene_.messageWindow.Show(0);
  if (!SlideNames(true, kMenuNameButtonCount)) return 0;
  input_.Reset();
  page_ = kProfilesPage;
  return kGoOn;
}

int CommandMenu::Rest() {
  // The member hides the free function, hence the leading colons. The condition register is read
  // here, before the chip scene's branch overwrites it with the new stamina.
  const RestOutcome rest = ::Rest(start_, evening_, Register(kConditionValueRegister));
  vars_.SetRegister(kMenuResultRegister, rest.result);
  vars_.SetRegister(kDayActionsRegister, 0);
  vars_.SetRegister(kDayPartRegister, rest.dayPart);
  PlayMenuSe(channel_, true);
  // Without a chip scene the tab is just shown pressed for 200 ms. With one, the column slides to
  // its label, the chips are played, and the gauge then moves to the new stamina.
  if (!rest.chipScene) {
    DrawTab(kTabRest - 1, TabCell(kTabRest, MenuLook::kPressed, evening_));
    if (!Pause(kPressMs)) return 0;
  } else {
    if (!Spread(false)) return 0;
    DrawTab(0, TabCell(kTabRest, MenuLook::kPressed, evening_));
    if (!Slide(false, true)) return 0;
    vars_.SetRegister(kConditionValueRegister, rest.stamina);
    if (!PlayPcChips(scene_.chipPanel, context_, scene_, rest.chipVariant, rest.fullStamina ? 1 : 0)) return 0;
    if (!scene_.messageWindow.AnimateGauge(rest.stamina, 1, input_, channel_)) return 0;
  }
  if (!Spread(false)) return 0;
  return Leave();
}

int CommandMenu::OpenVisit() {
  if (!Spread(false)) return 0;
  input_.Reset();
  DrawTab(0, TabCell(kTabVisit, MenuLook::kPressed, evening_));
  if (!Slide(true, true)) return 0;
  input_.Reset();
  const bool blocked = vars_.Get(kVisitBlockedFlag) != 0;
  for (int32_t b = 0; b < kVisitButtonCount; ++b) DrawName(b, VisitButtonCell(b, snapshot_, lastVisited_, blocked));
  ShowNames(kVisitButtonCount, true);
  if (!SlideNames(true, kVisitButtonCount)) return 0;
  input_.Reset();
  // The visit tab's own layer, hidden by now, still has its hover look. It is drawn normal here
  // because ColumnBack redraws only layer 0.
  DrawTab(kTabVisit - 1, TabCell(kTabVisit, MenuLook::kNormal, evening_));
  page_ = kVisitPage;
  return kGoOn;
}

// The map tab acts as a finished choice on this date: the result and one more action are stored
// and the menu closes without opening a page.
int CommandMenu::MapOnMapDay() {
  PlayMenuSe(channel_, true);
  DrawTab(kTabMap - 1, TabCell(kTabMap, MenuLook::kPressed, evening_));
  if (!Pause(kPressMs)) return 0;
  vars_.SetRegister(kMenuResultRegister, kMenuPlace);
  vars_.SetRegister(kDayActionsRegister, Register(kDayActionsRegister) + 1);
  if (!Spread(false)) return 0;
  return Leave();
}

int CommandMenu::OpenFactoryPage(int32_t tab) {
  if (!Spread(false)) return 0;
  input_.Reset();
  DrawTab(0, TabCell(tab, MenuLook::kPressed, evening_));
  if (!Slide(true, true)) return 0;
  input_.Reset();
  MenuPage* page = PageOfTab(tab);
  if (page && !page->Open()) return 0;
  page_ = tab;
  return kGoOn;
}

int CommandMenu::OpenSystem() {
  if (!Spread(false)) return 0;
  input_.Reset();
  // The five buttons borrow layers 1 to 5, redrawn while the column is folded; layer 0 becomes the
  // label. Back restores the tabs by DrawStartLooks at the same moment.
  for (int32_t b = 1; b <= kSystemButtons; ++b) DrawTab(b, SystemButtonCell(b, MenuLook::kNormal));
  DrawTab(0, TabCell(kTabSystem, MenuLook::kPressed, evening_));
  if (!Spread(true)) return 0;
  input_.Reset();
  page_ = kSystemPage;
  return kGoOn;
}

// The registers are written before the animations; the second pause holds the cleared view for
// half a second before the column folds.
int CommandMenu::VisitClick(int32_t button) {
  const int32_t target = VisitTarget(button);
  vars_.SetRegister(kMenuResultRegister, kMenuVisit);
  vars_.SetRegister(kDayActionsRegister, Register(kDayActionsRegister) + 1);
  vars_.SetRegister(kMenuVisitRegister, target);
  PlayMenuSe(channel_, true);
  DrawName(button, NameCell(target, MenuLook::kPressed));
  if (!Pause(kPressMs)) return 0;
  if (!SlideNames(false, kVisitButtonCount)) return 0;
  input_.Reset();
  if (!Pause(kVisitPauseMs)) return 0;
  if (!Spread(false)) return 0;
  return Leave();
}

int CommandMenu::SystemClick(int32_t button) {
  DrawTab(button, SystemButtonCell(button, MenuLook::kPressed));
  if (!Pause(kPressMs)) return 0;
  if (button == kLoadButton || button == kSaveListButton) {
    // The list screens hide the column first; the config screen stops skipping in its own case and
    // leaves the tabs shown.
    StopSkipping();
    ShowTabs(false);
  }
  switch (button) {
    case kLoadButton:
    case kSaveListButton: {
      // The same object serves the list and RestoreAfterLoad, so it has to live until the load is
      // restored.
      SaveLoadScreen screen;
      if (!RunSaveLoadList(screen, context_, scene_, button == kSaveListButton ? 1 : 0)) return 0;
      // The temp layer's order is set again after a list or config screen, before the menu goes
      // on.
      scene_.tempLayer.SetOrder(kMenuTempIndex);
      if (state_.loadChosen) {
        ShowTabs(false);
        if (!RestoreAfterLoad(screen, context_, scene_)) return 0;
        loaded_ = true;
        return Leave();
      }
      ShowTabs(true);
      break;
    }
    case kConfigListButton:
      StopSkipping();
      if (!RunConfigScreen(scene_, context_)) return 0;
      scene_.tempLayer.SetOrder(kMenuTempIndex);
      // The config screen can itself end in the title phase; the menu then stops with 1 and the
      // caller finds the phase in mainState.
      if (state_.mainState == kMainStateTitle) return 1;
      break;
    case kTitleButton:
      if (ConfirmDialog(scene_, "タイトル画面に戻ります。\nよろしいですか？", context_, 1)) return BackToTitle();
      // The dialog was not confirmed, but the program may be leaving; that must end the menu
      // rather than redraw it.
      if (state_.mainState == kMainStateLeave) return 0;
      break;
    case kQuitButton:
      if (ConfirmQuit(scene_, context_)) return 0;
      break;
    default: break;
  }
  // The button goes back to its hover look and hovered_ is set to match, so the next Hover resets
  // it if the mouse has moved away meanwhile.
  DrawTab(button, SystemButtonCell(button, MenuLook::kHover));
  hovered_ = button + 1;
  return kGoOn;
}

// Puts a copy of the last frame on the temp layer so that the fade covers a still picture, menu
// included. The phase changes only after the fade has run through.
int CommandMenu::BackToTitle() {
  _FILESURFACE capture(kScreenWidth, kScreenHeight);
  capture.CaptureScreen(kCaptureLastFrame);
  scene_.tempLayer.SetOrder(kTitleTempIndex);
  scene_.tempLayer.Layer().GetSurface().Blit(0, 0, kScreenWidth, kScreenHeight, &capture, 0, 0);
  scene_.tempLayer.Show(255);
  if (!CoverChecked(scene_, context_, 0, kTitleFadeStep)) return 0;
  scene_.tempLayer.Reset();
  state_.mainState = kMainStateTitle;
  return 1;
}

// Does nothing, and costs no pause, when no skipping is on.
void CommandMenu::StopSkipping() {
  if (!message_.skipState) return;
  message_.skipState = 0;
  scene_.messageWindow.SetButton(kButtonNormal, kSkipButton);
  Pause(kScreenPressMs);
}

void CommandMenu::PressButton(int32_t button) {
  StopSkipping();
  scene_.messageWindow.SetButton(kButtonPressed, button);
  Pause(kScreenPressMs);
}

// Hides every name button whatever page is open; RestoreView later picks from page_ what to show
// again.
void CommandMenu::HideView() {
  ShowTabs(false);
  ShowNames(kMenuNameButtonCount, false);
  if (MenuPage* page = PageObject()) page->HideForSubScreen();
}

void CommandMenu::RestoreView() {
  tabs_[0]->Show(1);
  // On the other pages only the label on layer 0 returns; the rest of the column stays hidden, as
  // Slide left it.
  if (page_ == kTabPage || page_ == kSystemPage) ShowTabs(true);
  if (page_ == kVisitPage) ShowNames(kVisitButtonCount, true);
  if (MenuPage* page = PageObject()) page->RestoreAfterSubScreen();
}

int CommandMenu::WindowButton(int32_t button) {
  switch (button) {
    case kSkipButton:
      // A toggle: skipping takes its mode from the config, and turning it on clears the three
      // auto-mode fields.
      if (message_.skipState == 0) {
        message_.skipState = config_.skipMode;
        scene_.messageWindow.SetButton(kButtonPressed, kSkipButton);
        message_.autoMode = message_.autoResume = message_.autoFrames = 0;
      } else {
        message_.skipState = 0;
        scene_.messageWindow.SetButton(kButtonNormal, kSkipButton);
      }
      return kGoOn;
    case kHistoryButton:
      // Only raises the request; Run opens the history right after this click.
      historyRequest_ = true;
      return kGoOn;
    case kConfigButton:
      PressButton(kConfigButton);
      if (!RunConfigScreen(scene_, context_)) return 0;
      scene_.tempLayer.SetOrder(kMenuTempIndex);
      if (state_.mainState == kMainStateTitle) return 1;
      scene_.messageWindow.SetButton(kButtonNormal, kConfigButton);
      return kGoOn;
    case kSaveButton: {
      PressButton(kSaveButton);
      HideView();
      SaveLoadScreen screen;
      if (!RunSaveLoadList(screen, context_, scene_, 0)) return 0;
      scene_.tempLayer.SetOrder(kMenuTempIndex);
      if (state_.loadChosen) {
        if (!RestoreAfterLoad(screen, context_, scene_)) return 0;
        loaded_ = true;
        return Leave();
      }
      RestoreView();
      scene_.messageWindow.SetButton(kButtonNormal, kSaveButton);
      return kGoOn;
    }
    default: return kGoOn;
  }
}

int CommandMenu::History() {
  // Cleared first, or the history would open again in the next frame.
  historyRequest_ = false;
  PressButton(kHistoryButton);
  HideView();
  if (!RunHistoryScreen(scene_, context_)) return 0;
  RestoreView();
  scene_.messageWindow.SetButton(kButtonNormal, kHistoryButton);
  return kGoOn;
}

int CommandMenu::Back() {
  switch (page_) {
    case kProfilesPage:
    case kMapPage:
    case kItemsPage: {
      PlayMenuSe(channel_, false);
      // The factory page decides what going back means, for example one level within itself, and
      // PageStep turns its answer into the menu's.
      MenuPage* page = PageObject();
      return page ? PageStep(page->Back()) : kGoOn;
    }
    case kVisitPage:
      PlayMenuSe(channel_, false);
      return NamesAway(kVisitButtonCount);
    case kSystemPage:
      PlayMenuSe(channel_, false);
      if (!Spread(false)) return 0;
      input_.Reset();
      // Layers 1 to 5 still show the system buttons; the tabs are drawn while the column is
      // folded.
      DrawStartLooks();
      ShowTabs(true);
      if (!Spread(true)) return 0;
      input_.Reset();
      page_ = kTabPage;
      hovered_ = 0;
      return kGoOn;
    // The tab page has nothing to go back to.
    default: return kGoOn;
  }
}

// Translates a factory page's answer. Profiles also has to send its name buttons away; the map and
// the items only bring the column back. A back request raised during a click is served in the same
// frame, one raised by Back in the next.
int CommandMenu::PageStep(MenuStep step) {
  switch (step) {
    case MenuStep::kStay: return kGoOn;
    case MenuStep::kBackToTabs:
      return page_ == kProfilesPage ? NamesAway(kMenuNameButtonCount) : ColumnBack(true);
    case MenuStep::kBackRequest:
      backRequest_ = true;
      return kGoOn;
    case MenuStep::kLeave:
      if (!Spread(false)) return 0;
      return Leave();
    case MenuStep::kQuit: return 0;
  }
  return kGoOn;
}

// The name buttons slide away and the column comes back (profiles, visit).
int CommandMenu::NamesAway(int32_t count) {
  // Only OpenProfiles hid the window; the visit page left it alone.
  if (page_ == kProfilesPage) scene_.messageWindow.Show(1);
  if (!SlideNames(false, count)) return 0;
  input_.Reset();
  // Covers all name buttons, not just the COUNT that slid away.
  ShowNames(kMenuNameButtonCount, false);
  return ColumnBack(false);
}

// The page closed: the column slides back (with its sound for the map and
// the items) and spreads open on the tab page.
int CommandMenu::ColumnBack(bool sound) {
  if (!Slide(sound, false)) return 0;
  input_.Reset();
  // Layer 0 carried the label of the closed page and becomes the first tab again before the column
  // spreads.
  DrawTab(0, TabCell(kTabProfiles, MenuLook::kNormal, evening_));
  if (!Spread(true)) return 0;
  input_.Reset();
  page_ = kTabPage;
  hovered_ = 0;
  return kGoOn;
}

int CommandMenu::Leave() {
  // Undoes what RunCommandMenu set up: the wait kind and, with the info window switched off in the
  // config, the window shown for the menu. After a load with commandId 4 that window is left as it
  // is.
  message_.waitKind = 0;
  scene_.tempLayer.Reset();
  if (config_.infoWindowOn == 0 && !(loaded_ && message_.commandId == 4)) scene_.infoWindow.Show(0);
  return 1;
}

// The menu's music: the new file when it differs from what channel 1 keeps,
// else the same file again when the channel fell silent.
void StartMenuMusic(Scene& scene, const MenuStart& start) {
  GameRecords& records = Records();
  // Slot 0 of the records belongs to sound channel 1.
  LoopSoundSlot& slot = records.loopSounds->channel[0];
  const char* music = MenuMusic(start);
  const bool musicOn = records.config->musicOn != 0;
  // With the music off a new name is only recorded, not played. An unchanged file that is still
  // sounding is left to run on without a restart.
  if (std::strcmp(music, slot.name) != 0) {
    if (musicOn) scene.sound.Play(1, scene, music, 0);
    else scene.sound.RecordName(1, music);
  } else if (musicOn && scene.sound.GetState(1) == kAudioStopped) {
    scene.sound.Play(1, scene, music, 0);
  }
  slot.playing = 1;
}

}  // namespace

int RunCommandMenu(ScriptContext& context, Scene& scene, MenuPageFactory make) {
  ContextWorkVariables vars(context);
  int32_t dayPart = 0, actions = 0, date = 0;
  vars.GetRegister(kDayPartRegister, &dayPart);
  vars.GetRegister(kDayActionsRegister, &actions);
  vars.GetRegister(kDateRegister, &date);
  // A copy of the day's values at the opening; later register writes do not change it.
  const MenuStart start{dayPart, actions, vars.Get(ShiftFlags::kDailyReset) != 0, date};
  // Answered before any window, sound or wait kind is touched, so there is nothing to undo here.
  if (DayPartOver(start)) {
    vars.SetRegister(kMenuResultRegister, kMenuNoMenu);
    vars.Set(kChipSelect7EventFlag, 0);
    vars.SetRegister(kDayActionsRegister, 0);
    // Worked out from the copy in `start`, so clearing the actions register just before does not
    // affect it.
    vars.SetRegister(kDayPartRegister, DayPartAfterNoMenu(start));
    return 1;
  }
  GameRecords& records = Records();
  // Stays 4 while the menu is open; Leave sets it back to 0.
  records.message->waitKind = 4;
  scene.messageWindow.DrawText(kMessageFontSize, "", 0);
  scene.messageWindow.DrawName("");
  // A player who keeps the info window off still sees it during the menu.
  if (records.config->infoWindowOn == 0) scene.infoWindow.Show(1);
  FrameUpdateInfo(scene, 1);
  if (!PumpFrame(0)) return 0;
  // A running fade is finished before the menu's music is chosen and started.
  scene.sound.FinishFade(scene);
  StartMenuMusic(scene, start);
  // A local, so its layers and pages go away when Run returns, whatever the answer.
  CommandMenu menu(context, scene, start, EveningMenu(start), make);
  return menu.Run();
}
