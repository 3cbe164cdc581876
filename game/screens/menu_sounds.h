#pragma once
// The in-game menu's confirm and cancel sounds on the system-voice channel.
class _AUDIOCHANNEL;

// "SYS_SE01.wav" when CONFIRM, else "SYS_SE02.wav", at the configured effects
// volume, replacing what the channel plays; 1 when the audio update answered 0.
int PlayMenuSe(_AUDIOCHANNEL& channel, bool confirm);
// "SYS_SE17.wav", the sound of the tab column opening, the same way.
int PlayMenuOpenSe(_AUDIOCHANNEL& channel);
