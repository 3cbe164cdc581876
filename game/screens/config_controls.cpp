/*
 * Maps a click-map region number to its rectangle, its slider, its help text and the setting it
 * changes. ConfigRegionLive decides whether a region would change anything, and ApplyConfigSwitch
 * asks it first before writing to the record or to autoMode. Both find the two-state switches
 * through PairSetting and IsOnHalf, so the test and the write agree on which value each half
 * stands for. Bars, screen mode and the closing buttons are only judged here, not carried out. No
 * state is kept between calls; the settings belong to the caller.
 */
#include "game/screens/config_controls.h"

#include <cstdio>

#include "game/screens/config_sliders.h"

namespace {

constexpr int32_t kSwitchWidth = 90, kRowHeight = 24;
constexpr int32_t kVolumeRowY[] = {98, 170, 242, 314};  // the switches; the bar 30 below
constexpr int32_t kVolumeOnX = 180, kVolumeOffX = 275, kVolumeBarWidth = 160;
// 17 speakers in 6 columns fill rows of 6, 6 and 5.
constexpr int32_t kSpeakerX = 20, kSpeakerY = 384, kSpeakerWidth = 56, kSpeakerColumns = 6;
constexpr int32_t kSpeakerPitchX = 60, kSpeakerPitchY = 28;

// The help texts' speakers, one per voice switch.
const char* const kSpeakerNames[17] = {"七瀬", "小春", "美月", "千早", "沙耶", "楓",   "結衣", "真琴",        "若菜",
                                       "杏子", "灯",   "葵",   "菫",   "琴音", "詩織", "店長", "その他の人々"};

// Indexed by region number, so the order must follow ConfigRegion. Entry 0 only fills the place
// before region 1, and the speaker entries stay empty because ConfigHelpText builds those texts
// from kSpeakerNames.
const char* const kHelp[kConfigRegions + 1] = {
    "",
    "《　音楽　》\n音楽・ＭＯＶＩＥの演奏のＯＮ／ＯＦＦを設定します",
    "《　音楽　》\n音楽・ＭＯＶＩＥの演奏のＯＮ／ＯＦＦを設定します",
    "《　音楽　》\n音楽・ＭＯＶＩＥのボリュームを調節します",
    "《　効果音　》\n効果音の再生のＯＮ／ＯＦＦを設定します",
    "《　効果音　》\n効果音の再生のＯＮ／ＯＦＦを設定します",
    "《　効果音　》\n効果音のボリュームを調節します",
    "《　環境音　》\n環境音の再生のＯＮ／ＯＦＦを設定します",
    "《　環境音　》\n環境音の再生のＯＮ／ＯＦＦを設定します",
    "《　環境音　》\n環境音のボリュームを調節します",
    "《　音声　》\n音声全体の再生のＯＮ／ＯＦＦを設定します",
    "《　音声　》\n音声全体の再生のＯＮ／ＯＦＦを設定します",
    "《　音声　》\n音声のボリュームを調節します",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",  // 13-29: by speaker
    "《　情報ウィンドウ　》\n情報ウィンドウのＯＮ／ＯＦＦを設定します",
    "《　情報ウィンドウ　》\n情報ウィンドウのＯＮ／ＯＦＦを設定します",
    "《　画面サイズ　》\n画面サイズをフルスクリーンモード／ウィンドウモード\nに設定します",
    "《　画面サイズ　》\n画面サイズをフルスクリーンモード／ウィンドウモード\nに設定します",
    "《　キャラアニメ　》\nキャラアニメのＯＮ／ＯＦＦを設定します",
    "《　キャラアニメ　》\nキャラアニメのＯＮ／ＯＦＦを設定します",
    "《　キャラアニメ　》\nキャラアニメのスピードを調節します",
    "《　メッセージスキップ　》\n全てのメッセージをスキップします",
    "《　メッセージスキップ　》\n読んだことのあるメッセージだけをスキップします",
    "《　ドラマチックモード　》\nドラマチックモードのＯＮ／ＯＦＦを設定します",
    "《　ドラマチックモード　》\nドラマチックモードのＯＮ／ＯＦＦを設定します",
    "《　ドラマチックモード　》\nドラマチックモードの文章を「入力待ち」に設定します",
    "《　ドラマチックモード　》\nドラマチックモードの文章速度を「遅い」に設定します",
    "《　ドラマチックモード　》\nドラマチックモードの文章速度を「普通」に設定します",
    "《　ドラマチックモード　》\nドラマチックモードの文章速度を「速い」に設定します",
    "《　メッセージフレーム　》\nフレームの背景色を薄くします",
    "《　メッセージフレーム　》\nフレームの背景色の濃度を調節します",
    "《　メッセージフレーム　》\nフレームの背景色を濃くします",
    "《　マウスカーソル　》\nマウスカーソルを「にんじん」に設定します",
    "《　マウスカーソル　》\nマウスカーソルを「ナプキン」に設定します",
    "《　マウスカーソル　》\nマウスカーソルを「ナイフ＆フォーク」に設定します",
    "《　マウスカーソル　》\nマウスカーソルを「ジュース」に設定します",
    "《　マウスカーソル　》\nマウスカーソルを「矢印」に設定します",
    "\nコンフィグを閉じます",
    "\nタイトル画面に戻ります",
    "\nゲームを終了します",
    "《　マウスカーソル　》\nマウスカーソルのＯＮ／ＯＦＦを設定します",
    "《　マウスカーソル　》\nマウスカーソルのＯＮ／ＯＦＦを設定します",
};

// Indexed by heroine number minus 1.
const char* const kSampleVoices[15] = {"SY03855A.wav", "SY03511B.wav", "SY02155C.wav", "SY03856D.wav", "SY03636E.wav",
                                       "SY00682F.wav", "SY02335G.wav", "SY01835H.wav", "SY01278I.wav", "SY01652J.wav",
                                       "SY01909K.wav", "SY01350L.wav", "SY01274M.wav", "SY01829N.wav", "SY01532O.wav"};
constexpr char kSecondSampleVoice[] = "SY01836H.wav";
constexpr int kSecondVariantHeroine = 8;
constexpr int kFallbackSampleHeroine = 2;

// The on/off pair a switch region belongs to: the setting it writes and the
// value of its "on" half. Null for regions that are no such pair.
int32_t* PairSetting(ConfigRecord& config, int32_t& autoMode, int region) {
  // The pointer leads into the caller's record or autoMode, so writing through it changes the
  // setting directly. Screen mode is left out because it is no field of the record, and the skip
  // pair because its values are 1 and 2 rather than 0 and 1.
  switch (region) {
    case kCfgMusicOn:
    case kCfgMusicOff:
      return &config.musicOn;
    case kCfgEffectsOn:
    case kCfgEffectsOff:
      return &config.effectsOn;
    case kCfgAmbientOn:
    case kCfgAmbientOff:
      return &config.ambientOn;
    case kCfgVoiceOn:
    case kCfgVoiceOff:
      return &config.voiceOn;
    case kCfgInfoOn:
    case kCfgInfoOff:
      return &config.infoWindowOn;
    case kCfgAnimationOn:
    case kCfgAnimationOff:
      return &config.animationOn;
    case kCfgDramaOn:
    case kCfgDramaOff:
      return &autoMode;
    case kCfgCursorOn:
    case kCfgCursorOff:
      return &config.customCursor;
    default:
      return nullptr;
  }
}

// The "on" halves of the pairs: the odd one of each but for the last four
// pairs, which start at an even region.
bool IsOnHalf(int region) {
  // Each half is named, since the region numbers follow no single odd or even pattern: 1 and 7 are
  // on halves, but so are 4 and 10. A region outside the pairs also gives false, so the answer
  // counts only after PairSetting has found a setting.
  return region == kCfgMusicOn || region == kCfgEffectsOn || region == kCfgAmbientOn || region == kCfgVoiceOn ||
         region == kCfgInfoOn || region == kCfgAnimationOn || region == kCfgDramaOn || region == kCfgCursorOn;
}

}  // namespace

