/*
 * Plays one work scene from setup to cleanup in a blocking call: the entry points pack their
 * arguments into a WorkSceneRequest, and Run builds the station's figures, draws the outcome,
 * plays an opening line and then repeats Frame. The choreography decides the pose of each slot,
 * and Apply carries the poses over to layers, using the slot number as the common index of layers,
 * sheets and parents. The steps pass from a main phase to an outcome phase, with outcomePhase_ as
 * the switch. The chip panel is only borrowed, so the destructor detaches whatever the scene hung
 * on it, whichever way Run returns.
 */
#include "game/work/work_scenes.h"

#include <cmath>
#include <memory>

#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/audio_channels.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/work/chip_voices.h"
#include "game/work/timer_work_random.h"
#include "game/work/work_choreography.h"

namespace {

constexpr int32_t kVoiceOrder = 1100;
constexpr char kVoiceName[] = "MM_CHIPVOICE";
// The skipState that letting go of Ctrl clears; other values outlast the release.
constexpr int32_t kSkipCtrlHeld = 3;
// Must name the slot that BuildStoreroom gives the "ch_wh_z" sheet, since a taken box trades order
// with it.
constexpr int32_t kStoreroomWorker = PartSlot(3);
// The builders append by a running index, so these must cover the fullest station: now 4 layers
// (cashier) and 4 sheets (waiter, cleaning).
constexpr int32_t kMostOwnLayers = 6, kMostOwnSheets = 6;
constexpr SurfaceRect kWholeCell{0, 0, kChipCellWidth, kChipCellHeight};

// PollClose answers 0 when a close is wanted; letting go of F12 is treated the same way.
bool CloseRequested(const _INPUTSTATE& input) {
  return Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12);
}

// A released left or right button, Esc or Enter.
bool CutShort(const _INPUTSTATE& input) {
  // Releases count here, not holds: in Frame a held left button or Enter speeds the steps up
  // instead.
  return input.WasReleased(kInputLeftButton) || input.WasReleased(kInputRightButton) ||
         input.WasReleased(kInputEsc) || input.WasReleased(kInputEnter);
}

// A sheet of the scene's own, by a name made from its parts.
std::unique_ptr<_FILESURFACE> LoadSheet(const char* name) { return std::make_unique<_FILESURFACE>(name); }

// Good for a single Run, as the builders append to the own stores and TearDown works only once.
class WorkScene {
 public:
  WorkScene(Scene& scene, ScriptContext& context, const WorkSceneRequest& request);
  ~WorkScene();
  int Run();

 private:
  // kGoing asks for another frame, kEnded becomes Run's 1, and kQuit and kFailed both become its
  // 0.
  enum class Course { kGoing, kEnded, kQuit, kFailed };

  void BuildCashier();
  void BuildWaiter();
  void BuildDish();
  void BuildStoreroom();
  void BuildCleaning();
  void BuildPc();
  void Attach(int32_t slot, _FILELAYER* layer, _FILESURFACE* sheet, int32_t parent = kNoSlot);
  std::unique_ptr<_FILELAYER> OwnLayer(const char* picture, int32_t order, const char* name, float x, float y);
  _FILESURFACE* StaffSheet(const char* station, StaffFigure figure);
  _FILESURFACE* Row0Sheet(const char* station);
  void Apply();
  void StopVoice();
  Course OnClose();
  bool PlayOpeningLine();
  Course Frame();
  Course StepOutcome();
  void TearDown();

  Scene& scene_;
  ScriptContext& context_;
  WorkSceneRequest request_;
  ChipPanel& panel_;
  TimerWorkRandom random_;
  // Declared after request_ and random_, because members are built in this order and its
  // constructor takes both.
  WorkChoreography choreography_;
  // Keeps this value in the PC scene, which draws no outcome.
  WorkOutcome outcome_ = kOutcomeFair;

