#pragma once
// Variables of the main script context with fixed roles across the scenario
// runtime, the screens and the work simulation: registers (bank 0), flags
// (bank 1) and string slots (bank 2).
#include <cstdint>

// Registers.
inline constexpr uint32_t kFirstHeroineRegister = 101;  // 101-115, one per heroine
inline constexpr uint32_t kConditionValueRegister = 161;  // 0-100
inline constexpr uint32_t kMoneyRegister = 162;
inline constexpr uint32_t kStoreValueRegister = 163;
inline constexpr uint32_t kMenuResultRegister = 164;   // the in-game menu's action
inline constexpr uint32_t kMenuPlaceRegister = 165;    // the current or chosen place, 0-18
inline constexpr uint32_t kMenuVisitRegister = 166;    // the heroine visited last
inline constexpr uint32_t kMenuProfileRegister = 167;  // the heroine whose profile was opened
inline constexpr uint32_t kMenuItemRegister = 168;     // the item used
inline constexpr uint32_t kDayPartRegister = 172;      // 0 first, 1 second, 2 evening
inline constexpr uint32_t kDayActionsRegister = 174;   // actions taken in this day part
inline constexpr uint32_t kStartModeRegister = 202;
inline constexpr uint32_t kChoiceMadeRegister = 252;    // the picked choice, 0-2
inline constexpr uint32_t kDateRegister = 253;          // MMDD
inline constexpr uint32_t kWeekdayRegister = 254;       // 1-7
inline constexpr uint32_t kMessageFontSizeRegister = 506;  // 0 means 24
inline constexpr uint32_t kReplayHeroineRegister = 507;    // the replayed heroine, 1-15
inline constexpr uint32_t kReplaySceneRegister = 509;      // the gallery's replayed scene, 1-12
inline constexpr uint32_t kUnsyncedVoiceRegister = 561;

// Flags.
inline constexpr uint32_t kFirstChoiceOmittedFlag = 213;  // 213-215 leave out choice 1-3
inline constexpr uint32_t kMessageReadFlag = 301;
inline constexpr uint32_t kClearedByCommandFlag = 302;  // game command 26 clears it
inline constexpr uint32_t kCentredMessageFlag = 303;
inline constexpr uint32_t kUnloggedMessageFlag = 305;
inline constexpr uint32_t kVisitBlockedFlag = 2331;  // visit target 14 shows its blocked name
inline constexpr uint32_t kOpeningMovieFlag = 4471;  // a picture unlock: the opening was played

// String slots.
inline constexpr uint32_t kSpeakerSlot = 0;
inline constexpr uint32_t kMessageTextSlot = 1;
inline constexpr uint32_t kFirstChoiceTextSlot = 2;  // 2-4 the texts of choices 1-3
inline constexpr uint32_t kScriptNameSlot = 11;
inline constexpr uint32_t kFirstSoundFileSlot = 12;  // 12-16 the files of script channels 1-5
inline constexpr uint32_t kVoiceFileSlot = 15;
