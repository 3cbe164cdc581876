/*
 * Answers the profiles page's questions from the status snapshot, the date and fixed tables,
 * without drawing or keeping state. Heroines are numbered 1-15 in most calls, but the profile
 * texts take an index of 0-14, so callers subtract one there. The remaining functions turn a
 * heroine, a value or an animation step into sheet positions, registers and rectangles.
 */
#include "game/screens/profile_rules.h"

#include <algorithm>
#include <cstring>

#include "game/work/staff_names.h"

namespace {

constexpr int32_t kFlaggedHeroineIndex = 7;
constexpr int32_t kMeasurementsWord = 24;  // 24 + i: heroine index i's measurements are known
// The measurement words are 24-38, counted from index 0, and the name words 39-53, counted from
// heroine 1, so the two ranges touch without overlapping.
constexpr int32_t kNameWord = 38;          // 38 + h: heroine h's name button
constexpr int32_t kFirstPersonalityWord = 71, kSecondPersonalityWords[2] = {72, 73};
constexpr int32_t kFirstParamRegister = 115;  // + heroine + 15 k

constexpr int32_t kNoneDate = 718;
constexpr int32_t kSecondHeroineLeaves = 829;
// The part-time heroines, three a period, each open while hired in it.
struct Period {
  int32_t firstHeroine, from, to, firstHireWord;
};
// The third value of a row closes its period inclusively, and 9999 lies beyond any MMDD date.
// Heroine 10 on 815 falls in the second row with offset 1, so hire word 8 decides.
constexpr Period kPeriods[] = {{6, 725, 807, 4}, {9, 808, 821, 7}, {12, 822, 9999, 10}};
constexpr int32_t kHeroinesPerPeriod = 3;

constexpr int32_t kNameHeight = 30;  // rows of the tab sheet
constexpr ProfileCell kUnavailableName{688, 480};
// In the order of ProfileNameLook; kUnavailable has no entry here.
constexpr int32_t kNameColumn[] = {528, 608, 768};
constexpr int32_t kFaceHeight = 80, kGaugeHeight = 12, kGaugeRows = 10, kGaugeStep = 10;

constexpr int32_t kScreenWidth = 800, kScreenMiddle = 300, kShadeStep = 30;
constexpr int32_t kDarkShadeDate = 817, kDarkShade = 96, kShade = 64;

const ProfileTables kTables = {
    {"3月21日", "4月8日", "5月30日", "6月14日", "7月7日", "8月19日", "9月2日", "10月10日", "11月25日", "12月3日",
     "1月16日", "2月14日", "3月3日", "4月29日", "12月24日"},
    {"B83・W57・H84", "B80・W55・H82", "B86・W58・H85", "B78・W54・H80", "B82・W56・H83", "B79・W55・H81",
     "B85・W57・H86", "B81・W56・H82", "B77・W53・H79", "B84・W58・H85", "B80・W56・H83", "B88・W59・H87",
     "B76・W53・H78", "B83・W57・H84", "B81・W55・H82", "B？？・W？？・H？？"},
    {"明るく面倒見のいい店のまとめ役。", "おっとりしているが芯は強い。", "負けず嫌いで努力家。",
     "無口だけれど誰よりも気が利く。", "元気いっぱいのムードメーカー。", "しっかり者の優等生。",
     "人見知りで恥ずかしがり屋。", nullptr, "マイペースな夢見がち屋さん。", "姉御肌で頼れる先輩。",
     "好奇心旺盛で何にでも首を突っ込む。", "上品で物静かなお嬢様。", "甘えん坊の末っ子気質。",
     "クールに見えて実は涙もろい。", "謎めいた笑顔の持ち主。"},
    {"素直になれない照れ屋さん。", "少しずつ心を開き始めた。", "強がりでつれない態度。"},
};

bool Set(const StatusSnapshot& snapshot, int32_t word) { return snapshot.word[word] != 0; }

// Index 7 must be caught first, because its entry in the personality table is null and
// BuildProfileText reads the text it gets. Word 71 wins over words 72 and 73.
const char* PersonalityText(const StatusSnapshot& snapshot, int32_t i) {
  if (i != kFlaggedHeroineIndex) return kTables.personality[i];
  if (Set(snapshot, kFirstPersonalityWord)) return kTables.flaggedPersonality[0];
  for (int32_t word : kSecondPersonalityWords)
    if (Set(snapshot, word)) return kTables.flaggedPersonality[1];
  return kTables.flaggedPersonality[2];
}

const char* ProfileLine(const StatusSnapshot& snapshot, int32_t i, int32_t kind) {
  switch (kind) {
    case kProfileName:
      return HeroineFullName(i + 1);
    case kProfileBirthday:
      return kTables.birthday[i];
    case kProfileMeasurements:
      // While the word is 0, index 15 picks the extra entry with question marks.
      return kTables.measurements[Set(snapshot, kMeasurementsWord + i) ? i : kProfileHeroines];
    case kProfilePersonality:
      return PersonalityText(snapshot, i);
    default:
      return "";
  }
}

// The lead byte ranges of Shift-JIS; half-width katakana, 0xA1-0xDF, lie between them and take one
// byte.
bool LeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

const ProfileTables& GameProfileTables() { return kTables; }

void BuildProfileText(char* out, size_t size, const StatusSnapshot& snapshot, int32_t heroineIndex, int32_t kind) {
  if (size == 0) return;
  const char* text =
      heroineIndex >= 0 && heroineIndex < kProfileHeroines ? ProfileLine(snapshot, heroineIndex, kind) : "";
  size_t length = 0;
  // Measures whole characters before copying. With 100 bytes the limit is 99: 49 double-byte
  // characters fill 98, and a fiftieth would need 100, so the loop stops. A lead byte right before
  // the terminator counts as one byte, which keeps the scan from stepping over the end.
  for (const size_t limit = size - 1; text[length] != '\0';) {
    const size_t step = LeadByte(uint8_t(text[length])) && text[length + 1] != '\0' ? 2 : 1;
    if (length + step > limit) break;
    length += step;
  }
  std::memcpy(out, text, length);
  out[length] = '\0';
}

bool ProfileNameEnabled(const StatusSnapshot& snapshot, int32_t heroine) {
  // The range test comes before the lookup, so 0, the page's value for no button, is simply not
  // enabled.
  return heroine >= 1 && heroine <= kProfileHeroines && Set(snapshot, kNameWord + heroine);
}

int IsProfileOpen(int32_t date, const StatusSnapshot& snapshot, int32_t heroine) {
  // On this date even the regular heroines, who otherwise return 1 below, are closed.
  if (date == kNoneDate) return 0;
  switch (heroine) {
    case 1:
    case 3:
    case 4:
    case 5:
      return 1;
    case 2:
      return date < kSecondHeroineLeaves;
    default:
      break;
  }
  for (const Period& period : kPeriods) {
    const int32_t k = heroine - period.firstHeroine;
    if (k < 0 || k >= kHeroinesPerPeriod) continue;
    return date >= period.from && date <= period.to && Set(snapshot, period.firstHireWord + k);
  }
  // Heroine 15 ends up here, as the last period covers only 12-14.
  return 0;
}

ProfileCell ProfileNameCell(int32_t heroine, ProfileNameLook look) {
  // Has to leave before the column lookup, which would read past the three entries. Heroine 3
  // hovered gives x 608, y 60.
  if (look == ProfileNameLook::kUnavailable) return kUnavailableName;
  return {kNameColumn[int(look)], (heroine - 1) * kNameHeight};
}

int32_t ProfileFaceRowY(int32_t heroine) { return (heroine - 1) * kFaceHeight; }

int32_t ProfileGaugeRowY(int32_t value) {
  if (value < kGaugeStep) return -1;
  // A value of 57 gives step 5 and so y 48; 130 is capped at step 10, y 108.
  return (std::min(value / kGaugeStep, kGaugeRows) - 1) * kGaugeHeight;
}

uint32_t ProfileParamRegister(int32_t heroine, int32_t k) {
  // The registers are grouped by parameter, not by heroine: heroine 2's parameter 1 is 115 + 2 +
  // 15 = 132.
  return uint32_t(kFirstParamRegister + heroine + kProfileHeroines * k);
}

SurfaceRect ProfileShadeRect(int32_t step) {
  // The band grows by 30 rows both ways: step 1 covers 270-330, step 10 the full 0-600.
  const int32_t e = kShadeStep * step;
  return {0, kScreenMiddle - e, kScreenWidth, kScreenMiddle + e};
}

int32_t ProfileShadeAlpha(int32_t date) { return date == kDarkShadeDate ? kDarkShade : kShade; }