  // Not owned: panel parts or entries of ownLayers_. Null marks a slot the station does not use.
  _FILELAYER* layers_[kWorkSlots] = {};
  // Null beside a layer means that Apply moves and shows the layer but never copies a cell into
  // it.
  _FILESURFACE* sheets_[kWorkSlots] = {};
  int32_t parents_[kWorkSlots];
  // What each layer was last given, after clipping; it means nothing until everDrawn_ is set for
  // the slot.
  FigurePose drawn_[kWorkSlots];
  bool everDrawn_[kWorkSlots] = {};
  int32_t walker_ = kNoSlot;  // the row-0 figure that walks in, clipped to the backdrop

  std::unique_ptr<_FILELAYER> ownLayers_[kMostOwnLayers];
  std::unique_ptr<_FILESURFACE> ownSheets_[kMostOwnSheets];
  int32_t ownLayerCount_ = 0, ownSheetCount_ = 0;

  // Null when nobody speaks; the outcome phase then ends by the mood icon's toggles.
  std::unique_ptr<_AUDIOCHANNEL> voice_;
  char firstLine_[kChipVoiceNameSize] = {};
  char outcomeLine_[kChipVoiceNameSize] = {};

  bool outcomePhase_ = false;
  int32_t outcomeSteps_ = 0;
  uint32_t lastStep_ = 0, lastWalk_ = 0;
  bool tornDown_ = false;
};

WorkScene::WorkScene(Scene& scene, ScriptContext& context, const WorkSceneRequest& request)
    : scene_(scene),
      context_(context),
      request_(request),
      panel_(scene.chipPanel),
      random_(*Framework().timer),
      choreography_({request.station, request.cast, request.fullStamina}, random_) {
  // Slot 0 is a real slot, so zeroed entries would make it everyone's parent.
  for (int32_t& parent : parents_) parent = kNoSlot;
}

WorkScene::~WorkScene() { TearDown(); }

// Only notes the slot's data. Run links children to parents after the whole station is built, so
// slots may be attached in any sequence.
void WorkScene::Attach(int32_t slot, _FILELAYER* layer, _FILESURFACE* sheet, int32_t parent) {
  layers_[slot] = layer;
  sheets_[slot] = sheet;
  parents_[slot] = parent;
}

// For scenery that stays put: it gets no slot, so it is shown here and Apply never touches it.
std::unique_ptr<_FILELAYER> WorkScene::OwnLayer(const char* picture, int32_t order, const char* name, float x,
                                                float y) {
  auto layer = std::make_unique<_FILELAYER>(picture, order, name);
  layer->SetPosition(x, y);
  layer->Show(1);
  return layer;
}

// Null for an absent figure, such as partner 255, and then no sheet entry is used up. For station
// "c" and partner 0 the figure is row 1, suffix a, so the sheet is "ch_c_ba".
_FILESURFACE* WorkScene::StaffSheet(const char* station, StaffFigure figure) {
  char name[16];
  if (!StaffSheetName(name, station, figure)) return nullptr;
  ownSheets_[ownSheetCount_] = LoadSheet(name);
  return ownSheets_[ownSheetCount_++].get();
}

// Variants 1-3 become suffixes a-c on row 0, so variant 2 at station "c" loads "ch_c_ab"; other
// values give no sheet.
_FILESURFACE* WorkScene::Row0Sheet(const char* station) {
  const int32_t variant = request_.cast.row0Variant;
  if (variant < 1 || variant > 3) return nullptr;
  return StaffSheet(station, StaffFigure{0, char('a' + variant - 1)});
}

