/*
 * Answers the gallery's questions from fixed tables and from the caller's PersistentFlags, which
 * it only reads. Picture answers rest on one mapping: page and entry give a persistent word
 * through runs of consecutive words, and that word decides both whether the picture is unlocked
 * and what its name looks like. Replay scenes take their words from the flag groups instead.
 * Nothing is kept between calls, so the functions can be called in any order; built names go into
 * the caller's buffer of kGalleryNameSize bytes.
 */
#include "game/screens/cg_gallery_rules.h"

#include <cstdio>
#include <cstring>

#include "game/screens/persistent_flag_sync.h"

namespace {

// Each count is the summed length of the page's runs in kWordRuns (page 0: 6 + 18 = 24), and the
// sixteen counts add up to kPictureWords. Change them together.
constexpr int32_t kEntryCounts[kGalleryPages] = {24, 22, 21, 22, 22, 12, 13, 14, 14, 14, 13, 13, 11, 13, 13, 52};
// The entry count divided by twelve thumbnails, rounded up: 52 entries take five sub-pages, 11
// take one.
constexpr int32_t kSubPageCounts[kGalleryPages] = {2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 5};

// The unlock words of each page in entry order, as runs of consecutive words.
struct WordRun {
  // Both ends belong to the run.
  uint16_t first;
  uint16_t last;
};
// No page fills all five places. An unfilled {0, 0} counts as a run of one word by the length
// formula, so the entry count has to stop a search before it gets there.
constexpr int32_t kMaxRuns = 5;
constexpr WordRun kWordRuns[kGalleryPages][kMaxRuns] = {
    {{542, 547}, {315, 332}},
    {{548, 552}, {333, 349}},
    {{553, 557}, {350, 365}},
    {{558, 562}, {366, 382}},
    {{563, 567}, {383, 399}},
    {{568, 569}, {400, 409}},
    {{570, 572}, {410, 419}},
    {{573, 574}, {576, 576}, {575, 575}, {420, 429}},
    {{577, 580}, {430, 439}},
    {{581, 584}, {440, 449}},
    {{585, 587}, {450, 459}},
    {{588, 590}, {460, 469}},
    {{591, 592}, {470, 475}, {477, 479}},
    {{593, 595}, {480, 489}},
    {{596, 597}, {490, 500}},
    {{501, 502}, {476, 476}, {598, 607}, {503, 541}},
};

// The runs of all pages together cover words 315 to 607 once each, which lets GalleryPercent count
// this range without walking the pages.
constexpr uint32_t kFirstPictureWord = 315;
constexpr uint32_t kPictureWords = 293;
constexpr float kWordsPerPercent = 2.93f;
constexpr uint32_t kFirstPageWord = 615;
// Words 542-607 unlock the standing-character entries.
constexpr uint32_t kFirstStandingWord = 542;
constexpr uint32_t kLastStandingWord = 607;
constexpr int32_t kStandingVariants = 5;

constexpr int32_t kDigitX[3] = {542, 566, 590};

constexpr const char* kGalleryVoices[kGalleryHeroinePages] = {
    "SY03856A.wav", "SY03512B.wav", "SY02156C.wav", "SY03857D.wav", "SY03637E.wav",
    "SY00683F.wav", "SY02336G.wav", "SY01837H.wav", "SY01279I.wav", "SY01653J.wav",
    "SY01910K.wav", "SY01351L.wav", "SY01275M.wav", "SY01830N.wav", "SY01533O.wav"};

constexpr char kStandingBackground[] = "BG_39D0";

constexpr int32_t kTabWidth = 82, kTabHeight = 24;
constexpr int32_t kSubPageWidth = 48, kSubPageHeight = 30;
constexpr int32_t kModeWidth = 102, kModeHeight = 30;
constexpr int32_t kBackRow = 2;

bool ValidPage(int32_t page) { return page >= 0 && page < kGalleryPages; }

}  // namespace

int32_t GalleryEntryCount(int32_t page) { return ValidPage(page) ? kEntryCounts[page] : 0; }
int32_t GallerySubPageCount(int32_t page) { return ValidPage(page) ? kSubPageCounts[page] : 0; }

