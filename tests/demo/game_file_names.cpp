/*
 * Finds the data files that C++ sources mention by walking through the text, skipping comments and
 * passing each string literal through one filter. FileNamesUnder does this for a folder tree and
 * merges the results. Comments and character literals have to be recognised too, because a quote
 * inside one would otherwise be taken for the start of a string.
 */
#include "tests/demo/game_file_names.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace demodata {
namespace {

// ".bmp" names are left out: no codec reads them, so the game treats them as
// missing files.
constexpr const char* kExtensions[] = {".mes", ".mcg", ".mca", ".acd", ".cur", ".wav", ".mp2", ".mpg", ".avi"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool HasDataExtension(const std::string& literal) {
  const std::string lower = Lower(literal);
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&lower](const char* extension) {
    const std::string e = extension;
    // The name must be longer than the extension, so ".wav" alone does not count.
    return lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
  });
}

// Capitals rule a literal out and an underscore is required: "fr_ad017" passes, "MM_SYSTEMSE" and
// "screen" do not.
bool IsBarePictureName(const std::string& literal) {
  if (literal.empty() || literal.find('_') == std::string::npos) return false;
  return std::all_of(literal.begin(), literal.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

void AddIfName(const std::string& literal, std::vector<std::string>* names) {
  // A '%' marks a format pattern such as "SY%05d.wav", which is no file's name as it stands.
  if (literal.find('%') != std::string::npos) return;
  if (HasDataExtension(literal)) names->push_back(literal);
  else if (IsBarePictureName(literal)) names->push_back(literal + ".MCG");
}

}  // namespace

std::vector<std::string> FileNamesInSource(const std::string& text) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "//") == 0) {
      // A comment on the last line has no newline after it; find then gives npos, which the check
      // at the end of the loop catches.
      i = text.find('\n', i);
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i != std::string::npos) i += 2;
    } else if (text.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
      // Raw literal R"delim( ... )delim".
      const size_t open = text.find('(', i + 2);
      if (open == std::string::npos) break;
      // The delimiter is part of the closing mark: R"x(fr_raw01)x" ends only at )x", so a plain
      // quote inside does not end it.
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      const size_t end = text.find(close, open + 1);
      if (end == std::string::npos) break;
      AddIfName(text.substr(open + 1, end - open - 1), &names);
      i = end + close.size();
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      std::string literal;
      for (++i; i < text.size() && text[i] != quote; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;  // the escaped character stands for itself here
        literal += text[i];
      }
      if (i < text.size()) ++i;
      // A character literal is read to its end like a string but never taken as a name.
      if (quote == '"') AddIfName(literal, &names);
    } else {
      ++i;
    }
    if (i == std::string::npos) break;
  }
  return names;
}

std::set<std::string> FileNamesUnder(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    // Only .cpp and .h files are read, with the extension in lower case.
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (std::string& name : FileNamesInSource(text.str())) names.insert(std::move(name));
  }
  return names;
}

}  // namespace demodata