void WorkScene::BuildCashier() {
  ownLayers_[ownLayerCount_++] = OwnLayer("ch_c_bp1", 1000410, "CH_CASHBGPARTS", 358, 326);
  // Parts 1-8 are all taken in this station, so the sweat and the mood icon need layers of their
  // own, blank until Apply copies cells in.
  auto sweat1 = std::make_unique<_FILELAYER>(kChipCellWidth, kChipCellHeight, 1000210, "CH_CASHSWEAT1");
  auto sweat2 = std::make_unique<_FILELAYER>(kChipCellWidth, kChipCellHeight, 1000220, "CH_CASHSWEAT2");
  auto mood = std::make_unique<_FILELAYER>(kChipCellWidth, kChipCellHeight, 1004000, "CH_EMOTION");
  _FILESURFACE* effects = &panel_.Sheet(ChipSheet::kCashierOptions);
  _FILESURFACE* guests = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_gst_2")).get();
  Attach(PartSlot(1), panel_.Part(1), &panel_.Sheet(ChipSheet::kCashier));
  Attach(PartSlot(2), panel_.Part(2), effects, PartSlot(1));
  Attach(PartSlot(3), panel_.Part(3), effects, PartSlot(1));
  Attach(PartSlot(4), panel_.Part(4), StaffSheet("c", PartnerFigure(request_.cast.chipIndex)));
  for (int32_t part = 5; part <= 7; ++part) Attach(PartSlot(part), panel_.Part(part), guests);
  Attach(PartSlot(8), panel_.Part(8), Row0Sheet("c"));
  Attach(kSlotSweat1, sweat1.get(), effects, PartSlot(4));
  Attach(kSlotSweat2, sweat2.get(), effects, PartSlot(4));
  // No parent is given here: the mood icon's figure comes from the choreography once the outcome
  // is set, and Run links it then.
  Attach(kSlotMood, mood.get(), &panel_.Sheet(ChipSheet::kMoodIcons));
  // The move passes on ownership only, so the raw pointers attached above stay valid.
  ownLayers_[ownLayerCount_++] = std::move(sweat1);
  ownLayers_[ownLayerCount_++] = std::move(sweat2);
  ownLayers_[ownLayerCount_++] = std::move(mood);
  walker_ = PartSlot(8);
}

void WorkScene::BuildWaiter() {
  ownLayers_[ownLayerCount_++] = OwnLayer("ch_w_bp1", 1000310, "CH_WAITTABLE1", 256, 330);
  ownLayers_[ownLayerCount_++] = OwnLayer("ch_w_bp1", 1000320, "CH_WAITTABLE2", 468, 330);
  _FILESURFACE* guests = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_gst_1")).get();
  _FILESURFACE* trays = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_w_opt")).get();
  for (int32_t part = 1; part <= 3; ++part) Attach(PartSlot(part), panel_.Part(part), guests);
  Attach(PartSlot(4), panel_.Part(4), &panel_.Sheet(ChipSheet::kWaiter));
  // Takes its row-0 figure from the same "c" sheets as the cashier scene.
  Attach(PartSlot(5), panel_.Part(5), Row0Sheet("c"));
  Attach(PartSlot(6), panel_.Part(6), StaffSheet("w", PartnerFigure(request_.cast.chipIndex)));
  Attach(PartSlot(7), panel_.Part(7), trays, PartSlot(4));
  Attach(PartSlot(8), panel_.Part(8), &panel_.Sheet(ChipSheet::kMoodIcons));
  walker_ = PartSlot(5);
}

void WorkScene::BuildDish() {
  ownLayers_[ownLayerCount_++] = OwnLayer("ch_d_bp1", 1002000, "CH_DISHBGPARTS", 100, 379);
  auto mood = std::make_unique<_FILELAYER>(kChipCellWidth, kChipCellHeight, 1004000, "CH_EMOTION");
  Attach(PartSlot(1), panel_.Part(1), &panel_.Sheet(ChipSheet::kDishWasher));
  Attach(PartSlot(2), panel_.Part(2), &panel_.Sheet(ChipSheet::kDishPlatesA), PartSlot(1));
  Attach(PartSlot(3), panel_.Part(3), &panel_.Sheet(ChipSheet::kDishPlatesB), PartSlot(1));
  Attach(PartSlot(4), panel_.Part(4), &panel_.Sheet(ChipSheet::kDishOptions), PartSlot(1));
  // chipIndex holds a dish index in this scene, and the two scales differ: 0 is row 0 here but row
  // 1 in PartnerFigure.
  Attach(PartSlot(5), panel_.Part(5), StaffSheet("d", DishFigure(request_.cast.chipIndex)));
  Attach(kSlotMood, mood.get(), &panel_.Sheet(ChipSheet::kMoodIcons));
  ownLayers_[ownLayerCount_++] = std::move(mood);
}