ConfigRect ConfigRegionRect(int region) {
  if (region >= kCfgMusicOn && region <= kCfgVoiceBar) {
    // Regions 1-12 come in threes of on, off and bar, one row per sound kind. Region 8 gives row 7
    // / 3 = 2 and place 7 % 3 = 1, so the off switch at x 275, y 242; region 12 is the bar at x
    // 180, y 314 + 30 = 344.
    const int32_t y = kVolumeRowY[(region - 1) / 3];
    switch ((region - 1) % 3) {
      case 0:
        return {kVolumeOnX, y, kSwitchWidth, kRowHeight};
      case 1:
        return {kVolumeOffX, y, kSwitchWidth, kRowHeight};
      default:
        return {kVolumeOnX, y + 30, kVolumeBarWidth, kRowHeight};
    }
  }
  if (region >= kCfgFirstSpeaker && region <= kCfgLastSpeaker) {
    const int32_t i = region - kCfgFirstSpeaker;
    // Region 29 has i = 16, so column 4 and row 2: x 20 + 240 = 260, y 384 + 56 = 440.
    return {kSpeakerX + kSpeakerPitchX * (i % kSpeakerColumns), kSpeakerY + kSpeakerPitchY * (i / kSpeakerColumns),
            kSpeakerWidth, kRowHeight};
  }
  // The four speeds adjoin without gaps, at x 542, 592, 642 and 692.
  if (region >= kCfgFirstSpeed && region <= kCfgLastSpeed) return {542 + 50 * (region - kCfgFirstSpeed), 273, 50, 24};
  if (region >= kCfgFirstCursor && region <= kCfgLastCursor)
    return {452 + 60 * (region - kCfgFirstCursor), 471, 40, 40};
  switch (region) {
    case kCfgInfoOn:
      return {440, 206, 138, 24};
    case kCfgInfoOff:
      return {578, 206, 138, 24};
    case kCfgFullScreen:
      return {440, 310, 138, 24};
    case kCfgWindowed:
      return {578, 310, 138, 24};
    case kCfgAnimationOn:
      return {480, 98, kSwitchWidth, kRowHeight};
    case kCfgAnimationOff:
      return {575, 98, kSwitchWidth, kRowHeight};
    case kCfgAnimationBar:
      return {560, 128, 170, kRowHeight};
    case kCfgSkipAll:
      return {440, 170, 153, kRowHeight};
    case kCfgSkipRead:
      return {593, 170, 153, kRowHeight};
    case kCfgDramaOn:
      return {542, 243, kSwitchWidth, kRowHeight};
    case kCfgDramaOff:
      return {637, 243, kSwitchWidth, kRowHeight};
    case kCfgDensityLeft:
      return {438, 368, 26, 26};
    case kCfgDensityBar:
      return {487, 368, 210, kRowHeight};
    case kCfgDensityRight:
      return {722, 368, 26, 26};
    case kCfgClose:
      return {440, 540, kSwitchWidth, kRowHeight};
    case kCfgTitle:
      return {545, 540, kSwitchWidth, kRowHeight};
    case kCfgQuit:
      return {650, 540, kSwitchWidth, kRowHeight};
    case kCfgCursorOn:
      return {452, 440, kSwitchWidth, kRowHeight};
    case kCfgCursorOff:
      return {547, 440, kSwitchWidth, kRowHeight};
    default:
      return {0, 0, 0, 0};
  }
}

