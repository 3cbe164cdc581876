/*
 * Lets the player pick a heroine by her name button and shows her picture, data panel and a line
 * of script text over a darkened scene. Opening a profile prepares the panel, steps the script for
 * text and picture, and then cross-fades everything in; choosing another name repeats this without
 * closing first. Back closes an open profile, and with none open it returns to the tabs. The
 * number of the open profile steers clicks, hover looks and the shade, so it changes only at set
 * points. A failed frame or fade becomes a request to quit.
 */
#include "game/screens/profiles_page.h"

#include "game/scenario/bustup_rules.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/menu_script_steps.h"
#include "game/screens/profile_rules.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/system/game_layers.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

constexpr int32_t kPanelWidth = 246, kPanelTop = 188, kPanelLowerHeight = 96;
constexpr SurfaceRect kPanelUpper{0, 0, kPanelWidth, kPanelTop};
constexpr int32_t kFaceX = 8, kFaceY = 196, kFaceWidth = 64, kFaceHeight = 80;
constexpr int32_t kGaugeX = 118, kGaugeY = 208, kGaugeStep = 28, kGaugeWidth = 120, kGaugeHeight = 12;
constexpr int32_t kNameWidth = 80, kNameHeight = 30;
constexpr int32_t kLastHeroine = 15;  // never shows her face and gauges

constexpr int32_t kBaseTextWidth = 500, kBaseTextHeight = 100, kBaseFontSize = 24;
constexpr int32_t kDataTextWidth = 200, kDataTextHeight = 20, kTallDataTextHeight = 40, kDataFontSize = 18;
constexpr int32_t kDataTextX = 50, kDataTextY = 38, kDataTextStep = 30;
constexpr uint32_t kTextShadow = 0x404040, kWhite = 0xFFFFFF, kPlainText = 1;

constexpr uint32_t kMenuResultRegister = 164, kProfileHeroineRegister = 167;
constexpr int32_t kMenuResultProfile = 3;
constexpr int32_t kHideCentre = kHidePlace + kPlaceCentre;
constexpr int32_t kOpaque = 255;
constexpr int32_t kBlack = 0;
constexpr int32_t kFadeStep = 10;
constexpr SurfaceRect kWholeScreen{0, 0, 800, 600};

class ProfilesPage final : public MenuPage {
 public:
  explicit ProfilesPage(MenuShared& shared) : shared_(shared), scene_(shared.scene) {
    const int32_t density = Records().config->windowDensity;
    base_.SetPosition(134, 475);
    base_.Show(0);
    base_.AddChild(&colour_);
    colour_.SetPosition(12, 5);
    colour_.SetAlpha(density);
    base_.AddChild(&baseText_);
    baseText_.SetPosition(26, 10);
    baseText_.GetSurface().SetFontSize(kBaseFontSize);
    baseText_.GetSurface().SetShadow(kTextShadow);

    data_.SetPosition(552, 106);
    data_.Show(0);
    data_.SetSourceRect(&kPanelUpper);
    // The lines follow the order of ProfileTextKind at y 38, 68, 98 and 128; the fourth, the
    // personality, has the taller layer.
    for (int32_t k = 0; k < kProfileTextKinds; ++k) {
      data_.AddChild(&dataTexts_[k]);
      dataTexts_[k].SetPosition(float(kDataTextX), float(kDataTextY + kDataTextStep * k));
      dataTexts_[k].GetSurface().SetFontSize(kDataFontSize);
      dataTexts_[k].GetSurface().SetShadow(kTextShadow);
    }
    // Saves the panel's lower strip before anything is drawn on it; DrawPanel puts it back to
    // erase the previous heroine's face and gauges.
    work_.Blit(0, 0, kPanelWidth, kPanelLowerHeight, &data_.GetSurface(), 0, kPanelTop);
  }

  int Open() override {
    hovered_ = 0;
    for (int32_t h = 1; h <= kMenuNameButtonCount; ++h)
      DrawName(h, Enabled(h) ? ProfileNameLook::kNormal : ProfileNameLook::kUnavailable);
    return 1;
  }

