#pragma once
// The 75 save slots without their screen: what a slot file holds besides the
// game's own variables, the summary the list shows of a slot, the newest
// save, and the data half of saving and loading one. A slot is a save-state
// file of the main context named "save%02d.sav" in the save folder.
#include <cstdint>
#include <functional>

#include "game/screens/game_records.h"

class ScriptContext;
class _BACKLOG;

inline constexpr int kSaveSlots = 75;
inline constexpr int kSlotsPerPage = 15;
inline constexpr int kSavePages = 5;

// String slot 105 of every slot file; its bytes and terminator are compared.
inline constexpr char kSaveMarker[] = "たんばーりんのせーぶきろく";
inline constexpr uint32_t kSaveMarkerBytes = 27;

// Where a slot file keeps the scene (string slots and registers of the main
// context).
inline constexpr uint32_t kBackgroundString = 101;
inline constexpr uint32_t kFirstBustupString = 102;     // three, with their places at 711
inline constexpr uint32_t kMarkerString = 105;
inline constexpr uint32_t kLogFileString = 106;         // set by a load: the file the log comes back from
inline constexpr uint32_t kFirstLoopSoundString = 107;  // channels 1-3, with their steps at 719
inline constexpr uint32_t kSavedScriptString = 110;
inline constexpr uint32_t kPlaceNameString = 111;
inline constexpr uint32_t kFirstButtonRegister = 701;   // four
inline constexpr uint32_t kWindowShownRegister = 705;   // kept by the day's checkpoint only
inline constexpr uint32_t kWindowAllowedRegister = 706;
inline constexpr uint32_t kInfoTranslucentRegister = 709;
inline constexpr uint32_t kInfoAllowedRegister = 710;
inline constexpr uint32_t kFirstBustupPlaceRegister = 711;
inline constexpr uint32_t kFirstMessageRegister = 714;  // effect colour, shown, bust-up effect, tint, command
inline constexpr uint32_t kFirstLoopStepRegister = 719;
inline constexpr uint32_t kTopHeroineRegister = 722;
inline constexpr uint32_t kScriptKeyRegister = 723;     // SaveTimeKey of the running script's file

// The scene values in the layout above, moved by `registers` and `strings`
// (the day's checkpoint keeps them 2001 and 201 higher, with `windowShown`).
struct SceneValueOffsets {
  uint32_t registers = 0;
  uint32_t strings = 0;
  bool windowShown = false;
};
void WriteSceneValues(ScriptContext& context, const GameRecords& records, const SceneValueOffsets& at);

// What the list knows of one slot; all zero for an empty or foreign slot
// except fileName.
struct SaveSlotSummary {
  char fileName[64];   // "save%02d.sav"
  char dateText[64];   // in-game date "%d/%d"
  char shortTime[64];  // file time "%02d/%02d/%02d %02d:%02d"
  char longTime[64];   // file time "%d/%02d/%02d %02d:%02d:%02d"
  int32_t money;
  int32_t stamina;          // 0-100
  int32_t dateCode;         // month * 100 + day; 0 marks an empty slot
  int32_t weekday;          // 1-7
  int32_t staffIds[6];      // 0 none
  int32_t staffParams[6][3];  // 0-100
  int32_t topHeroine;       // 1-15; 0 shows no heroine
};
static_assert(sizeof(SaveSlotSummary) == 4 * 64 + 4 * 4 + 6 * 4 + 18 * 4 + 4);

inline bool IsUsedSlot(const SaveSlotSummary& summary) { return summary.dateCode != 0; }

struct SlotPlace {
  int page;  // 1-5
  int row;   // 1-15; 0 none
};
// Slot 1-75 to its page and row; anything else page 1 with no row.
SlotPlace PlaceOfSlot(int slot);
inline int SlotOfRow(int page, int row) { return kSlotsPerPage * (page - 1) + row; }

// The staff rows a summary shows at a date: 2-5, then two by the date
// period's hire flags; 0 for none.
void SlotStaffIds(int32_t dateCode, const ScriptContext& context, int32_t ids[6]);

// The staff rows the status panel shows at a date: none before 719, four
// before 725, else six.
int StaffRowsShown(int32_t dateCode);
// The five money digits of the status panel, -1 for a leading zero left out,
// the money held to 0-99999; true when the thousands separator shows.
bool MoneyDigits(int32_t money, int32_t (&digits)[5]);

// The summary of slot 1-75 read from its file: 1 for a used slot, else 0
// with the summary zero but for its file name.
int ReadSlotSummary(int slot, SaveSlotSummary* summary);
// The fifteen summaries of page 1-5.
void ScanSaveSlots(int page, SaveSlotSummary (&rows)[kSlotsPerPage]);

// The slot 1-75 of the newest save, or 0 when there is none; keeps the
// answer in the last-save fields of the state.
int FindLatestSave(GameStateRecord& state);

// The heroine (1-15) whose register among 101-115 is largest, the first on
// ties; FindTopHeroine answers 0 in the title phase.
int TopHeroineOf(const ScriptContext& context);
int FindTopHeroine(const ScriptContext& context, int32_t mainState);

// Saves the main context into slot 1-75: the marker and the scene from the
// records, then the file with the variables and script state, then again
// with the message log. 1 when both saves succeeded: the summary is filled
// from the context and the last-save fields are set. 0 otherwise: the
// summary is read again from the file and the last-save fields are kept.
int SaveGame(ScriptContext& context, GameRecords& records, const _BACKLOG& log, int slot,
             SaveSlotSummary* summary);

enum class SlotLoadCheck {
  Refused,  // missing, unreadable, foreign, or naming no bare script
  Current,  // saved with the script file as it is now
  Updated,  // the script file changed since: the load restarts the day
};
SlotLoadCheck CheckSlotForLoad(const char* fileName);

// Loads a slot file into the main context and the records, keeping what the
// running game earned. When its script changed since the save, updateNotice
// (when given) tells the player first, answering 0 to end the program, and
// the day restarts from the checkpoint kept in the save. 1 loaded (with
// loadChosen set), 0 refused, failed or ended.
int LoadGame(ScriptContext& context, GameRecords& records, const char* fileName,
             const std::function<int()>& updateNotice);

// The voice of a heroine 0-15 with the overwrite question and with the load
// question; random is a draw of the timer (its low bit picks the twelfth
// heroine's line). A title-phase load first sets the eighth heroine's unlock
// word from her flag.
const char* PickSaveVoice(int heroine, const ScriptContext& context, uint32_t random);
const char* PickLoadVoice(int heroine, const ScriptContext& context, int32_t mainState, PersistentFlags& persistent,
                          uint32_t random);
