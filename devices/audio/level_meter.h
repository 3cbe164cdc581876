#pragma once
// The level meter: the loudness of the samples just ahead of the play
// cursor, in hundredths of a decibel over the 16-bit range.
#include <cstdint>

// Frames read per measurement: 2048 at exactly 22050 Hz, else 4096.
uint32_t MeterFrames(uint32_t sampleRate);

// The level of FRAMES frames of BITS-bit CHANNELS-channel samples in a ring
// of SIZE bytes, starting at byte offset START (taken modulo the ring). A
// frame's magnitude is the larger of its channels' distances from silence;
// the level is 20 log10(1 + mean magnitude) x 100 with 8-bit magnitudes
// scaled by 256. Layouts other than 8 or 16 bits in one or two channels,
// and an empty ring, read 0.
int MeasureLevel(const uint8_t* ring, uint32_t size, uint32_t start, uint32_t frames, uint32_t bits,
                 uint32_t channels);
