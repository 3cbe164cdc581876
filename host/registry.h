#pragma once
// The program's own values under HKCU "SOFTWARE\Tavik\Marquell\<game module>".
#include <cstdint>
#include <string>

// Reads and writes answer -1 until the registry is named.
class Registry {
 public:
  // 0, or -1 for a null name or when already named.
  int SetName(const char* name);
  int ReadValue(const char* valueName, uint32_t type, uint32_t size, void* data);
  int WriteValue(const char* valueName, uint32_t type, uint32_t size, const void* data);

 private:
  std::string key_;  // empty until named
};

// The system's registry object while it exists, else null.
Registry* HostRegistry();
void SetHostRegistry(Registry* registry);
