#pragma once
// The lines of a demo manifest (demo/demo.manifest describes the format).
#include <filesystem>
#include <string>
#include <vector>

namespace demodata {

struct ManifestEntry {
  int line = 0;
  std::string name, kind, size, layout, archive, label;
};

// Every line but blanks and comments; a line of fewer than six fields comes
// back with an empty label.
std::vector<ManifestEntry> ReadManifest(const std::filesystem::path& path);

}  // namespace demodata