int ConfigSliderOfRegion(int region) {
  switch (region) {
    case kCfgMusicBar:
      return kMusicSlider;
    case kCfgEffectsBar:
      return kEffectsSlider;
    case kCfgAmbientBar:
      return kAmbientSlider;
    case kCfgVoiceBar:
      return kVoiceSlider;
    case kCfgAnimationBar:
      return kAnimationSpeedSlider;
    case kCfgDensityBar:
      return kDensitySlider;
    default:
      return 0;
  }
}

int ConfigRegionOfSlider(int slider) {
  // Reverse of ConfigSliderOfRegion: the order must follow the slider numbers, and both need the
  // new pair when a slider is added. Entry 0 is never returned through the index, as the range
  // test starts at the first slider.
  constexpr int kBars[] = {
      0, kCfgMusicBar, kCfgEffectsBar, kCfgAmbientBar, kCfgVoiceBar, kCfgAnimationBar, kCfgDensityBar};
  return slider >= kMusicSlider && slider <= kDensitySlider ? kBars[slider] : 0;
}

bool ConfigRegionLive(const ConfigRecord& config, const ConfigSituation& situation, int region) {
  // PairSetting hands out a writable pointer, so it gets copies; this test changes nothing of the
  // caller's.
  ConfigRecord copy = config;
  int32_t autoMode = situation.autoMode;
  if (int32_t* setting = PairSetting(copy, autoMode, region)) {
    // The cursor pair is live whatever the cursor regions show.
    return *setting != (IsOnHalf(region) ? 1 : 0);
  }
  // A speaker switch has one region that toggles, so there is no current half to rule out; only
  // the main voice switch matters.
  if (region >= kCfgFirstSpeaker && region <= kCfgLastSpeaker) return config.voiceOn != 0;
  // The speeds can be chosen even while autoMode is off.
  if (region >= kCfgFirstSpeed && region <= kCfgLastSpeed) return config.autoSpeed != region - kCfgFirstSpeed;
  if (region >= kCfgFirstCursor && region <= kCfgLastCursor) {
    // Cursor choices need the custom cursor switched on, and the one in use is dead.
    return config.customCursor != 0 && config.cursorChoice != region - kCfgFirstCursor;
  }
  switch (region) {
    case kCfgMusicBar:
      return config.musicOn != 0;
    case kCfgEffectsBar:
      return config.effectsOn != 0;
    case kCfgAmbientBar:
      return config.ambientOn != 0;
    case kCfgVoiceBar:
      return config.voiceOn != 0;
    case kCfgAnimationBar:
      return config.animationOn != 0;
    case kCfgFullScreen:
      // With a fixed screen mode both halves are dead; otherwise only the mode not in use is live.
      return !situation.screenModeFixed && situation.fullScreen == 0;
    case kCfgWindowed:
      return !situation.screenModeFixed && situation.fullScreen != 0;
    case kCfgSkipAll:
      // Mode 2 skips all messages and mode 1 only read ones, so each half is live while the
      // other's mode is set. With any other value both are dead.
      return config.skipMode == 1;
    case kCfgSkipRead:
      return config.skipMode == 2;
    case kCfgDensityLeft:
      // The arrows go dead at the ends of the 0 to 255 range; at 0 only the right one is live.
      return config.windowDensity > 0;
    case kCfgDensityRight:
      return config.windowDensity < 255;
    // Density has no switch of its own, so its bar is live at any value.
    case kCfgDensityBar:
    case kCfgClose:
    case kCfgTitle:
    case kCfgQuit:
      return true;
    default:
      return false;
  }
}

