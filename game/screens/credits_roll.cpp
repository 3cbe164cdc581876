/*
 * Works out the timing and motion of a credits sequence without drawing anything. Frame takes the
 * song position and the input, moves two small state machines, one for pages and one for effects,
 * and reports what happened as events, while the alphas, angles and offsets stay in members. A
 * page covers the old picture, swaps it, uncovers the new one and then allows two effects. After
 * the last picture the end fade takes over.
 */
#include "game/screens/credits_roll.h"

#include <algorithm>

namespace {

constexpr int32_t kSetWithoutHeroine = 15;
constexpr int32_t kAltSet = 16;
constexpr int32_t kAltSetHeroine = 5;
constexpr uint32_t kFirstEffectMs = 2000, kSecondEffectMs = 7000;
constexpr uint32_t kEffectHoldMs = 4000, kFastEffectHoldMs = 600;
constexpr uint32_t kPictureHoldMs = 750;
constexpr int32_t kEffectStep = 25, kFastEffectStep = 51;
constexpr int32_t kPageStep = 20, kFastPageStep = 40;
constexpr int32_t kEndStep = 10, kFastEndStep = 20;
constexpr int32_t kLineRise = 20, kLineAlphaStep = 13;
constexpr float kCardTurn = 1.251f;
constexpr float kShrink = 0.04f, kSpin = 4.1f;
constexpr float kCardPictureAngle = 270;

int32_t Up(int32_t value, int32_t step) { return std::min(255, value + step); }
int32_t Down(int32_t value, int32_t step) { return std::max(0, value - step); }

}  // namespace

int32_t CreditsSetFor(int32_t lastHeroine, bool altSetFlag) {
  // A heroine outside 1-15 is none: her set would index past the tables.
  if (lastHeroine < 1 || lastHeroine > 15) return kSetWithoutHeroine;
  // Has to be tested before the general rule, which would give this heroine set 4.
  if (lastHeroine == kAltSetHeroine && altSetFlag) return kAltSet;
  return lastHeroine - 1;
}

int32_t CreditsFullFrame(int32_t picture, int32_t lastHeroine) {
  // Only the last picture varies with the heroine; earlier ones use their own number as the frame.
  if (picture == kCreditsPictures) {
    switch (lastHeroine) {
      case 7: return 3;
      case 9: return 1;
      case 13: return 0;
      default: break;
    }
  }
  return picture;
}

bool CreditsSongFinished(uint32_t position, uint32_t length, bool stopped) { return stopped || position >= length; }

void CreditsRoll::BeginPage(uint32_t t) {
  page_ = PageStep::kIn;
  pageTime_ = t;
  pageStarted_ = true;
}

void CreditsRoll::StartEffect() {
  effect = EffectStep::kStart;
  ++effectsRun_;
}

// The back shows from 90 up to but not including 270 degrees. An event is raised only in the frame
// that crosses one of these edges. This runs on each frame, not on each tick.
void CreditsRoll::TurnCard(CreditsEvents* events) {
  if (!cardTurning) return;
  const bool wasBack = cardAngle >= 90 && cardAngle < 270;
  cardAngle += kCardTurn;
  if (cardAngle >= 360) cardAngle -= 360;
  const bool back = cardAngle >= 90 && cardAngle < 270;
  if (back && !wasBack) events->cardBack = true;
  if (!back && wasBack) events->cardFront = true;
}

void CreditsRoll::TickEffect(uint32_t t, CreditsEvents* events) {
  const int32_t step = fast_ ? kFastEffectStep : kEffectStep;
  switch (effect) {
    case EffectStep::kNone:
      break;
    case EffectStep::kStart:
      effectFrame = std::min(kCreditsEffectFrames, effectFrame + 1);
      events->effectFrame = true;
      effectAlpha = 0;
      effectTime_ = t;
      effect = EffectStep::kIn;
      break;
    case EffectStep::kIn:
      effectAlpha = Up(effectAlpha, step);
      // The hold time counts from the start of the effect, so it includes the fade-in.
      if (t - effectTime_ >= (fast_ ? kFastEffectHoldMs : kEffectHoldMs)) {
        // The page's second flash stays until the next page covers it.
        effect = effectsRun_ == 1 ? EffectStep::kOut : EffectStep::kNone;
      }
      break;
    case EffectStep::kOut:
      effectAlpha = Down(effectAlpha, step);
      if (effectAlpha == 0) effect = EffectStep::kNone;
      break;
  }
}

void CreditsRoll::TickLines() {
  for (int32_t k = 0; k < 2; ++k) {
    lineOffset[k] = std::min(kLineRise, lineOffset[k] + 1);
    lineAlpha[k] = Up(lineAlpha[k], kLineAlphaStep);
  }
}

// Can be reached from the end fade and from the song itself; the flag makes the event fire once
// and keeps the first end time.
void CreditsRoll::EndSong(CreditsEvents* events) {
  if (songEnded_) return;
  songEnded_ = true;
  endClock_ = clockNow_;
  events->songEnded = true;
}

// Runs in two stages: the effect layer starts to rise only on the tick after the temporary layer
// has reached 255.
void CreditsRoll::TickEnd(CreditsEvents* events) {
  const int32_t step = fast_ ? kFastEndStep : kEndStep;
  if (tempAlpha < 255) {
    tempAlpha = Up(tempAlpha, step);
    return;
  }
  if (effectAlpha < 255) {
    effectAlpha = Up(effectAlpha, step);
    if (effectAlpha == 255) EndSong(events);
  }
}

