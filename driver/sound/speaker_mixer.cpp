/*
 * Finds the speaker line's volume control once, in the constructor, and keeps its identifier and
 * bounds for later reads and writes. Each setup step needs the result of the one before: the open
 * mixer gives the line, and the line's identifier gives the control. hasControl_ is set last, so a
 * failure at any step leaves the object usable but without a control.
 */
#include "driver/sound/speaker_mixer.h"

namespace {

constexpr uint32_t kFullVolume = 0xFFFF;

static_assert(sizeof(MIXERLINEA) == 168);
static_assert(sizeof(MIXERCONTROLA) == 148);
// Two members are pointer-sized, so this size holds only in a 32-bit build.
static_assert(sizeof(MIXERCONTROLDETAILS) == 24);

HMIXEROBJ AsObject(HMIXER mixer) { return reinterpret_cast<HMIXEROBJ>(mixer); }

}  // namespace

// The table is kept by reference and must outlive the object, whose destructor still calls close
// through it.
_IMixer::_IMixer(const MixerApi& api) : api_(api), control_{} {
  // Set before anything can fail, so the early returns leave a usable range.
  control_.Bounds.dwMinimum = 0;
  control_.Bounds.dwMaximum = kFullVolume;
  if (api_.open(&mixer_, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    mixer_ = nullptr;
    return;
  }
  MIXERLINEA line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  if (api_.getLineInfo(AsObject(mixer_), &line,
                       MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
    return;
  // Queried into a copy: a failed query must not leave stray bounds behind.
  MIXERCONTROLA control{};
  MIXERLINECONTROLSA controls{};
  controls.cbStruct = sizeof controls;
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  // One control is requested, matching the single structure that pamxctrl points to.
  controls.cControls = 1;
  controls.cbmxctrl = sizeof control;
  controls.pamxctrl = &control;
  if (api_.getLineControls(AsObject(mixer_), &controls,
                           MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
    return;
  control_ = control;
  hasControl_ = true;
}

_IMixer::~_IMixer() {
  // Runs even when no control was found, as the mixer may have opened before a later query failed.
  if (mixer_) api_.close(mixer_);
}

uint32_t _IMixer::GetVolume() {
  uint32_t volume = kFullVolume;
  return ReadVolume(&volume) ? volume : kFullVolume;
}

bool _IMixer::ReadVolume(uint32_t* out) {
  if (!hasControl_) return false;
  MIXERCONTROLDETAILS_UNSIGNED value{};
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof details;
  details.dwControlID = control_.dwControlID;
  details.cChannels = 1;
  details.cbDetails = sizeof value;
  details.paDetails = &value;
  if (api_.getControlDetails(AsObject(mixer_), &details,
                             MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
    return false;
  *out = value.dwValue;
  return true;
}

uint32_t _IMixer::SetVolume(uint32_t volume) {
  if (!hasControl_) return 0;
  MIXERCONTROLDETAILS_UNSIGNED value{volume};
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof details;
  details.dwControlID = control_.dwControlID;
  // One channel means a single value that the mixer applies to all channels of the line.
  details.cChannels = 1;
  details.cbDetails = sizeof value;
  details.paDetails = &value;
  return api_.setControlDetails(AsObject(mixer_), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
}