bool ApplyConfigSwitch(ConfigRecord& config, int32_t& autoMode, const ConfigSituation& situation, int region) {
  // The test reads situation.autoMode while the write below goes to the autoMode argument, so the
  // caller must pass the same value in both. If they differ, the drama switch is judged by the
  // wrong state.
  if (!ConfigRegionLive(config, situation, region)) return false;
  if (int32_t* setting = PairSetting(config, autoMode, region)) {
    *setting = IsOnHalf(region) ? 1 : 0;
    return true;
  }
  if (region >= kCfgFirstSpeaker && region <= kCfgLastSpeaker) {
    int32_t& on = config.characterVoiceOn[region - kCfgFirstSpeaker];
    // Any nonzero value counts as on and becomes 0.
    on = on ? 0 : 1;
    return true;
  }
  if (region >= kCfgFirstSpeed && region <= kCfgLastSpeed) {
    config.autoSpeed = region - kCfgFirstSpeed;
    return true;
  }
  if (region >= kCfgFirstCursor && region <= kCfgLastCursor) {
    config.cursorChoice = region - kCfgFirstCursor;
    return true;
  }
  if (region == kCfgSkipAll || region == kCfgSkipRead) {
    config.skipMode = region == kCfgSkipAll ? 2 : 1;
    return true;
  }
  // Live bars, density arrows, screen mode and the buttons end here with nothing changed. False
  // therefore does not mean the region is dead; ConfigRegionLive tells the two apart.
  return false;
}

void ConfigHelpText(int region, char (&out)[192]) {
  if (region >= kCfgFirstSpeaker && region <= kCfgLastSpeaker) {
    // snprintf cuts a text that does not fit and still ends it with a null, so a longer name
    // cannot run past the 192 bytes.
    std::snprintf(out, sizeof out, "《　音声　》\n%sの音声のＯＮ／ＯＦＦを設定します",
                  kSpeakerNames[region - kCfgFirstSpeaker]);
    return;
  }
  // The range test guards the table, and the text goes through "%s" so that a percent sign in it
  // would not be read as a format.
  std::snprintf(out, sizeof out, "%s", region >= 1 && region <= kConfigRegions ? kHelp[region] : "");
}

const char* ConfigSampleVoice(int heroine, bool secondVariant) {
  // Replaced before the lookup, so heroine 0 or 16 reads entry 1 and the index stays within 0 to
  // 14.
  if (heroine < 1 || heroine > 15) heroine = kFallbackSampleHeroine;
  // secondVariant is ignored for the other heroines.
  if (heroine == kSecondVariantHeroine && secondVariant) return kSecondSampleVoice;
  return kSampleVoices[heroine - 1];
}