// Goes from idle through in, hold, away and lines back to idle. The swap happens in hold, while
// the temporary layer covers everything at 255.
void CreditsRoll::TickPage(uint32_t t, CreditsEvents* events) {
  switch (page_) {
    case PageStep::kIdle:
      break;
    case PageStep::kIn: {
      const int32_t step = fast_ ? kFastPageStep : kPageStep;
      tempShown = true;
      tempAlpha = Up(tempAlpha, step);
      cardAlpha = Down(cardAlpha, step);
      for (int32_t& alpha : lineAlpha) alpha = Down(alpha, step);
      effectAlpha = Down(effectAlpha, step);
      if (tempAlpha == 255) {
        page_ = PageStep::kHold;
        holdTime_ = t;
        cardTurning = false;
      }
      break;
    }
    case PageStep::kHold:
      if (!fast_ && t - holdTime_ < kPictureHoldMs) break;
      // Past the last picture the counter is put back and the end fade starts, with both alphas at
      // 0 for TickEnd to raise.
      if (++picture_ > kCreditsPictures) {
        picture_ = kCreditsPictures;
        endBegun_ = true;
        events->endBegins = true;
        page_ = PageStep::kIdle;
        tempAlpha = 0;
        effect = EffectStep::kNone;
        effectAlpha = 0;
        break;
      }
      page_ = PageStep::kAway;
      events->cardPicture = true;
      cardAngle = kCardPictureAngle;
      cardTurning = true;
      cardAlpha = 0;
      effect = EffectStep::kNone;
      effectAlpha = 0;
      linesActive = false;
      lineAlpha[0] = lineAlpha[1] = 0;
      break;
    case PageStep::kAway:
      // Uses the normal step even when hurried: 255 falls to 0 in 13 ticks, while the card fades
      // in by the same amount.
      tempAlpha = Down(tempAlpha, kPageStep);
      tempScale -= kShrink;
      tempRotation += kSpin;
      cardAlpha = 255 - tempAlpha;
      if (tempAlpha == 0) page_ = PageStep::kLines;
      break;
    case PageStep::kLines:
      tempShown = false;
      tempScale = 1;
      tempRotation = 0;
      events->nextPicture = true;
      linesActive = true;
      lineAlpha[0] = lineAlpha[1] = 0;
      lineOffset[0] = lineOffset[1] = 0;
      // Gives the new page its two effects again.
      effectsRun_ = 0;
      page_ = PageStep::kIdle;
      break;
  }
}

void CreditsRoll::Tick(uint32_t t, CreditsEvents* events) {
  // Effects rest while a page turns, because the page steps change effectAlpha themselves.
  if (page_ == PageStep::kIdle && !endBegun_) TickEffect(t, events);
  if (linesActive) TickLines();
  if (endBegun_) {
    TickEnd(events);
  } else {
    TickPage(t, events);
  }
}

CreditsEvents CreditsRoll::Frame(uint32_t t, uint32_t length, bool stopped, uint32_t clock, CreditsInput input) {
  CreditsEvents events;
  clockNow_ = clock;
  // A stopped stream may report its start again: the position never goes back.
  t = std::max(t, position_);
  // Since the position never falls, the unsigned differences from earlier times below cannot wrap
  // around.
  position_ = t;
  const bool effectRuns = effect != EffectStep::kNone;
  if (page_ == PageStep::kIdle && !endBegun_ && !songEnded_) {
    // The first page waits for a fixed song position, later ones for a gap since the previous page
    // began.
    const bool due = pageStarted_ ? t - pageTime_ > kCreditsPageGapMs : t >= kCreditsFirstPageMs;
    // Hurrying does not cut an effect short: it waits until both have run, or applies before the
    // first picture.
    const bool hurried = fast_ && !effectRuns && (effectsRun_ == 2 || (t <= kCreditsFirstPageMs && picture_ == 0));
    if (due || hurried) BeginPage(t);
  }
  if (picture_ >= 1 && page_ == PageStep::kIdle && !endBegun_ && !effectRuns && effectsRun_ < 2) {
    const uint32_t since = t - pageTime_;
    // The parity of the effect frame chooses the wait: an even frame is followed after 2 seconds
    // of the page, an odd one after 7.
    const bool even = effectFrame % 2 == 0;
    if (fast_ || (even && since >= kFirstEffectMs) || (!even && since >= kSecondEffectMs)) StartEffect();
  }
  TurnCard(&events);
  // At most one tick per call, so a slow frame delays the animation and does not make it jump.
  if (!ticked_ || t - lastTick_ >= kCreditsTickMs) {
    ticked_ = true;
    lastTick_ = t;
    Tick(t, &events);
  }
  // If the song ends before the fade is done, the temporary layer is made opaque at once.
  if (!songEnded_ && CreditsSongFinished(t, length, stopped)) {
    tempAlpha = 255;
    tempShown = true;
    EndSong(&events);
  }
  if (input.rightOrEsc) {
    // Before the song's end this key only hurries the roll, and only when the opening was seen.
    if (songEnded_) events.leave = true;
    else if (openingSeen_) fast_ = true;
  }
  if (input.leftOrEnter && songEnded_) events.leave = true;
  if (fast_ && endBegun_ && songEnded_) events.leave = true;
  // Measured with the separate clock, since the song position may stand still once the song is
  // over.
  if (songEnded_ && clock - endClock_ >= kCreditsLeaveAfterMs) events.leave = true;
  return events;
}
