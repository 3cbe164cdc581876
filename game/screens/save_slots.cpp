/*
 * Saves and loads the running game as slot files, and summarises slots for the list. Saving first
 * puts the marker and the scene records into the context's strings and registers, then writes the
 * context and the message log under one name. Loading checks the file in a separate context before
 * the main one is touched, then reads it, restarts the day if the script changed, and copies
 * values back to the records. The last-save fields of the game state act as a cache shared by
 * SaveGame and FindLatestSave.
 */
#include "game/screens/save_slots.h"

#include <cstdio>
#include <cstring>

#include "game/screens/persistent_flag_sync.h"
#include "game/screens/script_variables.h"
#include "game/system/dialog_voices.h"
#include "game/system/framework_host.h"
#include "game/system/message_log_holder.h"
#include "game/system/script_context.h"
#include "game/work/part_time_pair.h"
#include "game/work/shift_records.h"
#include "plugin/host_services.h"
#include "plugin/script.h"

namespace {

// The summary needs flags as well, because SlotStaffIds reads the hire flags; the check before a
// load reads just registers and strings.
constexpr uint32_t kSummaryChunks = kChunkMaskRegisters | kChunkMaskFlags | kChunkMaskStrings;
constexpr uint32_t kCheckChunks = kChunkMaskRegisters | kChunkMaskStrings;
constexpr uint32_t kGameChunks = kSummaryChunks | kChunkMaskExecution;

using namespace ShiftRegisters;

constexpr uint32_t kEighthRouteFlagA = 1706;
constexpr uint32_t kEighthRouteFlagB = 2104;
constexpr int kEighthHeroine = 8;
constexpr int kTwelfthHeroine = 12;

constexpr char kStartScript[] = "SYSINIT.MES";

int32_t Clamped(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

int32_t IntOf(const ScriptContext& context, int bank, uint32_t index) {
  int32_t value = 0;
  context.GetInt(bank, index, &value);
  return value;
}

bool FlagSet(const ScriptContext& context, uint32_t flag) { return IntOf(context, kScriptFlag, flag) != 0; }

// Answers a pointer obtained from the context, not a copy, so copy the text before any SetString
// or load on that context. A missing string reads as empty, never null.
const char* StringOf(const ScriptContext& context, uint32_t slot) {
  const char* text = nullptr;
  return context.GetString(kScriptString, slot, &text) == 1 && text ? text : "";
}

void FormatSlotName(int slot, char (&out)[64]) { std::snprintf(out, sizeof out, "save%02d.sav", slot); }

// The write time of a file the search finds, or false.
bool WriteTimeOf(const char* name, uint32_t kinds, FileTime* time) {
  _ISearch* search = Framework().search;
  FileInfo info{};
  // FindFile answers 0 when it finds the file. On false, *time is left as it was.
  if (!search || !name[0] || search->FindFile(name, &info, kinds) != 0) return false;
  const SystemTime& t = info.lastWrite;
  *time = FileTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
  return true;
}

bool SlotWriteTime(const char* fileName, FileTime* time) {
  char path[80];
  std::snprintf(path, sizeof path, "savedata\\%s", fileName);
  return WriteTimeOf(path, kSearchDisk, time);
}

// Values that later pick cells, widths and voices are held to their ranges.
void FillSummaryFrom(const ScriptContext& context, SaveSlotSummary* s) {
  s->dateCode = IntOf(context, kScriptRegister, kDate);
  s->weekday = Clamped(IntOf(context, kScriptRegister, kWeekday), 1, 7);
  s->stamina = Clamped(IntOf(context, kScriptRegister, kStamina), 0, 100);
  s->money = IntOf(context, kScriptRegister, kMoney);
  // The ids come before the parameters, since each id picks the registers read below. They depend
  // on the date just read and on the hire flags.
  SlotStaffIds(s->dateCode, context, s->staffIds);
  for (int i = 0; i < 6; ++i) {
    for (int32_t k = 0; k < kStaffParams; ++k) {
      const int32_t id = s->staffIds[i];  // row id - 1
      // Id 0 is an empty row and must not reach StaffParam, where id - 1 would be -1.
      s->staffParams[i][k] = id == 0 ? 0 : Clamped(IntOf(context, kScriptRegister, StaffParam(id - 1, k)), 0, 100);
    }
  }
  // This reads the stored register rather than comparing the heroines again, so a save must have
  // written it first; WriteSceneRecords does so.
  const int32_t top = IntOf(context, kScriptRegister, kTopHeroineRegister);
  s->topHeroine = top >= 1 && top <= kHeroines ? top : 0;
  std::snprintf(s->dateText, sizeof s->dateText, "%d/%d", s->dateCode / 100, s->dateCode % 100);
}

void FillTimeTexts(const FileTime& t, SaveSlotSummary* s) {
  std::snprintf(s->shortTime, sizeof s->shortTime, "%02u/%02u/%02u %02u:%02u", t.year % 100, t.month, t.day,
                t.hour, t.minute);
  std::snprintf(s->longTime, sizeof s->longTime, "%u/%02u/%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
}

void ClearSummary(int slot, SaveSlotSummary* summary) {
  *summary = SaveSlotSummary{};
  FormatSlotName(slot, summary->fileName);
}

}  // namespace

int TopHeroineOf(const ScriptContext& context) {
  int32_t values[kHeroines];
  for (int i = 0; i < kHeroines; ++i) {
    values[i] = IntOf(context, kScriptRegister, kFirstHeroineRegister + uint32_t(i));
  }
  return LargestValueHeroine(values);
}

// Writes the scene into the context at the given offsets. With 2001 added, button register 701
// becomes 2702, which RestartDay's copy from 2001 to 0 brings back to 701.
void WriteSceneValues(ScriptContext& context, const GameRecords& records, const SceneValueOffsets& at) {
  const uint32_t r = at.registers, t = at.strings;
  const MessageState& message = *records.message;
  // The order here must match messageFields in ReadSceneRecords, since both sides go by index.
  const int32_t messageValues[] = {message.effectColour, message.effectShown, message.bustupEffect,
                                   message.bustupTint, message.commandId};
  for (uint32_t i = 0; i < 5; ++i) {
    context.SetInt(kScriptRegister, r + kFirstMessageRegister + i, messageValues[i]);
  }
  const MenuButtonState& buttons = *records.buttons;
  for (uint32_t i = 0; i < 4; ++i) {
    context.SetInt(kScriptRegister, r + kFirstButtonRegister + i, buttons.buttonState[i]);
  }
  if (at.windowShown) context.SetInt(kScriptRegister, r + kWindowShownRegister, buttons.windowShown);
  context.SetInt(kScriptRegister, r + kWindowAllowedRegister, buttons.windowAllowed);
  context.SetInt(kScriptRegister, r + kInfoTranslucentRegister, buttons.infoTranslucent);
  context.SetInt(kScriptRegister, r + kInfoAllowedRegister, buttons.infoAllowed);
  context.SetString(kScriptString, t + kPlaceNameString, buttons.placeName);
  context.SetString(kScriptString, t + kBackgroundString, records.background->shown ? records.background->name : "");
  for (uint32_t k = 0; k < 3; ++k) {
    const BustupSlot& bustup = records.bustups->slot[k];
    context.SetString(kScriptString, t + kFirstBustupString + k, bustup.name);
    context.SetInt(kScriptRegister, r + kFirstBustupPlaceRegister + k, bustup.place);
  }
  for (uint32_t k = 0; k < 3; ++k) {
    const LoopSoundSlot& loop = records.loopSounds->channel[k];
    context.SetString(kScriptString, t + kFirstLoopSoundString + k, loop.playing ? loop.name : "");
    context.SetInt(kScriptRegister, r + kFirstLoopStepRegister + k, loop.volumeStep);
  }
}

namespace {

void WriteSceneRecords(ScriptContext& context, const GameRecords& records) {
  WriteSceneValues(context, records, SceneValueOffsets{});
  // Copied first: SetString may move the string it was read from.
  char script[260];
  std::snprintf(script, sizeof script, "%s", StringOf(context, kScriptNameSlot));
  context.SetString(kScriptString, kSavedScriptString, script);
  FileTime scriptTime{};
  // A script that cannot be found gets key 0. If a later load does find it, with a nonzero key,
  // the save counts as Updated.
  const uint32_t key = WriteTimeOf(script, kSearchEverywhere, &scriptTime) ? SaveTimeKey(scriptTime) : 0;
  context.SetInt(kScriptRegister, kScriptKeyRegister, int32_t(key));
  context.SetInt(kScriptRegister, kTopHeroineRegister, TopHeroineOf(context));
}

// A script name without folder or drive, as a save of this game holds.
bool IsBareScriptName(const char* name) {
  // The limit of 64 with its terminator matches the script buffer in LoadGame, so the name is not
  // cut there.
  return std::strpbrk(name, "\\/:") == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
         std::strlen(name) < 64;
}

void CopyWithin(ScriptContext& context, int bank, int32_t first, uint32_t count, int32_t firstSource) {
  ScriptRange range{};
  range.bank = bank;
  range.firstDestination = first;
  range.count = count;
  range.source.context = &context;
  range.firstSource = firstSource;
  context.CopyRange(range);
}

// The day's checkpoint kept inside the save; flags from 3001 on carry the
// game-wide unlocks and are not taken from it.
void RestartDay(ScriptContext& context, const char* script) {
  // Flags 5001-8001 go to 0-3000, registers 2001-3000 to 0-999 and strings 201-400 to 0-199.
  // Sources and destinations do not overlap.
  CopyWithin(context, kScriptFlag, 0, 3001, 5001);
  CopyWithin(context, kScriptRegister, 0, 1000, 2001);
  CopyWithin(context, kScriptString, 0, 200, 201);
  context.LoadFile(kStartScript);
  int32_t command = 0;
  context.StepToCommand(&command);
  context.LoadFile(script);
  // Must come after the string copy, which writes slot 106 from slot 307 and would undo the
  // clearing.
  context.SetString(kScriptString, kLogFileString, "");
}

// Brings back the message values, the button states and the place name. The background, bust-ups
// and loop sounds stay in the context's strings and registers and are not put into the records
// here.
void ReadSceneRecords(const ScriptContext& context, GameRecords& records) {
  MessageState& message = *records.message;
  int32_t* messageFields[] = {&message.effectColour, &message.effectShown, &message.bustupEffect,
                              &message.bustupTint, &message.commandId};
  for (uint32_t i = 0; i < 5; ++i) {
    *messageFields[i] = IntOf(context, kScriptRegister, kFirstMessageRegister + i);
  }
  MenuButtonState& buttons = *records.buttons;
  for (uint32_t i = 0; i < 4; ++i) {
    buttons.buttonState[i] = IntOf(context, kScriptRegister, kFirstButtonRegister + i);
  }
  buttons.windowAllowed = IntOf(context, kScriptRegister, kWindowAllowedRegister);
  buttons.infoTranslucent = IntOf(context, kScriptRegister, kInfoTranslucentRegister);
  buttons.infoAllowed = IntOf(context, kScriptRegister, kInfoAllowedRegister);
  // A loaded file may hold a longer name than the record's field.
  std::memset(buttons.placeName, 0, sizeof buttons.placeName);
  std::strncpy(buttons.placeName, StringOf(context, kPlaceNameString), sizeof buttons.placeName - 1);
}

struct VoicePair {
  const char* first;
  const char* second;  // null: one voice
};

// Indexed by heroine, with entry 0 for none. PickVoice takes a second voice just for 8 and 12, so
// those two entries must have one here and in the load table.
constexpr VoicePair kSaveVoices[kHeroines + 1] = {
    {"SY00493Z.wav", nullptr}, {"SY03851A.wav", nullptr},      {"SY03507B.wav", nullptr},
    {"SY02151C.wav", nullptr}, {"SY03852D.wav", nullptr},      {"SY03632E.wav", nullptr},
    {"SY00678F.wav", nullptr}, {"SY02331G.wav", nullptr},      {"SY01827H.wav", "SY01828H.wav"},
    {"SY01274I.wav", nullptr}, {"SY01648J.wav", nullptr},      {"SY01905K.wav", nullptr},
    {"SY01345L.wav", "SY01346L.wav"}, {"SY01270M.wav", nullptr}, {"SY01825N.wav", nullptr},
    {"SY01528O.wav", nullptr},
};
constexpr VoicePair kLoadVoices[kHeroines + 1] = {
    {"SY01528O.wav", nullptr}, {"SY03849A.wav", nullptr},      {"SY03503B.wav", nullptr},
    {"SY02149C.wav", nullptr}, {"SY03850D.wav", nullptr},      {"SY03629E.wav", nullptr},
    {"SY00676F.wav", nullptr}, {"SY02329G.wav", nullptr},      {"SY01821H.wav", "SY01822H.wav"},
    {"SY01271I.wav", nullptr}, {"SY01643J.wav", nullptr},      {"SY01903K.wav", nullptr},
    {"SY01340L.wav", "SY01341L.wav"}, {"SY01268M.wav", nullptr}, {"SY01823N.wav", nullptr},
    {"SY01526O.wav", nullptr},
};

// eighthFirst: whether the eighth heroine speaks her first line.
const char* PickVoice(const VoicePair (&table)[kHeroines + 1], int heroine, bool eighthFirst, uint32_t random) {
  // A heroine outside 0-15 falls back to entry 0. The eighth's line depends on the caller's flag,
  // the twelfth's on the draw: an even number gives the first line, an odd one the second.
  const VoicePair& pair = table[heroine >= 0 && heroine <= kHeroines ? heroine : 0];
  if (heroine == kEighthHeroine) return eighthFirst ? pair.first : pair.second;
  if (heroine == kTwelfthHeroine) return (random & 1) == 0 ? pair.first : pair.second;
  return pair.first;
}

bool EighthRouteTaken(const ScriptContext& context) {
  return FlagSet(context, kEighthRouteFlagA) || FlagSet(context, kEighthRouteFlagB);
}

}  // namespace

SlotPlace PlaceOfSlot(int slot) {
  if (slot < 1 || slot > kSaveSlots) return {1, 0};
  return {(slot - 1) / kSlotsPerPage + 1, (slot - 1) % kSlotsPerPage + 1};
}

void SlotStaffIds(int32_t dateCode, const ScriptContext& context, int32_t ids[6]) {
  const int32_t regular[4] = {2, 3, 4, 5};
  for (int i = 0; i < 4; ++i) ids[i] = regular[i];
  ids[4] = ids[5] = 0;
  const int32_t first = PeriodFirstPartTime(dateCode);
  // A negative answer means no part-time pair at this date, so the last two ids stay 0. Otherwise
  // the pair's two hire flags are adjacent.
  if (first < 0) return;
  const uint32_t hireFlag = ShiftFlags::Hired(first);
  const StaffIdPair pair = PeriodPartTimePair(dateCode, FlagSet(context, hireFlag), FlagSet(context, hireFlag + 1));
  ids[4] = pair.id[0];
  ids[5] = pair.id[1];
}

int StaffRowsShown(int32_t dateCode) { return dateCode < 719 ? 0 : dateCode < 725 ? 4 : 6; }

bool MoneyDigits(int32_t money, int32_t (&digits)[5]) {
  const int32_t shown = Clamped(money, 0, 99999);
  int32_t rest = shown;
  for (int i = 4; i >= 0; --i) {
    // Once rest is 0 the remaining places are leading zeros, but the units place is exempt, so 0
    // still shows one digit. 1050 gives -1, 1, 0, 5, 0: its inner zero stays because rest is still
    // 10 there.
    digits[i] = rest == 0 && i < 4 ? -1 : rest % 10;
    rest /= 10;
  }
  return shown >= 1000;
}

int ReadSlotSummary(int slot, SaveSlotSummary* summary) {
  ClearSummary(slot, summary);
  FileTime written{};
  // The name was set by ClearSummary, and each failure from here on leaves the summary in that
  // cleared state. Looking for the file first avoids a state load on empty slots.
  if (slot < 1 || slot > kSaveSlots || !SlotWriteTime(summary->fileName, &written)) return 0;
  ScriptContext context;
  if (context.LoadState(summary->fileName, kSummaryChunks) != 1 ||
      std::strncmp(StringOf(context, kMarkerString), kSaveMarker, kSaveMarkerBytes) != 0) {
    return 0;
  }
  FillSummaryFrom(context, summary);
  FillTimeTexts(written, summary);
  return 1;
}

void ScanSaveSlots(int page, SaveSlotSummary (&rows)[kSlotsPerPage]) {
  for (int i = 0; i < kSlotsPerPage; ++i) {
    ReadSlotSummary(SlotOfRow(page, i + 1), &rows[i]);
  }
}

int FindLatestSave(GameStateRecord& state) {
  // Once a scan finds nothing, this answer stays and no file is looked at until the field changes,
  // as a successful SaveGame makes it.
  if (state.lastSaveSlot == kNoSaveFound) return 0;
  FileTime time{};
  if (state.lastSaveSlot >= 1 && state.lastSaveSlot <= kSaveSlots) {
    // Only a name that matches the slot vouches for the cached answer.
    char expected[64];
    FormatSlotName(state.lastSaveSlot, expected);
    // The name, the file and its time key must all still match; a deleted or rewritten file leads
    // to the full scan.
    if (std::strcmp(state.lastSaveName, expected) == 0 && SlotWriteTime(expected, &time) &&
        SaveTimeKey(time) == state.lastSaveKey) {
      return state.lastSaveSlot;
    }
  }
  int newest = 0;
  uint32_t newestKey = 0;
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    char name[64];
    FormatSlotName(slot, name);
    // The test for newest == 0 lets the first file in even with key 0. The strict comparison keeps
    // the lower slot when keys tie.
    if (SlotWriteTime(name, &time) && (newest == 0 || SaveTimeKey(time) > newestKey)) {
      newest = slot;
      newestKey = SaveTimeKey(time);
    }
  }
  if (newest == 0) {
    state.lastSaveSlot = kNoSaveFound;
    return 0;
  }
  state.lastSaveSlot = newest;
  std::memset(state.lastSaveName, 0, sizeof state.lastSaveName);
  FormatSlotName(newest, state.lastSaveName);
  state.lastSaveKey = newestKey;
  return newest;
}

int FindTopHeroine(const ScriptContext& context, int32_t mainState) {
  return mainState == kMainStateTitle ? 0 : TopHeroineOf(context);
}

int SaveGame(ScriptContext& context, GameRecords& records, const _BACKLOG& log, int slot,
             SaveSlotSummary* summary) {
  if (slot < 1 || slot > kSaveSlots) return 0;
  char name[64];
  FormatSlotName(slot, name);
  // The marker and the scene go in before SaveState, because the file is written from the context.
  // They also stay in the running context afterwards.
  context.SetString(kScriptString, kMarkerString, kSaveMarker);
  WriteSceneRecords(context, records);
  FileTime written{};
  // The order matters: the log is saved under the same name after the state, and the time is read
  // last so that it covers both writes and matches what FindLatestSave will compare.
  if (context.SaveState(name, kGameChunks) != 1 || log.Save(name) != 1 || !SlotWriteTime(name, &written)) {
    ReadSlotSummary(slot, summary);
    return 0;
  }
  ClearSummary(slot, summary);
  FillSummaryFrom(context, summary);
  FillTimeTexts(written, summary);
  GameStateRecord& state = *records.state;
  state.lastSaveSlot = slot;
  std::memset(state.lastSaveName, 0, sizeof state.lastSaveName);
  std::memcpy(state.lastSaveName, name, sizeof name);
  state.lastSaveKey = SaveTimeKey(written);
  return 1;
}

SlotLoadCheck CheckSlotForLoad(const char* fileName) {
  _ISearch* search = Framework().search;
  if (!search || search->FindFile(fileName, nullptr, kSearchDisk) != 0) return SlotLoadCheck::Refused;
  // Loaded into a separate context so that a refusal leaves the running game as it was.
  ScriptContext saved;
  if (saved.LoadState(fileName, kCheckChunks) != 1 ||
      std::strncmp(StringOf(saved, kMarkerString), kSaveMarker, kSaveMarkerBytes) != 0) {
    return SlotLoadCheck::Refused;
  }
  const char* script = StringOf(saved, kSavedScriptString);
  if (!IsBareScriptName(script)) return SlotLoadCheck::Refused;
  const uint32_t savedKey = uint32_t(IntOf(saved, kScriptRegister, kScriptKeyRegister));
  FileTime now{};
  // A strictly older key counts as changed. An equal key, or a script that is not found, gives
  // Current.
  if (WriteTimeOf(script, kSearchEverywhere, &now) && savedKey < SaveTimeKey(now)) return SlotLoadCheck::Updated;
  return SlotLoadCheck::Current;
}

int LoadGame(ScriptContext& context, GameRecords& records, const char* fileName,
             const std::function<int()>& updateNotice) {
  const SlotLoadCheck check = CheckSlotForLoad(fileName);
  if (check == SlotLoadCheck::Refused) return 0;
  const bool updated = check == SlotLoadCheck::Updated;
  // Returns before the persistent flags or the context have been changed by this load.
  if (updated && updateNotice && updateNotice() == 0) return 0;
  ContextFlags flags(context);
  // Runs before LoadState, which overwrites the flags of the game being left. SyncNewGame follows
  // the load and any restart, so it works on the flags the loaded game goes on with.
  SyncLeavingGame(*records.persistent, flags);
  if (context.LoadState(fileName, kGameChunks) != 1) return 0;
  if (updated) {
    char script[64];
    // Copied because RestartDay overwrites string slot 110 from the checkpoint.
    std::snprintf(script, sizeof script, "%s", StringOf(context, kSavedScriptString));
    RestartDay(context, script);
  } else {
    context.SetString(kScriptString, kLogFileString, fileName);
  }
  SyncNewGame(*records.persistent, flags);
  // Comes after a possible restart, so the records then get the checkpoint's values rather than
  // those at the moment of saving.
  ReadSceneRecords(context, records);
  records.state->loadChosen = 1;
  return 1;
}

const char* PickSaveVoice(int heroine, const ScriptContext& context, uint32_t random) {
  return PickVoice(kSaveVoices, heroine, EighthRouteTaken(context), random);
}

const char* PickLoadVoice(int heroine, const ScriptContext& context, int32_t mainState, PersistentFlags& persistent,
                          uint32_t random) {
  bool eighthFirst;
  if (mainState == kMainStateTitle) {
    // Updated whichever heroine is asked for, not just for the eighth. Word and flag both count
    // from 0, so she has word 7 and the first unlock flag + 7.
    int32_t& unlock = persistent.word[kEighthHeroine - 1];
    unlock = FlagSet(context, kFirstHeroineUnlockFlag + kEighthHeroine - 1) ? 1 : 0;
    eighthFirst = unlock != 0;
  } else {
    eighthFirst = EighthRouteTaken(context);
  }
  return PickVoice(kLoadVoices, heroine, eighthFirst, random);
}
