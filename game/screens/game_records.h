#pragma once
// The game's module-wide records: its phase and last save, the message
// window's transient state, the words kept across games, the player's
// settings, the message window's buttons, the background, the standing
// characters and the loop sounds. They live from LoadSystemData to
// SaveSystemData.
#include <cstdint>

#include "game/screens/persistent_flag_sync.h"

struct GameStateRecord {
  int32_t mainState;         // 0 leave, 1 title phase, 2 scenario phase
  int32_t loadChosen;        // a slot was loaded: the scene is rebuilt
  int32_t closePending;      // a close request waits for a loop that can ask
  int32_t replayHeroine;     // 1-15 for a replay, else 0
  int32_t startMode;         // copied to register 202
  int32_t openingSeen;
  int32_t showLogos;         // the logos run before the next title
  int32_t titleVoicePlayed;
  char lastSaveName[64];     // "saveNN.sav" of the newest slot save
  int32_t lastSaveSlot;      // 1-75; 0 unknown; 0xffff none found
  uint32_t lastSaveKey;      // SaveTimeKey of that file
};
static_assert(sizeof(GameStateRecord) == 104);

inline constexpr int32_t kMainStateLeave = 0;
inline constexpr int32_t kMainStateTitle = 1;
inline constexpr int32_t kMainStateScenario = 2;
inline constexpr int32_t kNoSaveFound = 0xffff;

struct MessageState {
  int32_t waitKind;       // 0 nothing, 1 message, 2 choices, 3 chip panel, 4 menu
  int32_t commandId;
  int32_t sceneBusy;
  int32_t skipState;      // 0 off, 1 read, 2 all, 3 Ctrl held
  int32_t messageRead;
  int32_t autoMode;
  int32_t autoFrames;
  int32_t autoResume;
  int32_t voicePlayed;
  int32_t noVoice;
  int32_t effectColour;   // 0 black, else white
  int32_t effectShown;
  int32_t effectOrder;
  int32_t fadeChannel;    // 1-5, 0 none
  int32_t fadeKind;       // 2 in, 3 out, 4 cross, 0 none
  int32_t bustupEffect;   // 0-7
  int32_t bustupTint;     // 0xRRGGBB, 0xFFFFFF untinted
  int32_t lastHeroine;    // 1-15, 0 none
};
static_assert(sizeof(MessageState) == 72);

using PersistentFlags = PersistentFlagWords;

struct ConfigRecord {
  int32_t windowDensity;
  int32_t skipMode;
  int32_t infoWindowOn;
  int32_t animationOn;
  int32_t animationSpeed;
  int32_t autoSpeed;
  int32_t musicOn;
  int32_t effectsOn;
  int32_t ambientOn;
  int32_t voiceOn;
  int32_t musicVolume;
  int32_t effectsVolume;
  int32_t ambientVolume;
  int32_t voiceVolume;
  int32_t characterVoiceOn[17];
  int32_t cursorChoice;   // 0-4: "fr_mc001.cur" .. "fr_mc005.cur"
  int32_t customCursor;
};
static_assert(sizeof(ConfigRecord) == 33 * 4);

// The settings of a first start.
ConfigRecord DefaultConfig();

// The cursor file of a choice, or null for the system arrow.
const char* CursorFileFor(const ConfigRecord& config);

// The voice switch that a voice file's eighth character picks: 'A'..'N' 0..13,
// 'O' and 'U' 14, 'P' 15, other 'Q'..'Z' 16; -1 plays always.
int32_t VoiceSwitchIndex(const char* voiceFile);

struct MenuButtonState {
  int32_t windowShown;
  int32_t buttonState[4];  // 0 disabled, 1 normal, 2 pressed
  int32_t windowAllowed;
  int32_t infoTranslucent;
  int32_t infoAllowed;
  char placeName[64];
};
static_assert(sizeof(MenuButtonState) == 96);

struct BackgroundRecord {
  char name[64];
  int32_t shown;
};
static_assert(sizeof(BackgroundRecord) == 68);

struct BustupSlot {
  char name[64];
  int32_t shown;
  int32_t character;          // the name's fourth letter, 'A'..'X' as 1..24
  int32_t place;              // 1 right, 2 left, 3 centre
  int32_t order;              // layer order of the picture
  int32_t emotionKind;        // 0 none, 1-14
  int32_t emotionMode;
  int32_t emotionSheetWidth;  // 128, 192 or 256
  char emotionPicture[64];
};
static_assert(sizeof(BustupSlot) == 156);

struct BustupSlots {
  BustupSlot slot[3];  // right, left, centre
};
static_assert(sizeof(BustupSlots) == 3 * 156);

struct LoopSoundSlot {
  char name[64];
  int32_t playing;
  int32_t volumeStep;  // 0 none, 1 louder, 2 quieter
};
static_assert(sizeof(LoopSoundSlot) == 72);

struct LoopSoundSlots {
  LoopSoundSlot channel[5];  // music, effects, ambient, voice, effect loop
};
static_assert(sizeof(LoopSoundSlots) == 5 * 72);

// The eight records; null outside LoadSystemData..SaveSystemData.
struct GameRecords {
  GameStateRecord* state;
  MessageState* message;
  PersistentFlags* persistent;
  ConfigRecord* config;
  MenuButtonState* buttons;
  BackgroundRecord* background;
  BustupSlots* bustups;
  LoopSoundSlots* loopSounds;
};
GameRecords& Records();

// Allocates the eight records zeroed; frees them in the reverse order.
void AllocateGameRecords();
void FreeGameRecords();

// The start state of a run, set after the system data was read.
void SetStartState(GameRecords& records);
// What the return to the title resets.
void ResetRecordsForTitle(GameRecords& records);

struct FileTime {
  uint32_t year, month, day, hour, minute, second;
};
// Orders file times to 2099: newer times give larger keys. Keys pass
// 2^31, so they are compared as unsigned words.
uint32_t SaveTimeKey(const FileTime& time);
