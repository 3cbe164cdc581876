/*
 * Turns a playthrough's numbers into a grade and steps the cards and icons that present it. The
 * caller counts heart rows with StaffRowEarnsHeart before GradeFor, and owns the animation state.
 * Each card is set by StartGradeCard, then stepped once a frame; a true result means its picture
 * must be redrawn.
 */
#include "game/screens/final_grade.h"

namespace {

constexpr int32_t kHeartSumAbove = 240;
constexpr int32_t kShopResultHeart = 400;
constexpr float kCardStep = 2.9f;
constexpr float kLastHalfTurnStep = 1.9f;
constexpr float kGoldStep = 1.9f;

struct CardRow {
  int32_t column, row, startFrames;
};
constexpr CardRow kCards[kGradeCards] = {{0, 2, 25}, {1, 2, 35}, {2, 2, 45}, {0, 1, 15}, {2, 1, 35},
                                         {0, 0, 5},  {1, 0, 15}, {2, 0, 25}, {1, 1, 25}};

int32_t StarsFor(int32_t counter) {
  if (counter < 5) return 1;
  if (counter < 8) return 2;
  if (counter < 11) return 3;
  if (counter < 15) return 4;
  return 5;
}

// One step of a turn; true when the angle passed an edge and the phase moved.
bool Turn(float* angle, int32_t* phase, float step) {
  *angle += step;
  if (*angle >= 360) *angle -= 360;
  // The angle never rests between 90 and 270: 88 + 2.9 = 90.9 jumps to 270.9, so the new side
  // swings in unmirrored.
  if (*angle < 90 || *angle >= 270) return false;
  *angle += 180;
  ++*phase;
  return true;
}

}  // namespace

bool EndingRunsCredits(int32_t kind) { return kind != 0 && kind != 2; }
bool EndingShowsLogos(int32_t kind) { return kind != 0; }

int32_t LastHeroineOf(const int32_t endingFlags[kEndingHeroines], int32_t previous) {
  // No early exit: with several flags set the highest heroine wins.
  for (int32_t i = 0; i < kEndingHeroines; ++i) {
    if (endingFlags[i]) previous = i + 1;
  }
  return previous;
}

bool StaffRowEarnsHeart(const int32_t parameters[3]) {
  return int64_t(parameters[0]) + parameters[1] + parameters[2] > kHeartSumAbove;
}

FinalGrade GradeFor(int32_t heartRows, int32_t shopResult, int32_t counter) {
  int32_t hearts = heartRows + (shopResult >= kShopResultHeart ? 1 : 0);
  if (hearts < 1) hearts = 1;
  if (hearts > kGradeIcons) hearts = kGradeIcons;
  const int32_t stars = StarsFor(counter);
  // The stars pick the column of three grades, the hearts the grade in it.
  const int32_t base = stars <= 2 ? 1 : stars <= 4 ? 2 : 3;
  // Three hearts and three stars give 2 + 3 = 5; five of each give 3 + 6 = 9.
  const int32_t offset = hearts <= 2 ? 0 : hearts < 5 ? 3 : 6;
  return {hearts, stars, base + offset};
}

GradeCardPlace GradeCardAt(int32_t k) {
  const CardRow& card = kCards[k];
  return {16 + 200 * card.column, 72 + 150 * card.row, card.startFrames};
}

// The ninth card counts from 25 and the sixth from 5, so the ninth is up before the other eight
// are done and needs no check.
int32_t GradeCardsToReveal(int32_t cards) { return cards == kGradeCards ? kGradeCards - 1 : cards; }

void StartGradeCard(GradeCardTurn* card, int32_t k) { *card = GradeCardTurn{kCards[k].startFrames, 0, 0}; }

bool StepGradeCard(GradeCardTurn* card) {
  if (card->Faceup()) return false;
  if (card->frames < kGradeCardTurnFrom) {
    ++card->frames;
    return false;
  }
  if (card->phase == 3) {
    card->angle += kLastHalfTurnStep;
    // Set to exactly 0, dropping the remainder, because Faceup compares with 0.
    if (card->angle >= 360) card->angle = 0;
    return false;
  }
  return Turn(&card->angle, &card->phase, kCardStep);
}

void ShowGradeCardFace(GradeCardTurn* card) {
  card->phase = 3;
  card->angle = 0;
}

bool StepGoldTurn(GoldTurn* turn) {
  if (turn->done) return false;
  const float before = turn->angle;
  const bool edge = Turn(&turn->angle, &turn->phase, kGoldStep);
  // The phase starts at 3, so the first edge makes it 4, the back, and the second 5, the gold
  // face.
  if (edge && turn->phase % 2 == 1) {
    turn->gold = true;
    return true;
  }
  // Back below 90 after the gold face came: through 360 to the front.
  if (turn->gold && turn->angle < before && turn->angle < 90) turn->done = true;
  return edge;
}

bool GradeIconDue(const GradeIcons& icons, const FinalGrade& grade) {
  return icons.icon < grade.hearts || icons.icon < grade.stars;
}

void AdvanceGradeIcon(GradeIcons* icons) {
  if (++icons->frame < kGradeIconFrames) return;
  icons->frame = 0;
  ++icons->icon;
}
