/*
 * Reads and writes values under one HKEY_CURRENT_USER key. SetName fixes the key's path once, and
 * until then ReadValue and WriteValue fail. Each access opens the key and closes it again through
 * OpenKey. The host's Registry is shared as a plain pointer that is not owned here.
 */
#include "host/registry.h"

#include <windows.h>

namespace {
constexpr char kProgramKey[] = "SOFTWARE\\Tavik\\Marquell";

class OpenKey {
 public:
  explicit OpenKey(const std::string& path) {
    // This call also creates a missing key, so a first read opens an empty key and fails at the
    // value query.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};
}  // namespace

namespace {
Registry* hostRegistry = nullptr;
}  // namespace

Registry* HostRegistry() { return hostRegistry; }
void SetHostRegistry(Registry* registry) { hostRegistry = registry; }

int Registry::SetName(const char* name) {
  if (!name || !key_.empty()) return -1;
  key_ = std::string(kProgramKey) + "\\" + name;
  return 0;
}

int Registry::ReadValue(const char* valueName, uint32_t, uint32_t size, void* data) {
  if (key_.empty() || size == 0 || !data) return -1;
  OpenKey key(key_);
  if (!key.get()) return -1;
  // Passed in as the buffer's capacity; a longer value makes the query fail and the result -1.
  DWORD length = size;
  return RegQueryValueExA(key.get(), valueName, nullptr, nullptr, static_cast<BYTE*>(data), &length) ==
                 ERROR_SUCCESS
             ? 0
             : -1;
}

int Registry::WriteValue(const char* valueName, uint32_t type, uint32_t size, const void* data) {
  if (key_.empty() || size == 0 || !data) return -1;
  OpenKey key(key_);
  if (!key.get()) return -1;
  return RegSetValueExA(key.get(), valueName, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS
             ? 0
             : -1;
}
