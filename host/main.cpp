// The program entry: one instance at a time, then the system object's run.
#include <windows.h>

#include "host/system_object.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (HANDLE other = OpenEventA(EVENT_ALL_ACCESS, TRUE, kSignatureEventName)) {
    CloseHandle(other);
    return 0;
  }
  HANDLE signature = CreateEventA(nullptr, FALSE, FALSE, kSignatureEventName);
  // Another instance may have created the event between the two calls.
  if (!signature || GetLastError() == ERROR_ALREADY_EXISTS) {
    if (signature) CloseHandle(signature);
    return 0;
  }
  static SystemObject system;
  const int result = system.Run();
  CloseHandle(signature);
  return result;
}