uint32_t GalleryEntryWord(int32_t page, int32_t entry) {
  // A bad page has no entries, so this test covers both arguments.
  if (entry < 0 || entry >= GalleryEntryCount(page)) return 0;
  int32_t left = entry;
  // Entry 3 of page 7 passes runs of 2 and 1 words, leaving 3 - 2 - 1 = 0, and so gets the first
  // word of the third run, 575.
  for (const WordRun& run : kWordRuns[page]) {
    const int32_t length = run.last - run.first + 1;
    if (left < length) return uint32_t(run.first + left);
    left -= length;
  }
  return 0;
}

int32_t GalleryReplayCount(int32_t page) {
  return page >= 0 && page < kGalleryHeroinePages ? int32_t(kFlagGroupCounts[page]) : 0;
}

// Makes no range check; the callers here compare the scene with GalleryReplayCount first.
uint32_t GalleryReplayWord(int32_t page, int32_t scene) { return FlagGroupWord(uint32_t(page), uint32_t(scene)); }

bool GalleryPageUnlocked(const PersistentFlags& persistent, int32_t page) {
  // Tested first because the page words end at 629, the one of page 14.
  if (page == kGalleryOtherPage) return true;
  return page >= 0 && page < kGalleryHeroinePages && persistent.word[kFirstPageWord + uint32_t(page)] != 0;
}

int32_t GalleryFirstPage(const PersistentFlags& persistent) {
  for (int32_t p = 0; p < kGalleryHeroinePages; ++p)
    if (GalleryPageUnlocked(persistent, p)) return p;
  return kGalleryOtherPage;
}

bool GalleryReplaysAvailable(const PersistentFlags& persistent) {
  for (int32_t p = 0; p < kGalleryHeroinePages; ++p)
    for (int32_t j = 0; j < GalleryReplayCount(p); ++j)
      if (persistent.word[GalleryReplayWord(p, j)] != 0) return true;
  return false;
}

bool GalleryItemUnlocked(const PersistentFlags& persistent, int32_t page, int32_t mode, int32_t index) {
  if (index < 0) return false;
  if (mode == kGalleryReplayMode) {
    return index < GalleryReplayCount(page) && persistent.word[GalleryReplayWord(page, index)] != 0;
  }
  // The count is compared before the lookup: past the last entry GalleryEntryWord gives 0, and
  // word 0 would be read as the answer.
  return index < GalleryEntryCount(page) && persistent.word[GalleryEntryWord(page, index)] != 0;
}

int32_t GalleryPercent(const PersistentFlags& persistent) {
  uint32_t set = 0;
  for (uint32_t w = kFirstPictureWord; w < kFirstPictureWord + kPictureWords; ++w) set += persistent.word[w] != 0;
  // Rounded to single precision before the cut, whatever the floating-point
  // unit keeps: 293 words give 100.
  volatile float share = float(set) / kWordsPerPercent;
  // The cast drops the fraction: 292 words give 99.66 and so 99, which keeps 100 for the full set.
  return int32_t(share);
}

// The number is right-aligned: 7 is one digit at x 590, 42 is a 4 at 566 and a 2 at 590. Only the
// returned number of elements in out is written.
int32_t GalleryPercentDigits(int32_t percent, GalleryDigit out[3]) {
  if (percent < 0) percent = 0;
  if (percent >= 100) {
    out[0] = {kDigitX[0], 1};
    out[1] = {kDigitX[1], 0};
    out[2] = {kDigitX[2], 0};
    return 3;
  }
  if (percent >= 10) {
    out[0] = {kDigitX[1], percent / 10};
    out[1] = {kDigitX[2], percent % 10};
    return 2;
  }
  out[0] = {kDigitX[2], percent};
  return 1;
}

int32_t GalleryAreaFrames(int32_t page, int32_t mode, int32_t subPage) {
  if (mode == kGalleryReplayMode) return GalleryReplayCount(page);
  // Only the last sub-page can be partly filled: page 15 has 52 % 12 = 4 there, while page 0 has
  // 24 % 12 = 0, which means a full twelve.
  if (subPage == GallerySubPageCount(page) - 1) {
    const int32_t rest = GalleryEntryCount(page) % kGalleryThumbs;
    return rest == 0 ? kGalleryThumbs : rest;
  }
  return kGalleryThumbs;
}

void GalleryAreaPicture(int32_t frames, char out[kGalleryNameSize]) {
  // Page 15 has no replays and so arrives with 0 frames in replay mode; it gets the one-frame
  // picture.
  if (frames < 1) frames = 1;
  if (frames > kGalleryThumbs) frames = kGalleryThumbs;
  std::snprintf(out, kGalleryNameSize, "fr_cg%03d", int(frames));
}

