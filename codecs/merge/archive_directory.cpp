/*
 * Loads an archive's directory in two reads, the fixed header first because it gives the length of
 * the second, then unscrambles the bytes in place with a key made from the file name.
 */
#include "codecs/merge/archive_directory.h"

#include "codecs/merge/archive_format.h"
#include "codecs/merge/member_key.h"

bool LoadArchiveDirectory(const ArchiveRead& read, uint64_t archiveSize, const char* fileName,
                          ArchiveDirectory* out) {
  uint8_t header[kArchiveHeaderSize];
  ArchiveHeader parsed;
  if (archiveSize < kArchiveHeaderSize || !read(0, kArchiveHeaderSize, header) ||
      !ParseArchiveHeader(header, &parsed) || parsed.directoryEnd > archiveSize)
    return false;
  out->fileName = fileName;
  out->archiveSize = archiveSize;
  out->count = parsed.count;
  // Cannot wrap: ParseArchiveHeader has refused a directoryEnd below 16.
  out->bytes.resize(parsed.directoryEnd - kArchiveHeaderSize);
  if (!read(kArchiveHeaderSize, uint32_t(out->bytes.size()), out->bytes.data())) return false;
  XorKey(out->bytes.data(), DirectoryKey(fileName), 0, out->bytes.size());
  return true;
}
