/*
 * Builds a file name in a fixed buffer, adding a default extension where the name has none.
 */
#include "script/core/path_names.h"

#include <cstring>

int AppendDefaultExtension(char* out, const char* extension, const char* name) {
  if (name == nullptr || extension == nullptr || name[0] == 0 || extension[0] == 0) return -1;
  const size_t nameLength = std::strlen(name);
  const size_t extensionLength = std::strlen(extension);
  // The extension counts towards the limit even when it is not appended.
  if (nameLength + extensionLength > kPathBytes - 1) return -1;
  std::memcpy(out, name, nameLength + 1);
  // A dot in a folder name also counts as an extension.
  if (std::strchr(name + 1, '.') == nullptr) std::memcpy(out + nameLength, extension, extensionLength + 1);
  return 0;
}
