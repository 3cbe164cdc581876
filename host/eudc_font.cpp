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

bool havePrevious = false;
std::string previousFont;
bool haveList = false;

// A value taken out of "EUDC\932" while the program runs, kept whole.
struct TakenValue {
  std::string name;
  DWORD type;
  std::vector<BYTE> data;
};
std::vector<TakenValue> takenValues;  // per-typeface links

// The taken values and the previous default also wait here, in a lasting
// key, until they are back: a run that dies before the restore puts them back
// at the next start, so that run does not take the game's own default for the
// user's.
constexpr char kBackupKey[] = "SOFTWARE\\Tavik\\Marquell\\EudcLinks";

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

std::vector<TakenValue> ReadValues(HKEY key) {
  std::vector<TakenValue> values;
  DWORD count = 0, longestName = 0, longestData = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                       &longestData, nullptr, nullptr) != ERROR_SUCCESS)
    return values;
  std::vector<char> name(longestName + 1);
  std::vector<BYTE> data(longestData + 1);
  for (DWORD index = 0; index < count; ++index) {
    DWORD nameSize = DWORD(name.size()), dataSize = DWORD(data.size()), type = 0;
    if (RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS)
      continue;
    values.push_back({std::string(name.data(), nameSize), type, std::vector<BYTE>(data.begin(), data.begin() + dataSize)});
  }
  return values;
}

void WriteValues(HKEY key, const std::vector<TakenValue>& values) {
  for (const TakenValue& value : values)
    RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.data(), DWORD(value.data.size()));
}

// Puts back what an earlier run took and could not restore.
void RestoreBackup() {
  Key backup;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kBackupKey, 0, KEY_ALL_ACCESS, backup.Out()) != ERROR_SUCCESS) return;
  const std::vector<TakenValue> values = ReadValues(backup.get());
  Key codePage;
  if (!values.empty() && RegCreateKeyExA(HKEY_CURRENT_USER, kEudc932Key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, codePage.Out(), nullptr) != ERROR_SUCCESS)
    return;
  if (!values.empty()) WriteValues(codePage.get(), values);
  RegDeleteKeyA(HKEY_CURRENT_USER, kBackupKey);
}

void TakeValueList(HKEY key) {
  haveList = true;
  for (TakenValue& value : ReadValues(key))
    if (!value.name.empty() && lstrcmpiA(value.name.c_str(), kDefaultFontValue) != 0)
      takenValues.push_back(std::move(value));
}

// Keeps the taken links and the previous default in the lasting key before
// anything in "EUDC\932" changes; answers false when it cannot.
bool WriteBackup() {
  std::vector<TakenValue> values = takenValues;
  if (havePrevious)
    values.push_back({kDefaultFontValue, REG_SZ,
                      std::vector<BYTE>(previousFont.begin(), previousFont.end() + 1)});
  if (values.empty()) return true;
  Key backup;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kBackupKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      backup.Out(), nullptr) != ERROR_SUCCESS)
    return false;
  WriteValues(backup.get(), values);
  return true;
}

bool ExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int InstallEudcFont(const char* fontPath) {
  if (!fontPath) return -1;
  EnableEUDC(FALSE);
  RestoreBackup();
  // Keys created here are volatile: they end with the user's logon.
  Key eudc;
  bool created = false;
  if (CreateVolatile(HKEY_CURRENT_USER, kEudcKey, eudc, created)) {
    Key codePage;
    bool codePageCreated = false;
    if (CreateVolatile(eudc.get(), "932", codePage, codePageCreated)) {
      if (!codePageCreated) {
        const bool firstInstall = !haveList;
        if (firstInstall) TakeValueList(codePage.get());
        // Room for the longest path and its terminator, and one more zero.
        char previous[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH;
        if (RegQueryValueExA(codePage.get(), kDefaultFontValue, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS) {
          // A default equal to the game's own is a leftover of a run that
          // did not restore: nothing of the user's to keep.
          if (lstrcmpiA(previous, fontPath) != 0) {
            previousFont = previous;
            havePrevious = true;
          }
        }
        // Without a lasting copy the links stay where they are.
        if (firstInstall && !WriteBackup()) takenValues.clear();
        for (const TakenValue& value : takenValues) RegDeleteValueA(codePage.get(), value.name.c_str());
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
  }
  if (haveList) {
    Key codePage;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kEudc932Key, 0, KEY_ALL_ACCESS, codePage.Out()) == ERROR_SUCCESS) {
      WriteValues(codePage.get(), takenValues);
      takenValues.clear();
      haveList = false;
      RegDeleteKeyA(HKEY_CURRENT_USER, kBackupKey);
    }
  }
  EnableEUDC(TRUE);
}