  void Hover(int32_t x, int32_t y) override {
    int32_t h = NameAt(x, y);
    // Pointing at nothing, at a locked name or at the open profile all count as no hover, so the
    // pressed look is left alone.
    if (h == openProfile_ || !Enabled(h)) h = 0;
    if (h == hovered_) return;
    // The open profile's button keeps its pressed look when the hover moves away.
    if (hovered_ && hovered_ != openProfile_) DrawName(hovered_, ProfileNameLook::kNormal);
    if (h) DrawName(h, ProfileNameLook::kHover);
    hovered_ = h;
  }

  MenuStep Click(int32_t x, int32_t y) override {
    const int32_t h = NameAt(x, y);
    // A click beside the buttons gives 0, which Enabled refuses. The open profile's own name does
    // nothing.
    if (!Enabled(h) || h == openProfile_) return MenuStep::kStay;
    return OpenProfile(h) ? MenuStep::kStay : MenuStep::kQuit;
  }

  MenuStep Back() override {
    if (!openProfile_) return MenuStep::kBackToTabs;
    return CloseProfile() ? MenuStep::kStay : MenuStep::kQuit;
  }

 private:
  bool Enabled(int32_t h) const { return ProfileNameEnabled(shared_.snapshot, h); }

  // The first layer hit wins; the result counts from 1, leaving 0 for a miss.
  int32_t NameAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < kMenuNameButtonCount; ++i)
      if (shared_.nameButtons[i]->HitTest(uint32_t(x), uint32_t(y))) return i + 1;
    return 0;
  }

  void DrawName(int32_t h, ProfileNameLook look) {
    const ProfileCell cell = ProfileNameCell(h, look);
    shared_.nameButtons[h - 1]->GetSurface().Blit(0, 0, kNameWidth, kNameHeight, &shared_.tabSheet, cell.x, cell.y);
  }

  // The face and gauges stay below the panel's visible top unless the
  // profile is open on this date.
  void DrawPanel(int32_t h) {
    _FILESURFACE& panel = data_.GetSurface();
    // Must come before the blended face and gauges, which would otherwise mix with those of the
    // last profile.
    panel.Blit(0, kPanelTop, kPanelWidth, kPanelLowerHeight, &work_, 0, 0);
    if (h == kLastHeroine) {
      data_.SetSourceRect(&kPanelUpper);
      return;
    }
    // Only the visible part of the panel depends on the date. The face and gauges are drawn either
    // way, and the shorter source rectangle cuts them off at row 188.
    if (IsProfileOpen(shared_.date, shared_.snapshot, h)) {
      int32_t width = 0, height = 0;
      panel.GetSize(&width, &height);
      const SurfaceRect whole{0, 0, width, height};
      data_.SetSourceRect(&whole);
    } else {
      data_.SetSourceRect(&kPanelUpper);
    }
    panel.BlitBlend(kFaceX, kFaceY, kFaceWidth, kFaceHeight, &faces_, 0, ProfileFaceRowY(h));
    for (int32_t k = 0; k < kProfileParams; ++k) {
      int32_t value = 0;
      shared_.context.GetInt(kScriptRegister, ProfileParamRegister(h, k), &value);
      const int32_t row = ProfileGaugeRowY(value);
      // Below 10 the row is -1 and nothing is drawn, so the restored background shows as an empty
      // gauge.
      if (row >= 0) panel.BlitBlend(kGaugeX, kGaugeY + kGaugeStep * k, kGaugeWidth, kGaugeHeight, &gauges_, 0, row);
    }
  }

  void DrawTexts(int32_t h) {
    const char* message = nullptr;
    // A missing message becomes an empty text, so there is always a valid string to draw.
    if (!shared_.context.GetString(kScriptString, kMessageTextSlot, &message) || !message) message = "";
    baseText_.GetSurface().DrawText(message, kPlainText, kWhite, nullptr);
    for (int32_t k = 0; k < kProfileTextKinds; ++k) {
      char line[kProfileTextBytes] = {};
      // The text tables count from 0, hence h - 1.
      BuildProfileText(line, sizeof line, shared_.snapshot, h - 1, k);
      dataTexts_[k].GetSurface().DrawText(line, kPlainText, kWhite, nullptr);
    }
  }

  // The darkening layer opens from the middle of the screen; a failing pump
  // stops it, and the fade that follows ends the program.
  void OpenShade() {
    TempLayer& shade = scene_.tempLayer;
    shade.Load(kBlack, nullptr);
    shade.Show(ProfileShadeAlpha(shared_.date));
    for (int32_t step = 1; step <= kProfileShadeSteps; ++step) {
      const SurfaceRect rect = ProfileShadeRect(step);
      shade.Layer().SetSourceRect(&rect);
      if (!PumpFrame(0)) return;
    }
  }

  bool OpenProfile(int32_t h) {
    // When switching, the old button is released first; openProfile_ itself keeps the old number
    // until the fade is over.
    if (openProfile_) DrawName(openProfile_, ProfileNameLook::kNormal);
    DrawName(h, ProfileNameLook::kPressed);
    hovered_ = 0;
    if (!PumpFrame(0)) return false;
    // Read again at each opening, so a density changed since the page was built takes effect.
    colour_.SetAlpha(Records().config->windowDensity);
    DrawPanel(h);

    ScriptContext& context = shared_.context;
    context.SetInt(kScriptRegister, kMenuResultRegister, kMenuResultProfile);
    // Both registers are written before the script is stepped, so that it runs with this heroine
    // as the choice. DrawTexts comes after the stepping because it reads the message slot.
    context.SetInt(kScriptRegister, kProfileHeroineRegister, h);
    char picture[kBustupNameSize] = {};
    // A script that stops first leaves the profile with what it gave so far.
    StepToMenuCommand(context, picture, sizeof picture);
    DrawTexts(h);

    // Only the first profile opens the shade; on a switch it is still up. The test needs the old
    // openProfile_, which is why the new number is stored further down.
    if (!openProfile_) OpenShade();
    if (picture[0]) scene_.bustups.Show(picture, kPlaceCentre, &scene_);
    base_.Show(1);
    data_.Show(1);
    if (!CrossFadeChecked(scene_, context, kFadeStep)) return false;
    // Reached only after a complete fade; a failed one returns before this and Click answers
    // kQuit.
    openProfile_ = h;
    return true;
  }

  bool CloseProfile() {
    scene_.bustups.Hide(kHideCentre, &scene_);
    _FILELAYER& shade = scene_.tempLayer.Layer();
    // The temporary layer belongs to the scene, so its alpha and source rectangle are reset for
    // the next user. The rectangle may still be a narrow band if the opening was cut short by a
    // failing pump.
    shade.SetAlpha(kOpaque);
    shade.Show(0);
    shade.SetSourceRect(&kWholeScreen);
    base_.Show(0);
    data_.Show(0);
    // Needs the number before it is cleared, since DrawName with 0 would index the button array at
    // -1.
    DrawName(openProfile_, ProfileNameLook::kNormal);
    openProfile_ = 0;
    return CrossFadeChecked(scene_, shared_.context, kFadeStep);
  }

  // Held by reference, so the menu's shared data has to outlive the page.
  MenuShared& shared_;
  Scene& scene_;
  // The heroine number 1-15 whose profile is showing, 0 for none; hovered_ uses the same
  // numbering.
  int32_t openProfile_ = 0;
  int32_t hovered_ = 0;

  // Parents are declared before their children, so the children are destroyed first: the colour
  // and text layers before base_, the data lines before data_.
  _FILELAYER base_{"fr_pf001", 23002, "FRM_PROFILEBASE"};
  _FILELAYER colour_{"fr_pf002", 23001, "FRM_PROFILECO"};
  _TEXTLAYER baseText_{kBaseTextWidth, kBaseTextHeight, 23003, "FRM_PROBASETEXT"};
  _FILELAYER data_{"fr_pf003", 23004, "FRM_PROFILEDATA"};
  _TEXTLAYER dataTexts_[kProfileTextKinds] = {
      {kDataTextWidth, kDataTextHeight, 24005, "FRM_PROFDATEXT1"},
      {kDataTextWidth, kDataTextHeight, 24006, "FRM_PROFDATEXT2"},
      {kDataTextWidth, kDataTextHeight, 24007, "FRM_PROFDATEXT3"},
      {kDataTextWidth, kTallDataTextHeight, 24008, "FRM_PROFDATEXT4"},
  };
  _FILESURFACE work_{kPanelWidth, kPanelLowerHeight};
  _FILESURFACE faces_{"fr_da002"};
  _FILESURFACE gauges_{"fr_bs015"};
};

}  // namespace

std::unique_ptr<MenuPage> MakeProfilesPage(MenuShared& shared) { return std::make_unique<ProfilesPage>(shared); }
