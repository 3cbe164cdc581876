/*
 * Answers the mixer calls from one shared state record, in which a test picks the failures and
 * afterwards reads the counts. The calls form a chain: the line query hands out the line id, the
 * control query accepts only that id and hands out the control id, and reading or writing the
 * value accepts only that one.
 */
#include "tests/driver/sound/fake_mixer.h"

#include <cstring>

namespace {

FakeMixer state;
HMIXER const kHandle = reinterpret_cast<HMIXER>(0x1234);
constexpr DWORD kLineId = 0xFFFF0000;
constexpr DWORD kControlId = 7;

MMRESULT WINAPI Open(LPHMIXER out, UINT, DWORD_PTR, DWORD_PTR, DWORD) {
  // A failed open is not counted, so opens and closes can be compared directly.
  if (state.openFails) return MMSYSERR_BADDEVICEID;
  ++state.opens;
  *out = kHandle;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI GetLineInfo(HMIXEROBJ, LPMIXERLINEA line, DWORD) {
  if (state.lineFails) return MIXERR_INVALLINE;
  line->dwLineID = kLineId;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI GetLineControls(HMIXEROBJ, LPMIXERLINECONTROLSA controls, DWORD) {
  // A failing driver may still have scribbled over the record.
  std::memset(controls->pamxctrl, 0, sizeof *controls->pamxctrl);
  if (state.controlFails || controls->dwLineID != kLineId) return MIXERR_INVALCONTROL;
  controls->pamxctrl->dwControlID = kControlId;
  controls->pamxctrl->Bounds.dwMinimum = 0;
  controls->pamxctrl->Bounds.dwMaximum = state.maximum;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI GetControlDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD) {
  // Like the failing call, leaves a 0 behind.
  static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue = 0;
  if (state.readFails || details->dwControlID != kControlId) return MIXERR_INVALCONTROL;
  static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue = state.value;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI SetControlDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD) {
  // Does not look at readFails: a control that cannot be read can still be set.
  if (details->dwControlID != kControlId) return MIXERR_INVALCONTROL;
  state.value = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue;
  ++state.sets;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Close(HMIXER handle) {
  // Only the handle that Open gave out counts as a close.
  if (handle == kHandle) ++state.closes;
  return MMSYSERR_NOERROR;
}

const MixerApi api{Open, GetLineInfo, GetLineControls, GetControlDetails, SetControlDetails, Close};

}  // namespace

FakeMixer& Fake() { return state; }

void InstallFakeMixer(const FakeMixer& start) {
  // Copies the counts too, so a default start begins at zero.
  state = start;
  ReplaceMixerApi(&api);
}

void RemoveFakeMixer() { ReplaceMixerApi(nullptr); }

const MixerApi& FakeMixerApi() { return api; }
