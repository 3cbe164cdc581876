#include "host/eudc_font.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

extern "C" BOOL WINAPI EnableEUDC(BOOL enable);

namespace {

constexpr char kEudcKey[] = "EUDC";
constexpr char kEudc932Key[] = "EUDC\\932";
constexpr char kDefaultFontValue[] = "SystemDefaultEUDCFont";

// 1 "EUDC" was created, 2 "EUDC\932" was created, 3 nothing of the user's to
// put back, 0 otherwise.
int state = 0;
bool havePrevious = false;
std::string previousFont;
bool haveList = false;
std::vector<std::pair<std::string, std::string>> takenValues;  // per-typeface links

class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY* Out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool CreateVolatile(HKEY parent, const char* name, Key& key, bool& created) {
  DWORD disposition = 0;
  if (RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Out(),
                      &disposition) != ERROR_SUCCESS)
    return false;
  created = disposition == REG_CREATED_NEW_KEY;
  return true;
}

bool HasValue(HKEY key, const char* name) {
  return RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void TakeValueList(HKEY key) {
  haveList = true;
  for (DWORD index = 0;; ++index) {
    char name[260];
    BYTE data[260];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    const LONG result = RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    if (nameSize == 0 || lstrcmpiA(name, kDefaultFontValue) == 0) continue;
    std::string text(reinterpret_cast<char*>(data), dataSize);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    takenValues.emplace_back(name, text);
  }
  for (const auto& [name, data] : takenValues) RegDeleteValueA(key, name.c_str());
}

bool ExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int InstallEudcFont(const char* fontPath) {
  if (!fontPath) return -1;
  state = 0;
  EnableEUDC(FALSE);
  Key eudc;
  bool created = false;
  if (CreateVolatile(HKEY_CURRENT_USER, kEudcKey, eudc, created)) {
    if (created) {
      state = 1;
    } else {
      Key probe;
      if (RegOpenKeyExA(HKEY_CURRENT_USER, kEudc932Key, 0, KEY_READ, probe.Out()) != ERROR_SUCCESS)
        state = 2;
      else if (!HasValue(eudc.get(), kDefaultFontValue))
        state = 3;
    }
    Key codePage;
    bool codePageCreated = false;
    if (CreateVolatile(eudc.get(), "932", codePage, codePageCreated)) {
      if (!codePageCreated) {
        if (!haveList) TakeValueList(codePage.get());
        char previous[MAX_PATH] = {};
        DWORD size = sizeof previous - 1;
        if (RegQueryValueExA(codePage.get(), kDefaultFontValue, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS) {
          if (lstrcmpiA(previous, fontPath) == 0) {
            state = 3;
          } else {
            previousFont = previous;
            havePrevious = true;
          }
        }
      }
      RegSetValueExA(codePage.get(), kDefaultFontValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(fontPath),
                     DWORD(lstrlenA(fontPath) + 1));
    }
  }
  EnableEUDC(TRUE);
  return 0;
}

void RestoreEudcFont() {
  if (havePrevious && !ExistingFile(previousFont)) havePrevious = false;
  if (!havePrevious) state = 3;
  EnableEUDC(FALSE);
  if (havePrevious) {
    Key codePage;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kEudc932Key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, codePage.Out(), nullptr) == ERROR_SUCCESS)
      RegSetValueExA(codePage.get(), kDefaultFontValue, 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(previousFont.c_str()), DWORD(previousFont.size() + 1));
    havePrevious = false;
    previousFont.clear();
  } else {
    Key codePage;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kEudc932Key, 0, KEY_ALL_ACCESS, codePage.Out()) == ERROR_SUCCESS)
      RegDeleteValueA(codePage.get(), kDefaultFontValue);
    // Only a key this run created goes; the user's own "932" key stays.
    if (state == 1 || state == 2) {
      Key eudc;
      if (RegOpenKeyExA(HKEY_CURRENT_USER, kEudcKey, 0, KEY_ALL_ACCESS, eudc.Out()) == ERROR_SUCCESS)
        RegDeleteKeyA(eudc.get(), "932");
    }
  }
  if (haveList) {
    Key codePage;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kEudc932Key, 0, KEY_ALL_ACCESS, codePage.Out()) == ERROR_SUCCESS) {
      for (const auto& [name, data] : takenValues)
        RegSetValueExA(codePage.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       DWORD(data.size() + 1));
      takenValues.clear();
      haveList = false;
    }
  }
  EnableEUDC(TRUE);
}