void WorkScene::BuildStoreroom() {
  _FILESURFACE* partner = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_wh_p")).get();
  _FILESURFACE* worker = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_wh_z")).get();
  _FILESURFACE* boxes = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_wh_op")).get();
  // The partner's sheet is loaded whether or not there is a partner; the pose's shown flag decides
  // what appears.
  Attach(PartSlot(1), panel_.Part(1), partner);
  Attach(PartSlot(2), panel_.Part(2), boxes);
  Attach(PartSlot(3), panel_.Part(3), worker);
  for (int32_t part = 4; part <= 6; ++part) Attach(PartSlot(part), panel_.Part(part), boxes);
  Attach(PartSlot(7), panel_.Part(7), &panel_.Sheet(ChipSheet::kMoodIcons));
}

void WorkScene::BuildCleaning() {
  const bool second = request_.variant == 1;
  ownLayers_[ownLayerCount_++] = OwnLayer(second ? "ch_clbp2" : "ch_clbp1", 1000330, "CH_CLEANPARTS", 100, 202);
  _FILESURFACE* guests = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_gst_1")).get();
  _FILESURFACE* cleaner = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_cl_z")).get();
  _FILESURFACE* tool = (ownSheets_[ownSheetCount_++] = LoadSheet("ch_cl_op")).get();
  for (int32_t part = 1; part <= 3; ++part) Attach(PartSlot(part), panel_.Part(part), guests);
  // Part 4 holds a picture of the scene's own instead of cells.
  _FILESURFACE& counter = panel_.Part(4)->GetSurface();
  // The part is shared between scenes, so its old cell is made transparent before the picture goes
  // in.
  counter.SetAlphaAll(0);
  counter.LoadImageRect(0, 0, kChipCellWidth, kChipCellHeight, second ? "ch_clbp4" : "ch_clbp3", 0, 0);
  // With a sheet here, the first Apply would copy a cell over the picture just loaded.
  Attach(PartSlot(4), panel_.Part(4), nullptr);
  Attach(PartSlot(5), panel_.Part(5), cleaner);
  Attach(PartSlot(6), panel_.Part(6), Row0Sheet("cl"));
  Attach(PartSlot(7), panel_.Part(7), tool, PartSlot(6));
  Attach(PartSlot(8), panel_.Part(8), &panel_.Sheet(ChipSheet::kMoodIcons));
}

// Attaches no mood icon, which is why Run leaves the PC scene out of the outcome and mood steps.
void WorkScene::BuildPc() {
  ownLayers_[ownLayerCount_++] = OwnLayer("ch_rc_bp", 1003000, "CH_RECPCPARTS", 378, 354);
  Attach(PartSlot(1), panel_.Part(1), &panel_.Sheet(ChipSheet::kPc));
  Attach(PartSlot(2), panel_.Part(2), &panel_.Sheet(ChipSheet::kPc));
}

