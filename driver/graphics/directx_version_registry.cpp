/*
 * Reads the version text under the DirectX registry key and hands it to ParseDirectXVersion.
 */
#include "driver/graphics/directx_version_registry.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "driver/graphics/directx_version.h"

bool ReadDirectXVersion(int32_t (&parts)[4]) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\microsoft\\directx", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  char version[261] = {};
  DWORD size = sizeof version - 1;
  DWORD type = 0;
  // A missing value or one of another type leaves parts as they were, yet the result is still
  // true.
  if (RegQueryValueExA(key, "version", nullptr, &type, reinterpret_cast<BYTE*>(version), &size) == ERROR_SUCCESS &&
      type == REG_SZ)
    ParseDirectXVersion(std::string_view(version, strnlen(version, size)), parts);
  RegCloseKey(key);
  return true;
}
