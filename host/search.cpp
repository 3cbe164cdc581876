/*
 * Finds files on disk below a folder, or through the codec chain. FindFile walks the tree with
 * SearchTree and stops at the first match. FindAll gathers the folders with CollectFolders,
 * matches the pattern in each and queues the hits, which FindNext hands out one by one.
 * programFolder, results and codecs are file-wide, so a new FindAll discards the previous list
 * whoever made it. Relative names depend on programFolder, which the SearchService constructor
 * sets and the destructor clears.
 */
#include "host/search.h"

#include <windows.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "plugin/double_byte.h"

namespace {

std::string programFolder;   // no trailing backslash
std::deque<FileInfo> results;  // of the last FindAll, next first
_ICodec* codecs = nullptr;

struct SplitName {
  std::string folder;
  std::string file;
};

// The last backslash that is not the second byte of a double-byte character.
size_t LastSeparator(const std::string& text) {
  size_t found = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // The second byte must be skipped because it can be 0x5C, the code of the backslash. In the
    // pair 0x83 0x5C it is part of a character, not a separator.
    if (IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
    else if (text[i] == '\\') found = i;
  }
  return found;
}

// With a program folder of C:\App, "a.txt" is looked for in C:\App, "data\a.txt" in C:\App\data,
// and "D:\x\a.txt" in D:\x.
SplitName Split(const char* name) {
  const std::string text = name;
  const size_t slash = LastSeparator(text);
  if (slash == std::string::npos) return {programFolder, text};
  std::string folder = text.substr(0, slash);
  if (folder.size() < 2 || folder[1] != ':') folder = programFolder + "\\" + folder;
  return {folder, text.substr(slash + 1)};
}

// At most 259 characters are copied; the zeroed last byte terminates a longer text.
void CopyText(char (&field)[260], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text.c_str(), sizeof field - 1);
}

// The name comes from the caller: FindFile's disk search passes the requested spelling, FindAll
// the one found on disk. The write time is stored as local time.
void Fill(FileInfo& info, const std::string& name, const std::string& folder, const WIN32_FIND_DATAA& found) {
  CopyText(info.name, name);
  CopyText(info.folder, folder);
  CopyText(info.fullPath, folder + "\\" + name);
  FILETIME local;
  SYSTEMTIME time{};
  FileTimeToLocalFileTime(&found.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &time);
  static_assert(sizeof(SYSTEMTIME) == sizeof(SystemTime));
  std::memcpy(&info.lastWrite, &time, sizeof time);
  info.size = found.nFileSizeLow;
}

bool IsDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// FindFirstFileA already fetches the first entry, so users check Valid, read Entry and only then
// call Next, which is why their loops are do-while.
class Enumeration {
 public:
  explicit Enumeration(const std::string& pattern) : handle_(FindFirstFileA(pattern.c_str(), &entry_)) {}
  ~Enumeration() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  Enumeration(const Enumeration&) = delete;
  Enumeration& operator=(const Enumeration&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  const WIN32_FIND_DATAA& Entry() const { return entry_; }
  bool Next() { return FindNextFileA(handle_, &entry_) != 0; }

 private:
  WIN32_FIND_DATAA entry_;
  HANDLE handle_;
};

// The folders from the start folder down to the one being enumerated, by
// identity: a folder met again below itself closes a cycle.
class FolderTrail {
 public:
  // False for a folder the search must not enter: a reparse point (a link
  // or junction, never followed) or one of the trail's own folders.
  bool Enter(const std::string& folder, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return false;
    const Identity identity = IdentityOf(folder);
    if (identity.known)
      for (const Identity& other : trail_)
        if (other.known && other.volume == identity.volume && other.high == identity.high &&
            other.low == identity.low)
          return false;
    // A folder whose identity could not be read is pushed too, so that each successful Enter is
    // matched by one Leave; it simply never equals another folder.
    trail_.push_back(identity);
    return true;
  }
  void Leave() { trail_.pop_back(); }

 private:
  struct Identity {
    bool known;
    DWORD volume, high, low;
  };
  static Identity IdentityOf(const std::string& folder) {
    Identity identity{};
    // Access 0 is enough to query the identity, and FILE_FLAG_BACKUP_SEMANTICS is required to open
    // a handle to a directory.
    HANDLE handle = CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return identity;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle, &information))
      identity = {true, information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    CloseHandle(handle);
    return identity;
  }
  std::vector<Identity> trail_;
};