// Brings the layers in line with the choreography's poses. It runs every frame, so it copies cells
// and calls setters only where something differs from drawn_; the first pass does everything.
void WorkScene::Apply() {
  for (int32_t slot = 0; slot < kWorkSlots; ++slot) {
    _FILELAYER* layer = layers_[slot];
    if (!layer) continue;
    const FigurePose& pose = choreography_.Pose(slot);
    const bool cellChanged = !everDrawn_[slot] || pose.column != drawn_[slot].column || pose.row != drawn_[slot].row;
    if (sheets_[slot] && cellChanged) {
      // Cells lie in a plain grid: column 2, row 1 starts at pixel 286, 165.
      layer->GetSurface().Blit(0, 0, kChipCellWidth, kChipCellHeight, sheets_[slot], kChipCellWidth * pose.column,
                               kChipCellHeight * pose.row);
    }
    bool shown = pose.shown;
    float x = pose.x;
    if (slot == walker_ && shown) {
      // Whole pixels, so that a clipped figure starts exactly at the edge.
      const int32_t left = int32_t(std::floor(pose.x));
      const WorkSpan span = VisibleSpan(left, kChipCellWidth);
      const SurfaceRect rect{span.left, 0, span.right, kChipCellHeight};
      layer->SetSourceRect(&rect);
      // Hidden left columns shift the layer right by as much: a figure at 60 with 40 columns cut
      // off is placed at 100.
      if (span.left > 0) x = float(left + span.left);
      shown = span.left < span.right;
    }
    if (!everDrawn_[slot] || x != drawn_[slot].x || pose.y != drawn_[slot].y) layer->SetPosition(x, pose.y);
    if (!everDrawn_[slot] || shown != drawn_[slot].shown) layer->Show(shown ? 1 : 0);
    drawn_[slot] = pose;
    // The clipped values are kept, not the pose's. Otherwise a walker still outside the scene
    // would be on record as shown, and Show would not be called when it came into view.
    drawn_[slot].x = x;
    drawn_[slot].shown = shown;
    everDrawn_[slot] = true;
  }
}

// Does nothing without a voice or after the line has ended, so callers need not check.
void WorkScene::StopVoice() {
  if (voice_ && voice_->GetState() == kAudioPlaying) voice_->Command(kAudioStop);
}

// The line is silenced before the question is put. If the player stays, the main phase carries on,
// but an outcome phase ends, as its line may just have been cut.
WorkScene::Course WorkScene::OnClose() {
  StopVoice();
  if (ConfirmQuit(scene_, context_)) return Course::kQuit;
  return outcomePhase_ ? Course::kEnded : Course::kGoing;
}

// Holds the first pose until the line ends or is cut short. False means a confirmed quit or a
// failed frame; a declined quit only drops the rest of the line. Needs voice_ to be set.
bool WorkScene::PlayOpeningLine() {
  voice_->Load(firstLine_);
  voice_->Command(kAudioPlay);
  _INPUTSTATE& input = scene_.inputRecord;
  while (voice_->GetState() == kAudioPlaying) {
    input.Poll();
    if (CloseRequested(input)) {
      if (OnClose() == Course::kQuit) return false;
      break;
    }
    if (CutShort(input)) {
      StopVoice();
      break;
    }
    if (!SceneFrame(scene_, 0)) return false;
  }
  return true;
}

// One step of the outcome phase. With a voice, the first step starts the line and later ones wait
// for it to stop; without one, the mood icon's toggle count sets the length.
WorkScene::Course WorkScene::StepOutcome() {
  ++outcomeSteps_;
  choreography_.OutcomeStep();
  if (voice_) {
    // The channel is idle on the first step, so testing its state before starting the line would
    // end the scene at once.
    if (outcomeSteps_ == 1) {
      voice_->Load(outcomeLine_);
      voice_->Command(kAudioPlay);
    } else if (voice_->GetState() != kAudioPlaying) {
      return Course::kEnded;
    }
  } else if (choreography_.Toggles() >= kSilentOutcomeToggles) {
    return Course::kEnded;
  }
  return Course::kGoing;
}

