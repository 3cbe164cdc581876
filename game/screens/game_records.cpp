/*
 * Owns the game's shared records and sets their values for a first start, a run and a return to
 * the title. AllocateGameRecords must come before any use through Records, and FreeGameRecords
 * ends it. The helpers for cursors, voices and save times work on their arguments alone.
 */
#include "game/screens/game_records.h"

#include <cstring>

ConfigRecord DefaultConfig() {
  ConfigRecord config{};
  config.windowDensity = 128;
  config.skipMode = 1;
  config.infoWindowOn = 1;
  config.animationOn = 1;
  config.animationSpeed = 2;
  config.autoSpeed = 2;
  config.musicOn = config.effectsOn = config.ambientOn = config.voiceOn = 1;
  config.musicVolume = 18;
  config.effectsVolume = 48;
  config.ambientVolume = 27;
  config.voiceVolume = 37;
  for (int32_t& on : config.characterVoiceOn) {
    on = 1;
  }
  config.cursorChoice = 0;
  config.customCursor = 1;
  return config;
}

const char* CursorFileFor(const ConfigRecord& config) {
  static const char* const kCursors[] = {"fr_mc001.cur", "fr_mc002.cur", "fr_mc003.cur",
                                         "fr_mc004.cur", "fr_mc005.cur"};
  // The range check keeps a bad stored choice from indexing outside the table.
  if (!config.customCursor || config.cursorChoice < 0 || config.cursorChoice > 4) {
    return nullptr;
  }
  return kCursors[config.cursorChoice];
}

int32_t VoiceSwitchIndex(const char* voiceFile) {
  // Shorter names have no eighth character to read. "SY03857A.wav" has 'A' there and gives 0.
  if (std::strlen(voiceFile) < 8) {
    return -1;
  }
  const char c = voiceFile[7];
  if (c >= 'A' && c <= 'N') {
    return c - 'A';
  }
  // 'U' must be tested before the 'Q' to 'Z' range, which would give it 16.
  if (c == 'O' || c == 'U') {
    return 14;
  }
  if (c == 'P') {
    return 15;
  }
  return c >= 'Q' && c <= 'Z' ? 16 : -1;
}

GameRecords& Records() {
  static GameRecords records{};
  return records;
}

void AllocateGameRecords() {
  // Existing pointers are overwritten without being freed, so call this only when they are null.
  GameRecords& r = Records();
  r.state = new GameStateRecord{};
  r.message = new MessageState{};
  r.persistent = new PersistentFlags{};
  r.config = new ConfigRecord{};
  r.buttons = new MenuButtonState{};
  r.background = new BackgroundRecord{};
  r.bustups = new BustupSlots{};
  r.loopSounds = new LoopSoundSlots{};
}

void FreeGameRecords() {
  GameRecords& r = Records();
  delete r.loopSounds;
  delete r.bustups;
  delete r.background;
  delete r.buttons;
  delete r.config;
  delete r.persistent;
  delete r.message;
  delete r.state;
  // Null again, so a second call deletes nothing.
  r = GameRecords{};
}

namespace {

void ResetButtons(MenuButtonState& buttons) {
  buttons.windowShown = 1;
  for (int32_t& state : buttons.buttonState) {
    state = 1;
  }
  buttons.windowAllowed = 1;
  buttons.infoTranslucent = 0;
  buttons.infoAllowed = 1;
}

}  // namespace

// Leaves openingSeen, startMode, the last save's fields and lastHeroine as they were.
void SetStartState(GameRecords& records) {
  GameStateRecord& state = *records.state;
  state.mainState = kMainStateTitle;
  state.loadChosen = 0;
  state.closePending = 0;
  state.replayHeroine = 0;
  state.showLogos = 1;
  state.titleVoicePlayed = 0;
  MessageState& message = *records.message;
  message.bustupTint = 0xFFFFFF;
  message.autoMode = message.autoFrames = message.autoResume = 0;
  message.voicePlayed = message.noVoice = 0;
  message.fadeChannel = message.fadeKind = 0;
  ResetButtons(*records.buttons);
}

void ResetRecordsForTitle(GameRecords& records) {
  // lastHeroine is kept, so the title's screens can still tell whose ending came last.
  MessageState& message = *records.message;
  message.waitKind = message.commandId = message.sceneBusy = message.skipState = 0;
  message.messageRead = message.autoMode = message.autoFrames = message.autoResume = 0;
  message.voicePlayed = message.noVoice = 0;
  message.bustupEffect = 0;
  message.bustupTint = 0xFFFFFF;
  ResetButtons(*records.buttons);
  *records.background = BackgroundRecord{};
  for (BustupSlot& slot : records.bustups->slot) {
    // Place, order and emotion fields keep old values; shown = 0 marks the slot empty.
    std::memset(slot.name, 0, sizeof slot.name);
    slot.shown = 0;
    slot.character = 0;
  }
}

uint32_t SaveTimeKey(const FileTime& t) {
  // Every month counts as 31 days, which leaves gaps but keeps the order. Year 24, month 3, day 5
  // give (288 + 2) * 31 + 4 = 8994.
  const uint32_t days = ((t.year % 100) * 12 + t.month - 1) * 31 + t.day - 1;
  // A day has at most 86399 seconds, below 100000, so times never run into the next day's keys.
  return days * 100000u + t.hour * 3600 + t.minute * 60 + t.second;
}
