/*
 * Decides which path a name denotes and refuses names that leave the program folder. A name is
 * split into components, "." and ".." are resolved, and the path is joined again from the
 * components that passed. This works on the text alone, without asking the disk. Separators and
 * colons are looked for through ForEachCharacter, because the second byte of a double-byte
 * character can have the value of a backslash.
 */
#include "devices/file/file_path.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Calls visit(position, length) for each character: 2 for a whole
// double-byte character, else 1.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  for (size_t i = 0; i < text.size();) {
    // The bytes 0x83 0x5C form one character, so their 0x5C is not taken for a backslash. A lead
    // byte that ends the text counts as a single byte.
    const size_t length = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    visit(i, length);
    i += length;
  }
}

bool HasSingleByte(std::string_view text, char wanted) {
  bool found = false;
  ForEachCharacter(text, [&](size_t at, size_t length) { found |= length == 1 && text[at] == wanted; });
  return found;
}

// Windows drops trailing dots and spaces, so such a component could name
// "..": refuse all of them but "." and "..".
bool IsDotsAndSpacesOnly(const std::string& part) {
  // "..." and ". ." match, "a.." does not. Normalise handles "." and ".." before it asks.
  return part.find_first_not_of(". ") == std::string::npos;
}

// Windows opens a device for these names, with any extension, in any folder.
bool IsDeviceName(const std::string& part) {
  // The stem ends at the first dot: "Nul .tar.gz" gives "Nul ", which becomes "nul" once trimmed
  // and folded.
  std::string stem = part.substr(0, part.find('.'));
  // For a stem of spaces alone the search gives npos, and npos + 1 is 0, so the whole stem is
  // erased.
  stem.erase(stem.find_last_not_of(' ') + 1);
  for (char& c : stem) c = FoldAscii(c);
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
  // The size test comes first because stem[3] needs four characters; it also lets "com10" through
  // as an ordinary name.
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' &&
         stem[3] <= '9';
}

// Resolves "." and ".." in place; false when ".." would leave the start or
// a component cannot be judged.
bool Normalise(std::vector<std::string>& parts) {
  std::vector<std::string> kept;
  for (std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      // In "a\..\..\b" the first ".." removes "a" and the second finds nothing left, so the name
      // is refused even though it goes down again.
      if (kept.empty()) return false;
      kept.pop_back();
      continue;
    }
    if (IsDotsAndSpacesOnly(part) || IsDeviceName(part)) return false;
    // Moves the strings out of the caller's vector, so after a false return its contents must not
    // be used.
    kept.push_back(std::move(part));
  }
  parts = std::move(kept);
  return true;
}

std::string Joined(std::string prefix, const std::vector<std::string>& parts) {
  for (size_t i = 0; i < parts.size(); ++i) {
    // The prefix "X:\" already ends in a separator and takes the first part directly, while
    // "X:\app" gets a backslash first.
    if (i > 0 || prefix.empty() || !IsSeparator(prefix.back())) prefix += '\\';
    prefix += parts[i];
  }
  return prefix;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "X:" followed by a separator or the end (only for the folder).
bool HasDrive(std::string_view path, bool needSeparator) {
  if (path.size() < 2 || !IsAsciiLetter(path[0]) || path[1] != ':') return false;
  // "X:" alone passes only when no separator is needed. "X:name" fails either way, since it
  // depends on the drive's current folder.
  return path.size() == 2 ? !needSeparator : IsSeparator(path[2]);
}

}  // namespace

bool IsBareName(std::string_view name) { return !HasSingleByte(name, '\\') && !HasColon(name); }

bool HasColon(std::string_view name) { return HasSingleByte(name, ':'); }

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  ForEachCharacter(path, [&](size_t at, size_t length) {
    if (length == 1 && IsSeparator(path[at])) {
      // A leading separator leaves no trace, so "\a.txt" is taken below the folder and not at the
      // root of the drive.
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is emptied before the next component.
      current.clear();
    } else {
      current.append(path.substr(at, length));
    }
  });
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool SameComponent(std::string_view a, std::string_view b) {
  // Equal sizes make every position in a valid in b. As long as the earlier bytes matched, both
  // also have the same character boundaries.
  if (a.size() != b.size()) return false;
  bool same = true;
  ForEachCharacter(a, [&](size_t at, size_t length) {
    if (length == 2) same = same && a[at] == b[at] && a[at + 1] == b[at + 1];
    else same = same && FoldAscii(a[at]) == FoldAscii(b[at]);
  });
  return same;
}

std::optional<std::string> RelativePathInsideFolder(std::string_view folder, std::string_view name) {
  if (HasColon(name)) return std::nullopt;
  std::vector<std::string> parts = SplitPath(name);
  // An empty result, as from "a\..", denotes the folder itself and not a file in it.
  if (!Normalise(parts) || parts.empty()) return std::nullopt;
  return Joined(std::string(folder), parts);
}

std::optional<std::string> PathInsideFolder(std::string_view folder, std::string_view name) {
  if (!HasColon(name)) return RelativePathInsideFolder(folder, name);
  // Both texts must start with a drive, because the comparison and the splits below rely on the
  // letter at 0 and the rest from 2.
  if (!HasDrive(name, true) || HasColon(name.substr(2)) || !HasDrive(folder, false) || HasColon(folder.substr(2)))
    return std::nullopt;
  if (FoldAscii(name[0]) != FoldAscii(folder[0])) return std::nullopt;
  std::vector<std::string> parts = SplitPath(name.substr(2));
  std::vector<std::string> base = SplitPath(folder.substr(2));
  // Resolving comes before comparing, so "X:\app\..\b\c" is judged as "b\c" and fails against
  // "app". With that folder, "X:\app" has one component and is refused, while "X:\app\a.txt" has
  // two and goes on.
  if (!Normalise(parts) || !Normalise(base) || parts.size() <= base.size()) return std::nullopt;
  for (size_t i = 0; i < base.size(); ++i)
    if (!SameComponent(parts[i], base[i])) return std::nullopt;
  return Joined(std::string(name.substr(0, 2)) + '\\', parts);
}