// One frame: input first, then at most one walking step and one scene step, each on its own clock,
// then drawing. The speed is worked out anew each time, so holding or letting go of a button takes
// effect immediately.
WorkScene::Course WorkScene::Frame() {
  _INPUTSTATE& input = scene_.inputRecord;
  input.Poll();
  if (CloseRequested(input)) {
    const Course course = OnClose();
    // After a declined quit in the main phase the frame simply continues.
    if (course != Course::kGoing) return course;
  }
  MessageState& message = *Records().message;
  if (input.WasReleased(kInputCtrl) && message.skipState == kSkipCtrlHeld) message.skipState = 0;
  const ConfigRecord& config = *Records().config;
  const bool held = input.IsDown(kInputLeftButton) || input.IsDown(kInputEnter) || input.IsDown(kInputCtrl);
  const bool fast = WorkStepsFast(held, config.animationSpeed, message.skipState);
  const int32_t frameTime = WorkFrameTime(request_.station, fast, config.animationSpeed, config.animationOn);
  const uint32_t now = GameClockNow();
  const bool pc = request_.station == WorkStation::kPc;
  // The PC scene can be left in either phase, and leaving this way still counts as played to its
  // end.
  if (pc && (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc))) return Course::kEnded;
  // Releases before the second outcome step are ignored, so letting go of a button held through
  // the main phase does not dismiss the result unseen.
  if (outcomePhase_ && outcomeSteps_ >= 2 && CutShort(input)) return Course::kEnded;
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (choreography_.Walks() && now - lastWalk_ >= uint32_t(Row0WalkTime(frameTime))) {
    lastWalk_ = now;
    choreography_.WalkStep();
  }
  if (now - lastStep_ >= uint32_t(frameTime)) {
    // Restarts from now rather than adding frameTime, so a slow frame delays the steps instead of
    // causing a burst of them.
    lastStep_ = now;
    if (!outcomePhase_) {
      // Step answers false when the main sequence is over; the outcome phase then begins one
      // interval later.
      outcomePhase_ = !choreography_.Step();
      if (const int32_t box = choreography_.TakenBox(); box != kNoSlot) {
        // The box and the worker trade places in the drawing order as the box is taken.
        layers_[box]->SwapOrderWith(layers_[kStoreroomWorker]);
      }
    } else if (pc) {
      // No outcome to show here, so the end pose stays for one step interval.
      return Course::kEnded;
    } else if (const Course course = StepOutcome(); course != Course::kGoing) {
      return course;
    }
  }
  Apply();
  return SceneFrame(scene_, 0) ? Course::kGoing : Course::kFailed;
}

// Undoes what Run linked and clipped, then frees the scene's own objects. Children must leave
// their parents first, since a panel part outlives the scene and would keep a pointer to a freed
// layer.
void WorkScene::TearDown() {
  if (tornDown_) return;
  tornDown_ = true;
  StopVoice();
  // The mood icon and the effects come off their figures before the scene's
  // own layers go.
  for (int32_t slot = 0; slot < kWorkSlots; ++slot) {
    if (layers_[slot] && parents_[slot] != kNoSlot) layers_[parents_[slot]]->RemoveChild(layers_[slot]);
  }
  // The mood icon's link is not in parents_, so the loop above misses it.
  const int32_t mood = choreography_.MoodSlot();
  if (mood != kNoSlot && layers_[mood] && choreography_.MoodParent() != kNoSlot) {
    layers_[choreography_.MoodParent()]->RemoveChild(layers_[mood]);
  }
  // The walker's part shows whole cells again in the next scene.
  if (walker_ != kNoSlot) layers_[walker_]->SetSourceRect(&kWholeCell);
  panel_.Hide();
  voice_.reset();
  for (int32_t i = ownLayerCount_ - 1; i >= 0; --i) ownLayers_[i].reset();
  for (int32_t i = ownSheetCount_ - 1; i >= 0; --i) ownSheets_[i].reset();
}

