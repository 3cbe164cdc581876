/*
 * Serves the script engine's requests by passing each to the storage, the host's timer or Win32,
 * turning the storage's zero-for-success result into a bool.
 */
#include "script/device/service_script_host.h"

#include <windows.h>

bool ServiceScriptHost::ReadFile(const char* name, std::vector<uint8_t>& contents) {
  return files_.Read(name, &contents) == 0;
}

void ServiceScriptHost::CreateSaveFolder() {
  // An existing folder is no failure.
  CreateDirectoryA((programFolder_ + "\\savedata").c_str(), nullptr);
}

void ServiceScriptHost::GiveUpTimeSlice() { services_.Timer()->Sleep(0); }

// lstrcmpA compares by the user's locale, so the order can differ from strcmp's byte order.
int ServiceScriptHost::CompareText(const char* a, const char* b) { return lstrcmpA(a, b); }
