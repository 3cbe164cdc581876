#pragma once
// The ending credits' timeline over the song's playing position: when each
// picture's page begins, fades, holds, spins away and brings its credit
// lines; when the side effect flashes; when the song counts as ended and the
// roll is left. The screen calls Frame once a frame and draws what the
// roll's values say.
#include <cstdint>

inline constexpr int32_t kCreditsPictures = 8;
inline constexpr int32_t kCreditsSetWithoutLines = 15;
inline constexpr int32_t kCreditsEffectFrames = 16;
inline constexpr uint32_t kCreditsAltSetFlag = 1834;
inline constexpr uint32_t kCreditsTickMs = 51;
inline constexpr uint32_t kCreditsFirstPageMs = 3000;
inline constexpr uint32_t kCreditsPageGapMs = 12000;
inline constexpr uint32_t kCreditsLeaveAfterMs = 10000;

// The picture set of `lastHeroine` (1-15; anything else counts as none).
int32_t CreditsSetFor(int32_t lastHeroine, bool altSetFlag);
// The frame of the full-screen animation that follows picture p (1-8).
int32_t CreditsFullFrame(int32_t picture, int32_t lastHeroine);
// The song has ended once its position reaches its length or it stopped.
bool CreditsSongFinished(uint32_t position, uint32_t length, bool stopped);

enum class PageStep { kIdle, kIn, kHold, kAway, kLines };
enum class EffectStep { kNone, kStart, kIn, kOut };

struct CreditsInput {
  bool rightOrEsc = false;
  bool leftOrEnter = false;
};

// What changed in one frame, for the screen to redraw.
struct CreditsEvents {
  bool cardBack = false;       // the card turned to its back cell
  bool cardFront = false;      // the card turned to its front cell
  bool effectFrame = false;    // draw effect frame `effectFrame`, shown at alpha 0
  bool cardPicture = false;    // the card shows picture p's front, effect and lines hidden
  bool nextPicture = false;    // temp picture hidden, reset, set to its next frame; lines of p drawn
  bool endBegins = false;      // the background takes the temp picture; the end plate comes
  bool songEnded = false;      // the song counts as ended now
  bool leave = false;
};

class CreditsRoll {
 public:
  explicit CreditsRoll(bool openingSeen) : openingSeen_(openingSeen) {}

  // `position` and `length` of the song (ms), whether it stopped, the game
  // clock for the wait after the song, and the input of this frame.
  CreditsEvents Frame(uint32_t position, uint32_t length, bool stopped, uint32_t clock, CreditsInput input);

  PageStep Page() const { return page_; }
  int32_t Picture() const { return picture_; }
  bool Fast() const { return fast_; }
  bool SongEnded() const { return songEnded_; }

  // The values the layers show. In the end the temp layer holds the tinted
  // last picture over the background's plain copy.
  int32_t tempAlpha = 0;
  bool tempShown = false;
  float tempScale = 1;      // about (200, 150)
  float tempRotation = 0;   // degrees about (400, 300)
  int32_t cardAlpha = 255;
  bool cardTurning = false;
  float cardAngle = 0;
  int32_t lineAlpha[2] = {};
  int32_t lineOffset[2] = {};
  bool linesActive = false;
  // The effect layer: the side animation, and in the end the end plate.
  EffectStep effect = EffectStep::kNone;
  int32_t effectAlpha = 0;
  int32_t effectFrame = 0;

 private:
  void BeginPage(uint32_t t);
  void StartEffect();
  void TurnCard(CreditsEvents* events);
  void Tick(uint32_t t, CreditsEvents* events);
  void TickEffect(uint32_t t, CreditsEvents* events);
  void TickLines();
  void TickEnd(CreditsEvents* events);
  void TickPage(uint32_t t, CreditsEvents* events);
  void EndSong(CreditsEvents* events);

  bool openingSeen_;
  bool fast_ = false;
  PageStep page_ = PageStep::kIdle;
  bool pageStarted_ = false;
  uint32_t pageTime_ = 0;
  uint32_t holdTime_ = 0;
  int32_t picture_ = 0;
  int32_t effectsRun_ = 0;
  uint32_t effectTime_ = 0;
  bool endBegun_ = false;
  bool songEnded_ = false;
  uint32_t endClock_ = 0;
  uint32_t lastTick_ = 0;
  bool ticked_ = false;
  uint32_t clockNow_ = 0;
  uint32_t position_ = 0;
};