// Answers 1 at the end of the scene and 0 on a quit or failed frame. Cleanup is left to the
// destructor, so it may return from anywhere.
int WorkScene::Run() {
  panel_.SetBackground(int32_t(request_.station), request_.variant);
  _INPUTSTATE& input = scene_.inputRecord;
  input.Reset();
  input.Poll();
  switch (request_.station) {
    case WorkStation::kCashier: BuildCashier(); break;
    case WorkStation::kWaiter: BuildWaiter(); break;
    case WorkStation::kDish: BuildDish(); break;
    case WorkStation::kStoreroom: BuildStoreroom(); break;
    case WorkStation::kCleaning: BuildCleaning(); break;
    case WorkStation::kPc: BuildPc(); break;
  }
  // Waits for the builder to finish, because both ends of a link must be in layers_.
  for (int32_t slot = 0; slot < kWorkSlots; ++slot) {
    if (layers_[slot] && parents_[slot] != kNoSlot) layers_[parents_[slot]]->AddChild(layers_[slot]);
  }
  const bool pc = request_.station == WorkStation::kPc;
  if (!pc) {
    // Drawn before anything moves: the choice of the outcome line depends on it, and so does the
    // figure that carries the mood icon.
    outcome_ = DrawWorkOutcome(WorkOutcomeRule(request_.station, request_.cast), request_.score, random_);
    choreography_.SetOutcome(outcome_);
    const int32_t mood = choreography_.MoodSlot();
    // Relies on every builder except the PC one attaching the mood slot.
    layers_[choreography_.MoodParent()]->AddChild(layers_[mood]);
  }
  const int32_t speaker = WorkSpeaker(request_.station, request_.cast);
  if (speaker != kNoSpeaker) {
    PickChipVoices(firstLine_, WorkVoiceStation(request_.station), speaker, int32_t(outcome_), outcomeLine_,
                   random_);
    voice_ = std::make_unique<_AUDIOCHANNEL>(kVoiceOrder, kVoiceName);
    voice_->SetVolume(Records().config->voiceVolume);
  }
  // Puts the figures in their starting pose, which stays on screen during the opening line.
  Apply();
  // Without animation both the opening line and the main steps are skipped; the outcome line is
  // still spoken.
  if (Records().config->animationOn == 0) {
    choreography_.Finish();
    outcomePhase_ = true;
  } else if (voice_ && !PlayOpeningLine()) {
    return 0;
  }
  // Set after the opening line, or its length would count as waiting time and trigger a step at
  // once.
  lastStep_ = lastWalk_ = GameClockNow();
  for (;;) {
    switch (Frame()) {
      case Course::kGoing: continue;
      case Course::kEnded: return 1;
      case Course::kQuit:
      case Course::kFailed: return 0;
    }
  }
}

}  // namespace

// The scene object lives only for this call, so its cleanup is done before the caller gets the
// answer.
int PlayWorkScene(Scene& scene, ScriptContext& context, const WorkSceneRequest& request) {
  WorkScene play(scene, context, request);
  return play.Run();
}

// The panel argument is ignored, here and in the wrappers below: the scene's own chipPanel is
// used.
int PlayWaiterChips(ChipPanel&, ScriptContext& context, Scene& scene, int32_t variant, int32_t chipIndex,
                    int32_t row0Variant, int32_t score) {
  return PlayWorkScene(scene, context, {WorkStation::kWaiter, variant, {chipIndex, row0Variant, false}, score});
}

int PlayCashierChips(ChipPanel&, ScriptContext& context, Scene& scene, int32_t variant, int32_t chipIndex,
                     int32_t row0Variant, int32_t score) {
  return PlayWorkScene(scene, context, {WorkStation::kCashier, variant, {chipIndex, row0Variant, false}, score});
}

// The dish index travels in the cast's chipIndex; there is no row-0 figure and the backdrop
// variant is fixed at 0.
int PlayDishChips(int32_t score, ChipPanel&, ScriptContext& context, Scene& scene, int32_t dishIndex) {
  return PlayWorkScene(scene, context, {WorkStation::kDish, 0, {dishIndex, 0, false}, score});
}

int PlayStoreroomChips(int32_t storeValue, ChipPanel&, ScriptContext& context, Scene& scene,
                       int32_t partnerPresent) {
  return PlayWorkScene(scene, context,
                       {WorkStation::kStoreroom, 0, {kNoPartner, 0, partnerPresent != 0}, storeValue});
}

int PlayCleaningChips(ChipPanel&, ScriptContext& context, Scene& scene, int32_t variant, int32_t row0Variant,
                      int32_t storeValue) {
  return PlayWorkScene(scene, context, {WorkStation::kCleaning, variant, {kNoPartner, row0Variant, false}, storeValue});
}

// The empty cast means no partner and no row-0 figure.
int PlayPcChips(ChipPanel&, ScriptContext& context, Scene& scene, int32_t variant, int32_t fullStamina) {
  return PlayWorkScene(scene, context, {WorkStation::kPc, variant, {}, 0, fullStamina != 0});
}
