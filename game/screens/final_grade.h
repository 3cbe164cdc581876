#pragma once
// The rules of a playthrough's end: what each ending kind does, which
// heroine's ending was reached, the final grade (hearts, stars, cards), the
// cards' layout and how a card turns over frame by frame.
#include <cstdint>

inline constexpr uint32_t kEndingKindRegister = 508;
inline constexpr uint32_t kFirstEndingFlag = 116;      // 116-130 heroine 1-15's ending reached
inline constexpr uint32_t kFirstUnlockFlag = 146;      // 146-160 heroine 1-15 unlocked
inline constexpr uint32_t kFirstStaffRegister = 116;   // 116 + row + 15 * parameter
inline constexpr uint32_t kStarCounterRegister = 175;
inline constexpr uint32_t kAllCardsFlag = 4436;
inline constexpr int32_t kEndingHeroines = 15;
inline constexpr int32_t kGradeStaffRows = 4;          // staff rows 1-4
inline constexpr int32_t kGradeCards = 9;
inline constexpr int32_t kGradeIcons = 5;

// Kinds 0 and 2 only fade to the title (2 with the logos first); every other
// kind runs the credits and the grade, and the logos follow too.
bool EndingRunsCredits(int32_t kind);
bool EndingShowsLogos(int32_t kind);

// The heroine (1-15) of the last set ending flag, else `previous`.
int32_t LastHeroineOf(const int32_t endingFlags[kEndingHeroines], int32_t previous);

// A staff row earns a heart when its three parameters sum to more than 240.
bool StaffRowEarnsHeart(const int32_t parameters[3]);

struct FinalGrade {
  int32_t hearts;  // 1-5
  int32_t stars;   // 1-5
  int32_t cards;   // 1-9: the grade plate too
  bool operator==(const FinalGrade&) const = default;
};
// `heartRows` staff rows above 240, the shop's result, the star counter.
FinalGrade GradeFor(int32_t heartRows, int32_t shopResult, int32_t counter);

// Card k's place on the grade screen and the frame it starts turning from.
struct GradeCardPlace {
  int32_t x, y;
  int32_t startFrames;
};
GradeCardPlace GradeCardAt(int32_t k);
// All cards are face up: 8 of them when all nine turn.
int32_t GradeCardsToReveal(int32_t cards);

// One card turning about its vertical axis. At 90 degrees it stands edge-on
// and jumps to 270, advancing its phase: odd phases show the face, even ones
// the back; in phase 3 it stops face up at 0.
struct GradeCardTurn {
  int32_t frames = 0;
  float angle = 0;
  int32_t phase = 0;
  bool Faceup() const { return phase == 3 && angle == 0; }
  bool FaceShown() const { return phase % 2 == 1; }
};
inline constexpr int32_t kGradeCardTurnFrom = 45;
void StartGradeCard(GradeCardTurn* card, int32_t k);
// One frame; true when the shown side changed.
bool StepGradeCard(GradeCardTurn* card);
void ShowGradeCardFace(GradeCardTurn* card);

// The nine cards' last turn together: from face up through the back to the
// gold face and on until the angle is below 90 again.
struct GoldTurn {
  float angle = 0;
  int32_t phase = 3;
  bool gold = false;
  bool done = false;
};
// One frame; true when the shown side changed (to the back, or to gold).
bool StepGoldTurn(GoldTurn* turn);

// The icon rows: icon i's frames 0-3 one after another, every 101 ms.
inline constexpr uint32_t kGradeIconTickMs = 101;
inline constexpr int32_t kGradeIconFrames = 4;
struct GradeIcons {
  int32_t icon = 0;
  int32_t frame = 0;
};
// The frame to draw now: false once both rows are complete.
bool GradeIconDue(const GradeIcons& icons, const FinalGrade& grade);
void AdvanceGradeIcon(GradeIcons* icons);
