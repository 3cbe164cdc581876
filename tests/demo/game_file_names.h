#pragma once
// The file names the game module's code names, by one rule: a string
// literal (outside comments) counts when
// - it ends in a data file's extension (.MES .MCG .MCA .ACD .cur .wav .mp2
//   .mpg .avi, in any letter case): that name; or
// - it is a bare picture name (lower-case letters, digits and '_', with one
//   '_' at least, as "fr_ad017"): the name with ".MCG", as the game's
//   picture-name rule completes it.
// Literals holding '%' are patterns, not names; names the code builds at run
// time are listed in the manifest by hand.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace demodata {

// The names one source text gives, in order.
std::vector<std::string> FileNamesInSource(const std::string& text);

// The names of every .cpp and .h file under folder.
std::set<std::string> FileNamesUnder(const std::filesystem::path& folder);

}  // namespace demodata