void GalleryThumbAnimation(int32_t page, int32_t mode, char out[kGalleryNameSize]) {
  std::snprintf(out, kGalleryNameSize, mode == kGalleryReplayMode ? "fr_mm%03d" : "fr_tm%03d", int(page + 1));
}

// Heroines count from 1, the voice table from 0.
const char* GalleryVoice(int32_t heroine) {
  return heroine >= 1 && heroine <= kGalleryHeroinePages ? kGalleryVoices[heroine - 1] : nullptr;
}

GalleryVoicePick PickGalleryVoice(const PersistentFlags& persistent, int32_t lastHeroine, uint32_t draw) {
  int32_t unlocked[kGalleryHeroinePages];
  uint32_t count = 0;
  for (int32_t p = 0; p < kGalleryHeroinePages; ++p)
    if (GalleryPageUnlocked(persistent, p)) unlocked[count++] = p;
  GalleryVoicePick pick{nullptr, false};
  // Later choices override earlier ones: the last heroine's voice stands even if her page is
  // locked, and completion replaces either voice.
  if (GalleryVoice(lastHeroine)) {
    pick.voice = GalleryVoice(lastHeroine);
  } else if (count) {
    pick.voice = kGalleryVoices[unlocked[draw % count]];
  }
  if (GalleryPercent(persistent) >= 100 && persistent.word[kGalleryCompleteWord] == 0) {
    pick.voice = kGalleryCompleteVoice;
    pick.complete = true;
  }
  // Drops the voice only; `complete` keeps its value.
  if (count == 0) pick.voice = nullptr;
  return pick;
}

// Two rows of eight: page 9 is the second tab of the lower row, at 129, 522.
GalleryPoint GalleryTabPlace(int32_t page) { return {37 + 92 * (page % 8), page < 8 ? 490 : 522}; }
GalleryPoint GalleryTabCell(int32_t page, GalleryLook look) {
  return {kTabWidth * int32_t(look), kTabHeight * page};
}
GalleryPoint GallerySubPagePlace(int32_t subPage) { return {20 + 54 * subPage, 557}; }
GalleryPoint GallerySubPageCell(int32_t subPage, GalleryLook look) {
  return {kSubPageWidth * int32_t(look), kSubPageHeight * subPage};
}
// Three rows of four: thumbnail 5 stands at 227, 213.
GalleryPoint GalleryThumbPlace(int32_t j) { return {47 + 180 * (j % 4), 85 + 128 * (j / 4)}; }
GalleryPoint GalleryModeCell(int32_t mode, GalleryLook look) { return {kModeWidth * int32_t(look), kModeHeight * mode}; }
GalleryPoint GalleryBackCell(GalleryLook look) { return {kModeWidth * int32_t(look), kModeHeight * kBackRow}; }

bool IsStandingPicture(const char* name) { return std::strncmp(name, "BU_", 3) == 0; }

// The demo data's names: an entry unlocked by words 542-607 is a standing
// character with five variants ("BU_A01A" to "BU_A01E"), any other one
// picture ("EVA12"); the letter names the page.
bool CgGalleryVariantName(int32_t page, int32_t entry, int32_t variant, char out[kGalleryNameSize]) {
  // Cleared before the tests, so a false answer leaves an empty name.
  out[0] = '\0';
  const uint32_t word = GalleryEntryWord(page, entry);
  if (word == 0 || variant < 0) return false;
  const char letter = char('A' + page);
  if (word >= kFirstStandingWord && word <= kLastStandingWord) {
    if (variant >= kStandingVariants) return false;
    // The number is the entry's place on the page, counted through both kinds: page 0 has BU_A01A
    // to BU_A06E for entries 0 to 5 and goes on with EVA07.
    std::snprintf(out, kGalleryNameSize, "BU_%c%02d%c", letter, int(entry + 1), char('A' + variant));
  } else {
    if (variant > 0) return false;
    std::snprintf(out, kGalleryNameSize, "EV%c%02d", letter, int(entry + 1));
  }
  return true;
}

// Answers for any valid entry, standing or not; the empty string means out of range.
const char* CgBustupBackground(int32_t page, int32_t entry) {
  return GalleryEntryWord(page, entry) ? kStandingBackground : "";
}
