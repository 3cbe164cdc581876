// mrg_pack: packs files into a .mrg archive.
//
//   mrg_pack [-m METHOD] [-t SECONDS] [-u] ARCHIVE.mrg FILE[=NAME]...
//
// METHOD 0 stored, 1 LZSS, 2 range-coded, 3 range-coded LZSS, or "auto" (the
// default: the smallest); -t gives every member the write time SECONDS since
// 1970 (UTC) instead of its file's; -u takes member names as UTF-8 and
// stores them as Shift-JIS. A member is named NAME, or the file's name
// without folders. Options apply to the files after them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if __has_include(<iconv.h>)
#include <iconv.h>
// Without iconv, ToShiftJis fails on every call, so a file given after -u ends the run with an
// error.
#define MRG_PACK_ICONV 1
#endif

#include "codecs/merge/writer/archive_writer.h"

namespace {

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;  // 1970-01-01 in 100 ns since 1601

int Usage() {
  std::fprintf(stderr, "usage: mrg_pack [-m 0|1|2|3|auto] [-t SECONDS] [-u] ARCHIVE.mrg FILE[=NAME]...\n");
  return 2;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A time that cannot be read gives 0 and does not stop the packing. Times before 1970 give
// negative ticks, hence the signed addition; one second after 1970 gives 10000000 ticks.
uint64_t FileTimeOf(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return 0;
  const auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return uint64_t(int64_t(kUnixEpochAsFileTime) + ticks);
}

// out may be the same string as utf8, as in main: the input is copied first and out is assigned
// only on success. After a failure the caller can therefore still print the original name.
bool ToShiftJis(const std::string& utf8, std::string* out) {
#ifdef MRG_PACK_ICONV
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == iconv_t(-1)) return false;
  std::string in = utf8;
  // A CP932 character takes at most two bytes and comes from at least one UTF-8 byte, so twice the
  // input length is enough.
  std::vector<char> buffer(in.size() * 2 + 4);
  char* from = in.data();
  size_t left = in.size();
  char* to = buffer.data();
  size_t room = buffer.size();
  const bool ok = iconv(cd, &from, &left, &to, &room) != size_t(-1);
  iconv_close(cd);
  // iconv has moved to past the last byte it wrote, so it marks the end of the result.
  if (ok) out->assign(buffer.data(), to);
  return ok;
#else
  return false;
#endif
}

}  // namespace

// Arguments are handled from left to right, and method, fixedTime, fileTime and utf8Names hold the
// options in force for the next file. Files are read during this loop, and the output is opened
// only after WriteArchive succeeds, so a bad argument or unreadable input leaves an existing
// archive untouched. The exit code is 2 for wrong usage and 1 for other failures.
int main(int argc, char** argv) {
  int method = kMethodSmallest;
  bool fixedTime = false, utf8Names = false;
  uint64_t fileTime = 0;
  std::string archivePath;
  std::vector<ArchiveMember> members;
  std::vector<std::string> sources;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An -m or -t without a value after it falls through to the check for a leading dash and
    // prints the usage.
    if (arg == "-m" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value == "auto") method = kMethodSmallest;
      else if (value.size() == 1 && value[0] >= '0' && value[0] <= '3') method = value[0] - '0';
      else return Usage();
    } else if (arg == "-t" && i + 1 < argc) {
      char* end = nullptr;
      const long long seconds = std::strtoll(argv[++i], &end, 10);
      if (*end != 0 || seconds < 0) return Usage();
      fixedTime = true;
      // FILETIME has 10000000 units per second, so -t 1 gives 116444736010000000.
      fileTime = kUnixEpochAsFileTime + uint64_t(seconds) * 10000000ull;
    } else if (arg == "-u") {
      // There is no switch back: all later names are converted.
      utf8Names = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (archivePath.empty()) {
      archivePath = arg;
    } else {
      // The first equals sign splits the argument: a=b=c reads file a and names it b=c. A path
      // that itself contains one cannot be given whole.
      const size_t equals = arg.find('=');
      const std::string path = arg.substr(0, equals);
      std::string name = equals == std::string::npos ? std::filesystem::path(path).filename().string()
                                                     : arg.substr(equals + 1);
      if (utf8Names && !ToShiftJis(name, &name)) {
        std::fprintf(stderr, "mrg_pack: cannot store \"%s\" as Shift-JIS\n", name.c_str());
        return 1;
      }
      ArchiveMember member;
      member.name = name;
      member.method = method;
      if (!ReadWhole(path, &member.data)) {
        std::fprintf(stderr, "mrg_pack: cannot read %s\n", path.c_str());
        return 1;
      }
      member.fileTime = fixedTime ? fileTime : FileTimeOf(path);
      members.push_back(std::move(member));
      // Kept in step with members, so that one index serves sources, members and report in the
      // final listing.
      sources.push_back(path);
    }
  }
  // Only the archive name is required; without files an archive with no members is written.
  if (archivePath.empty()) return Usage();

  std::string error;
  std::vector<PackedMember> report;
  // This name goes into the keys, so an archive renamed later no longer matches the keys it was
  // written with.
  const std::string archiveName = std::filesystem::path(archivePath).filename().string();
  const std::vector<uint8_t> archive = WriteArchive(archiveName, members, &error, &report);
  if (archive.empty()) {
    std::fprintf(stderr, "mrg_pack: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
  // A failed open also ends up here, since writing to a failed stream does nothing and leaves it
  // failed.
  if (!out.good()) {
    std::fprintf(stderr, "mrg_pack: cannot write %s\n", archivePath.c_str());
    return 1;
  }
  for (size_t i = 0; i < members.size(); ++i)
    std::printf("%s as %s: method %d, %zu -> %u bytes\n", sources[i].c_str(), members[i].name.c_str(),
                report[i].method, members[i].data.size(), report[i].storedSize);
  return 0;
}
