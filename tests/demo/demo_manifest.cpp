/*
 * Splits each manifest line at blanks into five fields and takes what remains as the label, spaces
 * included.
 */
#include "tests/demo/demo_manifest.h"

#include <fstream>
#include <sstream>

namespace demodata {

std::vector<ManifestEntry> ReadManifest(const std::filesystem::path& path) {
  std::vector<ManifestEntry> entries;
  std::ifstream in(path);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream fields(text);
    ManifestEntry entry;
    entry.line = line;
    // A blank line has no first field, so both it and a comment are passed over, though still
    // counted.
    if (!(fields >> entry.name) || entry.name[0] == '#') continue;
    fields >> entry.kind >> entry.size >> entry.layout >> entry.archive;
    std::getline(fields >> std::ws, entry.label);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace demodata
