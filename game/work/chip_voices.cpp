/*
 * Chooses two voice file names for a figure, an opening line at random and an outcome line by
 * entry. The numbers are computed from a base per speaker and a step per station, with a few cells
 * written out by hand. Both names are written on each call.
 */
#include "game/work/chip_voices.h"

#include <cstdio>

namespace {

constexpr int32_t kSpeakers = 14;
// Base number of station 1 by speaker letter; each further station adds 6.
constexpr int32_t kWaiterBase[kSpeakers] = {1, 5, 17, 9, 24, 23, 293, 55, 64, 21, 45, 150, 49, 165};
constexpr int32_t kStationStep = 6;

struct VoiceCell {
  char letter;  // 0 for an empty cell
  int32_t first[3];
  int32_t outcome[3];
};

VoiceCell CellFor(int32_t station, int32_t speaker) {
  if (station >= 1 && station <= 3 && speaker >= 0 && speaker < kSpeakers) {
    const int32_t n = kWaiterBase[speaker] + kStationStep * (station - 1);
    // Outcome numbers run downwards. Speaker 2 at station 2 has n = 17 + 6 = 23, so its openings
    // are 23, 24, 25 and its outcomes 28, 27, 26.
    VoiceCell cell = {char('A' + speaker), {n, n + 1, n + 2}, {n + 5, n + 4, n + 3}};
    // Here n is 13, so the third opening becomes 13 instead of 15.
    if (station == 3 && speaker == 0) cell.first[2] = 13;
    if (station == 3 && speaker == 11) cell.first[0] = 164;
    return cell;
  }
  if (station == 4 && speaker == 0) return {'P', {269, 270, 271}, {274, 273, 272}};
  if (station == 5 && speaker == 0) return {'A', {18, 19, 20}, {23, 22, 21}};
  return {};
}

void WriteName(char out[kChipVoiceNameSize], char letter, int32_t number) {
  if (letter == 0) {
    std::snprintf(out, kChipVoiceNameSize, ".wav");
  } else {
    // Letter A with number 6 gives "A_00006A.wav".
    std::snprintf(out, kChipVoiceNameSize, "%c_%05d%c.wav", letter, int(number), letter);
  }
}

}  // namespace

int32_t PickChipVoices(char firstLine[kChipVoiceNameSize], int32_t station, int32_t speaker, int32_t entry,
                       char outcomeLine[kChipVoiceNameSize], WorkRandom& random) {
  // Drawn before the lookup, so an empty cell uses up a random value as well.
  const uint32_t r = random.Next() % 3;
  const VoiceCell cell = CellFor(station, speaker);
  WriteName(firstLine, cell.letter, cell.first[r]);
  if (entry >= 0 && entry < 3) {
    WriteName(outcomeLine, cell.letter, cell.outcome[entry]);
  } else {
    WriteName(outcomeLine, 0, 0);
  }
  return 1;
}
