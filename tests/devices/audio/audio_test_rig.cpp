/*
 * Supplies the audio device with real sound controls, all built on the one lock and sound device
 * the host holds, and with stub streams looked up by name in a map. Two helpers poll a condition
 * and count this process's threads.
 */
#include "tests/devices/audio/audio_test_rig.h"

#include <tlhelp32.h>

#include "devices/audio/sound_control.h"

_IAudioControl* TestAudioHost::CreateControl() { return new SoundControl(lock_, &sound_, nullptr); }

int TestAudioHost::OpenMedia(_MEDIARESOURCE* target, const char* name) {
  if (!target || !(target->kind & kMediaSound) || !target->control) return -1;
  const auto file = files.find(name);
  target->control->SetSource(file == files.end() ? nullptr : new StubCodec(name, file->second, &liveStreams));
  return 0;
}

bool WaitUntil(const std::function<bool()>& check, DWORD limitMs) {
  const DWORD start = GetTickCount();
  while (!check()) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start > limitMs) return false;
    Sleep(1);
  }
  return true;
}

int ThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  // Thread32First fails unless the size is set. The snapshot covers the whole system, hence the
  // owner test below.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}
