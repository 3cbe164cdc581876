#pragma once
// The audio device's pure rules: clamps, command decoding and the
// millisecond arithmetic shared by the status record and the streaming
// thread.
#include <cstdint>

#include "plugin/audio.h"

int ClampVolume(int volume);  // 0..100
int ClampPan(int pan);        // -100..100
int ClampSpeed(int percent);  // 50..200

enum class CommandAction { Stop, Play, Pause, Refused };

struct DecodedCommand {
  CommandAction action;
  uint32_t loop;  // Play: 1 when bit 31 is set
};
DecodedCommand DecodeCommand(uint32_t command);

// A float or double truncated towards zero into 0..0xFFFFFFFF; NaN and
// negatives give 0, values past the range its top.
uint32_t TruncateToUnsigned(double value);

// Length of a stream in ms: ms per block times the block count (taken as
// unsigned), in single precision, truncated.
uint32_t StreamLengthMs(const AudioFormat& format);

// Bytes of sound per millisecond: whole bytes per sample times channels
// times the rate, as an unsigned product, over 1000.
float BytesPerMillisecond(const AudioFormat& format);

// A layer name fits when it is shorter than kAudioLayerNameSize.
bool LayerNameFits(const char* name);
