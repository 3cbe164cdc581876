#pragma once
// A screen's voice on the system channel: what plays there is stopped, and
// the file, when it is found on disk or in an archive, is played once.
class _AUDIOCHANNEL;

void PlaySystemVoice(_AUDIOCHANNEL& channel, const char* voice);
void StopSystemVoice(_AUDIOCHANNEL& channel);
