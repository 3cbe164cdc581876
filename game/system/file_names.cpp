/*
 * Builds completed file names in fixed 64-byte buffers, with CopyBounded as the single place where
 * the length is checked. The public functions empty the output before anything can fail, so a
 * refused name leaves an empty string. For that reason the input name must not lie in the output
 * buffer.
 */
#include "game/system/file_names.h"

#include <cstring>

namespace {

bool CopyBounded(const char* first, size_t length, const char* suffix, FrameworkName& out) {
  const size_t suffixLength = std::strlen(suffix);
  // The comparison includes equality to leave a byte for the terminator: 63 characters fit, 64 do
  // not.
  if (length + suffixLength >= kFrameworkNameSize) return false;
  std::memcpy(out, first, length);
  std::memcpy(out + length, suffix, suffixLength);
  out[length + suffixLength] = '\0';
  return true;
}

}  // namespace

bool CompleteFileName(const char* name, const char* const* extensions, size_t count,
                      const char* fallback, FrameworkName& out) {
  out[0] = '\0';
  if (!name) return false;
  for (size_t i = 0; i < count; ++i) {
    if (const char* found = std::strstr(name, extensions[i])) {
      // Whatever follows the extension is cut off: "bg01.mcg?x" becomes "bg01.mcg". The order of
      // the list decides, not the position in the name, so "a.MCG.bmp" matches ".bmp" first and is
      // kept whole.
      return CopyBounded(name, size_t(found - name) + std::strlen(extensions[i]), "", out);
    }
  }
  return CopyBounded(name, std::strlen(name), fallback, out);
}

bool CompletePictureName(const char* name, FrameworkName& out) {
  static const char* const kPictureExtensions[] = {".bmp", ".BMP", "_a.bmp", "_a.BMP",
                                                   ".MCG", ".mcg", ".mca",   ".MCA"};
  // The count must follow the array when an extension is added or removed.
  return CompleteFileName(name, kPictureExtensions, 8, ".MCG", out);
}

bool AppendUnlessPresent(const char* name, const char* extension, FrameworkName& out) {
  out[0] = '\0';
  if (!name) return false;
  // Unlike CompleteFileName, this keeps characters behind the extension.
  return CopyBounded(name, std::strlen(name), std::strstr(name, extension) ? "" : extension, out);
}

bool IsBitmapName(const char* name) {
  // The name must not be null, as strstr reads it at once; a mixed-case ".Bmp" does not count as a
  // bitmap.
  return std::strstr(name, ".bmp") || std::strstr(name, ".BMP");
}