// Depth first: a folder is searched at once when the enumeration meets it.
bool SearchTree(const std::string& folder, const std::string& file, FileInfo* out, FolderTrail& trail) {
  Enumeration list(folder + "\\*");
  if (!list.Valid()) return false;
  do {
    Sleep(0);
    const WIN32_FIND_DATAA& entry = list.Entry();
    // In a do-while, continue jumps to the condition, so Next still moves past the skipped entry.
    if (IsDots(entry.cFileName)) continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      const std::string below = folder + "\\" + entry.cFileName;
      if (!trail.Enter(below, entry.dwFileAttributes)) continue;
      const bool found = SearchTree(below, file, out, trail);
      // Runs before the result is tested, so the trail is balanced on both outcomes.
      trail.Leave();
      if (found) return true;
    } else if (lstrcmpiA(entry.cFileName, file.c_str()) == 0) {
      if (out) Fill(*out, file, folder, entry);
      return true;
    }
  } while (list.Next());
  return false;
}

bool SearchTree(const std::string& folder, const std::string& file, FileInfo* out) {
  FolderTrail trail;
  // Attributes of 0 let a search start in a folder that is itself a link; only links met below it
  // are refused.
  if (!trail.Enter(folder, 0)) return false;
  return SearchTree(folder, file, out, trail);
}

void CollectFolders(const std::string& folder, std::vector<std::string>& stack, FolderTrail& trail) {
  Enumeration list(folder + "\\*");
  if (!list.Valid()) return;
  // A folder goes in before its subfolders: A holding B and C, with D inside B, yields A, B, D, C.
  stack.push_back(folder);
  do {
    Sleep(0);
    const WIN32_FIND_DATAA& entry = list.Entry();
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsDots(entry.cFileName)) continue;
    const std::string below = folder + "\\" + entry.cFileName;
    if (!trail.Enter(below, entry.dwFileAttributes)) continue;
    CollectFolders(below, stack, trail);
    trail.Leave();
  } while (list.Next());
}

void CollectFolders(const std::string& folder, std::vector<std::string>& stack) {
  FolderTrail trail;
  if (trail.Enter(folder, 0)) CollectFolders(folder, stack, trail);
}

}  // namespace

void SetSearchCodecs(_ICodec* chain) { codecs = chain; }

SearchService::SearchService() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  programFolder = path;
  programFolder = programFolder.substr(0, programFolder.find_last_of('\\'));
}

SearchService::~SearchService() {
  results.clear();
  programFolder.clear();
}

int SearchService::GetBaseDirectory(char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  const size_t length = programFolder.size() < size ? programFolder.size() + 1 : size;
  std::memcpy(buffer, programFolder.c_str(), length);
  return 0;
}

int SearchService::FindFile(const char* name, FileInfo* out, uint32_t flags) {
  if (!name) return -1;
  // The disk comes first; the codec chain is asked only when the disk search found nothing or was
  // not requested. It receives the name as given, not split.
  if (flags & kSearchDisk) {
    const SplitName split = Split(name);
    if (SearchTree(split.folder, split.file, out)) return 0;
  }
  if (!(flags & kSearchArchives) || !codecs) return -1;
  return codecs->GetInfo(kCodecFile, name, out);
}

int SearchService::FindAll(const char* pattern, FileInfo* out) {
  // Cleared before the null check, so a failed call leaves no old entries for FindNext.
  results.clear();
  if (!pattern) return -1;
  const SplitName split = Split(pattern);
  std::vector<std::string> folders;
  CollectFolders(split.folder, folders);
  // The start folder's matches come first; within a folder the newest
  // match of the enumeration heads the list.
  for (const std::string& folder : folders) {
    Sleep(0);
    std::vector<FileInfo> matches;
    Enumeration list(folder + "\\" + split.file);
    if (list.Valid()) {
      do {
        Sleep(0);
        FileInfo info{};
        Fill(info, list.Entry().cFileName, folder, list.Entry());
        matches.push_back(info);
      } while (list.Next());
    }
    // The reverse iterators queue matches a, b, c as c, b, a, behind the hits of earlier folders.
    results.insert(results.end(), matches.rbegin(), matches.rend());
  }
  return FindNext(out);
}

int SearchService::FindNext(FileInfo* out) {
  if (results.empty()) return -1;
  // A null out still uses up the entry.
  if (out) *out = results.front();
  results.pop_front();
  return 0;
}
