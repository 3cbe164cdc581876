// The program entry: one instance at a time, then the system object's run.
#include <windows.h>

#include "host/system_object.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Standard rights, synchronise and query state (0x1F0001): enough to see
  // that another instance holds the event.
  if (HANDLE other = OpenEventA(STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x0001, TRUE, kSignatureEventName)) {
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
