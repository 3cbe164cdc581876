#include "game/scenario/movie_requests.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/movie_rules.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/movie_layer.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

constexpr char kMovieLayerName[] = "MOVIE_OPENING";
constexpr int32_t kMovieOrder = 2000001;
constexpr uint32_t kPlayOnce = kAudioPlay;
constexpr char kMovieCursor[] = "CLEAR.CUR";
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kWhiteFadeStep = 2;
constexpr int32_t kBlackFadeStep = 5;
constexpr int32_t kForced = 1;
constexpr int32_t kFirstDayDate = 718;
constexpr int32_t kFirstDayWeekday = 1;
constexpr char kFirstDayBackground[] = "BG_07D0";
constexpr int32_t kLookNormal = 1;
constexpr int32_t kSkipButton = 1;

enum class MovieEnd { Ended, Skipped, Quit, PumpFailed };

void SetConfiguredCursor() { Framework().window->SetCursorFile(CursorFileFor(*Records().config)); }
void SetMovieCursor() { Framework().window->SetCursorFile(kMovieCursor); }

// Scaled about the top left corner to the screen's width; true when the file
// was described.
bool FitToScreen(_MOVIELAYER& movie, const char* file) {
  MediaInfo info{};
  const bool described = Framework().resource->GetMediaInfo(file, &info) == 0;
  movie.SetScale(0.0f, 0.0f, MovieScalePercent(described, info.width));
  return described;
}

bool CloseRequested(const _INPUTSTATE& input) {
  return Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12);
}

// The frames of a shown movie until it ends, is skipped, the player quits
// or the pump fails.
MovieEnd MovieFrames(Scene& scene, ScriptContext& context, _MOVIELAYER& movie) {
  FrameworkHost& host = Framework();
  _INPUTSTATE& input = scene.inputRecord;
  for (;;) {
    input.Poll();
    if (CloseRequested(input)) {
      SetConfiguredCursor();
      host.audioLayer->Update(kAudioSuspend);
      if (ConfirmQuit(scene, context)) {
        if (movie.GetPlayState() != kAudioStopped) movie.Command(kAudioStop);
        return MovieEnd::Quit;
      }
      movie.Command(kAudioPlay);
      // Every other sound the suspension paused goes on as well.
      host.audioLayer->Update(kAudioResume);
      SetMovieCursor();
    }
    if (movie.GetPlayState() == kAudioStopped) return MovieEnd::Ended;
    if (!PumpFrame(0)) return MovieEnd::PumpFailed;
    // The dialog answered through this record: an Esc or a right click that
    // refused the quit also skips the movie.
    if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) return MovieEnd::Skipped;
  }
}

// The movie loop over a movie layer that is set up and shown, with the movie
// cursor set. Only a movie that was described and whose sound, which tells
// when it ends, exists is waited for: without one nothing but the player
// would ever end the wait.
MovieEnd MovieLoop(Scene& scene, ScriptContext& context, _MOVIELAYER& movie, bool described) {
  const bool plays = described && movie.GetPlayState() >= 0;
  const MovieEnd end = plays ? MovieFrames(scene, context, movie) : MovieEnd::Ended;
  if (end == MovieEnd::Quit || end == MovieEnd::PumpFailed) return end;
  scene.inputRecord.Reset();
  scene.inputRecord.Poll();
  SetConfiguredCursor();
  if (movie.GetPlayState() != kAudioStopped) movie.Command(kAudioStop);
  movie.Show(0);
  return end;
}

// A pending close request asks whether to quit: true when the player did.
bool QuitWhenClosePending(Scene& scene, ScriptContext& context) {
  GameStateRecord& state = *Records().state;
  if (!state.closePending) return false;
  state.closePending = 0;
  return ConfirmQuit(scene, context) != 0;
}

// Sounds stop but for the looping effects; the white layer covers the
// screen; behind it the scene becomes the first day's morning.
void PrepareFirstDay(Scene& scene) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  for (int32_t n = 1; n <= 4; ++n) {
    scene.sound.Stop(n);
    records.loopSounds->channel[n - 1] = LoopSoundSlot{};
  }
  _AUDIOCHANNEL& system = scene.sound.System();
  if (system.GetState() != kAudioStopped) system.Command(kAudioStop);
  scene.messageWindow.ShowCursor(0);
  if (message.effectColour != kWhite) {
    scene.effect.Fill(kWhite);
    message.effectColour = kWhite;
  }
  scene.effect.SetOrder(kWhite, 0);
  scene.effect.FadeIn(scene.inputRecord, kWhiteFadeStep, kForced);
}

void SetUpFirstDay(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  if (records.background->shown) {
    scene.background.Hide();
    records.background->shown = 0;
  }
  scene.bustups.HideAll();
  FrameUpdateInfo(scene, 0);
  scene.messageWindow.DrawText(24, "", 0);
  scene.messageWindow.DrawName("");
  scene.background.Show(kFirstDayBackground);
  scene.infoWindow.ShowSite();
  scene.infoWindow.DrawDate(kFirstDayDate, kFirstDayWeekday);
  context.SetInt(kScriptFlag, kOpeningMovieFlag, 1);
  records.message->skipState = 0;
  scene.messageWindow.SetButton(kLookNormal, kSkipButton);
}

}  // namespace

int CmdOpeningMovie(ScriptContext& context, Scene& scene) {
  PrepareFirstDay(scene);
  if (QuitWhenClosePending(scene, context)) return 0;
  SetUpFirstDay(context, scene);

  MessageState& message = *Records().message;
  _MOVIELAYER movie(kMovieLayerName, kMovieOrder, kPlayOnce, kOpeningMovie);
  movie.SetVolume(MovieVolume(*Records().config));
  const bool described = FitToScreen(movie, kOpeningMovie);
  movie.Show(1);
  SetMovieCursor();
  const MovieEnd end = MovieLoop(scene, context, movie, described);
  if (end == MovieEnd::Quit || end == MovieEnd::PumpFailed) return 0;
  if (end == MovieEnd::Skipped) {
    // The new scene shows at once, without a fade.
    if (message.effectShown) {
      message.effectShown = 0;
      scene.effect.Show(0);
    }
  } else {
    if (message.effectColour != 0) {
      scene.effect.Fill(0);
      message.effectColour = 0;
    }
    scene.effect.SetOrder(0, 0);
    if (!scene.effect.FadeOut(scene.inputRecord, kBlackFadeStep, kForced)) return 0;
  }
  return QuitWhenClosePending(scene, context) ? 0 : 1;
}

int PlayMovieScreen(Scene& scene, ScriptContext& context, const char* file) {
  _MOVIELAYER movie(kMovieLayerName, kMovieOrder, kPlayOnce, file);
  movie.SetVolume(MovieVolume(*Records().config));
  movie.Show(1);
  const bool described = FitToScreen(movie, file);
  SetMovieCursor();
  const MovieEnd end = MovieLoop(scene, context, movie, described);
  return end == MovieEnd::Quit || end == MovieEnd::PumpFailed ? 0 : 1;
}
