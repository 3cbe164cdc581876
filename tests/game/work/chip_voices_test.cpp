/*
 * Checks the voice file names chosen for a station, speaker and entry, first on picked cells and
 * then over the whole table. PickChipVoices fills two buffers: the random value selects the first
 * line, and the entry selects the outcome line. The second test collects the names it produces in
 * a set and compares them with a set built independently from number ranges.
 */
#include "game/work/chip_voices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/game/work/table_random.h"

namespace {

TEST(ChipVoices, CellsGiveTheirLines) {
  struct Case {
    int32_t station, speaker, entry;
    uint32_t random;
    const char* first;
    const char* outcome;
  } cases[] = {
      {2, 1, 2, 0, "B_00011B.wav", "B_00014B.wav"}, {2, 1, 2, 1, "B_00012B.wav", "B_00014B.wav"},
      {2, 1, 2, 5, "B_00013B.wav", "B_00014B.wav"}, {1, 0, 0, 0, "A_00001A.wav", "A_00006A.wav"},
      {1, 6, 1, 2, "G_00295G.wav", "G_00297G.wav"}, {3, 0, 2, 2, "A_00013A.wav", "A_00016A.wav"},
      {3, 11, 0, 0, "L_00164L.wav", "L_00167L.wav"}, {3, 11, 1, 2, "L_00164L.wav", "L_00166L.wav"},
      {3, 13, 0, 1, "N_00178N.wav", "N_00182N.wav"}, {4, 0, 0, 1, "P_00270P.wav", "P_00274P.wav"},
      {5, 0, 2, 2, "A_00020A.wav", "A_00021A.wav"}, {4, 1, 0, 0, ".wav", ".wav"},
      {6, 0, 0, 0, ".wav", ".wav"},                 {1, 14, 0, 0, ".wav", ".wav"},
      {1, 0, 3, 0, "A_00001A.wav", ".wav"},
  };
  for (const Case& c : cases) {
    // Both buffers start with text so that a cell without lines must overwrite them. Such a cell
    // leaves just the suffix, ".wav".
    char first[kChipVoiceNameSize] = "stale";
    char outcome[kChipVoiceNameSize] = "stale";
    TableRandom random({c.random});
    // The first line follows the random value modulo 3, so 5 picks the third line, B_00013B. The
    // call returns 1 and draws one number even when the cell has no lines.
    EXPECT_EQ(PickChipVoices(first, c.station, c.speaker, c.entry, outcome, random), 1);
    EXPECT_STREQ(first, c.first) << c.station << " " << c.speaker;
    EXPECT_STREQ(outcome, c.outcome) << c.station << " " << c.speaker;
    EXPECT_EQ(random.draws, 1u);
  }
}

// Every line the tables name, worked out by hand: for each letter A-N its
// base n to n + 17 (three stations of six lines that never overlap), less
// A_00015A and L_00162L (the two changed kitchen cells), with the rest of
// the cleaning cell, A_00019A-A_00023A, and the storeroom's P_00269P-P_00274P.
std::set<std::string> ExpectedVoices() {
  // Indexed by speaker, which also gives the letter: speaker 0 is A and 13 is N.
  const int32_t base[] = {1, 5, 17, 9, 24, 23, 293, 55, 64, 21, 45, 150, 49, 165};
  std::set<std::string> names;
  char name[32];
  auto add = [&](char letter, int32_t n) {
    std::snprintf(name, sizeof name, "%c_%05d%c.wav", letter, int(n), letter);
    names.insert(name);
  };
  for (int32_t s = 0; s < 14; ++s) {
    for (int32_t n = base[s]; n <= base[s] + 17; ++n) add(char('A' + s), n);
  }
  names.erase("A_00015A.wav");
  names.erase("L_00162L.wav");
  for (int32_t n = 19; n <= 23; ++n) add('A', n);
  for (int32_t n = 269; n <= 274; ++n) add('P', n);
  return names;
}

TEST(ChipVoices, TheTablesNameExactlyTheseLines) {
  std::set<std::string> named;
  for (int32_t station = 1; station <= 5; ++station) {
    for (int32_t speaker = 0; speaker < 14; ++speaker) {
      for (uint32_t r = 0; r < 3; ++r) {
        char first[kChipVoiceNameSize];
        char outcome[kChipVoiceNameSize];
        TableRandom random({r});
        // r serves as both random value and entry. The first line depends on one and the outcome
        // on the other, so three passes reach the three choices of both without trying nine
        // combinations.
        PickChipVoices(first, station, speaker, int32_t(r), outcome, random);
        for (const char* line : {first, outcome}) {
          if (std::string(line) != ".wav") named.insert(line);
        }
      }
    }
  }
  const std::set<std::string> expected = ExpectedVoices();
  // Fourteen letters with 18 lines make 252; less 2, plus 5 for A and 6 for P, that is 261.
  EXPECT_EQ(expected.size(), 261u);
  EXPECT_EQ(named, expected);
}

}  // namespace
