#pragma once
// The picture gallery's rules that need no device: its sixteen pages of
// pictures and their unlock words, the replay scenes of the heroine pages,
// the completion percentage, the greeting, and where each control stands and
// which cell of its sheet it shows.
#include <cstdint>

#include "game/screens/game_records.h"

inline constexpr int32_t kGalleryPages = 16;
inline constexpr int32_t kGalleryHeroinePages = 15;  // pages 0-14; page 15 holds the rest
inline constexpr int32_t kGalleryOtherPage = 15;
inline constexpr int32_t kGalleryThumbs = 12;  // thumbnails of a sub-page
inline constexpr int32_t kGalleryMaxSubPages = 5;
inline constexpr int32_t kGalleryMaxEntries = 52;
inline constexpr int32_t kGalleryMaxVariants = 64;
inline constexpr int32_t kGalleryNameSize = 32;

inline constexpr int32_t kGalleryPictureMode = 0;
inline constexpr int32_t kGalleryReplayMode = 1;

// Click map regions.
inline constexpr int32_t kGalleryFirstThumbRegion = 1;   // 1-12
inline constexpr int32_t kGalleryFirstTabRegion = 13;    // 13-28, page = region - 13
inline constexpr int32_t kGalleryFirstSubPageRegion = 29;  // 29-33
inline constexpr int32_t kGalleryModeRegion = 34;
inline constexpr int32_t kGalleryBackRegion = 35;

int32_t GalleryEntryCount(int32_t page);
int32_t GallerySubPageCount(int32_t page);
// The persistent word that unlocks entry e of the page.
uint32_t GalleryEntryWord(int32_t page, int32_t entry);
// Replay scenes of a heroine page (0 for page 15) and the word of scene j.
int32_t GalleryReplayCount(int32_t page);
uint32_t GalleryReplayWord(int32_t page, int32_t scene);

// Pages 0-14 by their word 615 + p; page 15 always.
bool GalleryPageUnlocked(const PersistentFlags& persistent, int32_t page);
// The lowest unlocked page.
int32_t GalleryFirstPage(const PersistentFlags& persistent);
bool GalleryReplaysAvailable(const PersistentFlags& persistent);
// Entry `index` of the page (sub-page × 12 + j) in picture mode, scene
// `index` in replay mode; false beyond the page's count.
bool GalleryItemUnlocked(const PersistentFlags& persistent, int32_t page, int32_t mode, int32_t index);

// The share of the 293 picture words that are set, truncated: 293 gives 100.
int32_t GalleryPercent(const PersistentFlags& persistent);
struct GalleryDigit {
  int32_t x;
  int32_t digit;
};
// The digits of the percentage from the left, with their x; the count.
int32_t GalleryPercentDigits(int32_t percent, GalleryDigit out[3]);

// Empty frames of the thumbnail area: for sub-page s in picture mode the
// entries it holds (11 on page 12's full sub-pages), in replay mode g(p).
int32_t GalleryAreaFrames(int32_t page, int32_t mode, int32_t subPage);
// The thumbnail area picture with that many empty frames ("fr_cg001" to
// "fr_cg012").
void GalleryAreaPicture(int32_t frames, char out[kGalleryNameSize]);
// The thumbnail animation of the page in that mode ("fr_tm001", "fr_mm001").
void GalleryThumbAnimation(int32_t page, int32_t mode, char out[kGalleryNameSize]);

inline constexpr char kGalleryCompleteVoice[] = "SY00495Z.wav";
inline constexpr uint32_t kGalleryCompleteWord = 631;
inline constexpr uint32_t kGalleryCompleteFlag = 307;
const char* GalleryVoice(int32_t heroine);
struct GalleryVoicePick {
  const char* voice;  // null: no voice
  bool complete;      // the completion voice: word 631 and flag 307 are to be set
};
// The last heroine's voice, else a random unlocked heroine page's (draw mod
// their count); the completion voice the first time the percentage is 100.
// No voice plays while no heroine page is unlocked.
GalleryVoicePick PickGalleryVoice(const PersistentFlags& persistent, int32_t lastHeroine, uint32_t draw);

// Screen places and sheet cells.
struct GalleryPoint {
  int32_t x;
  int32_t y;
};
enum class GalleryLook : int32_t { kNormal = 0, kHover = 1, kUnavailable = 2, kCurrent = 3 };
GalleryPoint GalleryTabPlace(int32_t page);
GalleryPoint GalleryTabCell(int32_t page, GalleryLook look);
GalleryPoint GallerySubPagePlace(int32_t subPage);
GalleryPoint GallerySubPageCell(int32_t subPage, GalleryLook look);
GalleryPoint GalleryThumbPlace(int32_t j);
// The mode button (row by mode) and the back button share one sheet.
GalleryPoint GalleryModeCell(int32_t mode, GalleryLook look);
GalleryPoint GalleryBackCell(GalleryLook look);

// A variant name of an entry ("BU_" names are standing characters); false
// and an empty name past the entry's last variant.
bool CgGalleryVariantName(int32_t page, int32_t entry, int32_t variant, char out[kGalleryNameSize]);
bool IsStandingPicture(const char* name);
// The background shown behind a standing-character entry.
const char* CgBustupBackground(int32_t page, int32_t entry);
