#pragma once
// Writes .mrg archives that the archive codec reads: the header, the
// directory scrambled with the key of the archive's file name, then every
// member's data without padding, in the order given.
#include <cstdint>
#include <string>
#include <vector>

// Chooses, per member, the smallest of the four methods (the lower method on
// a tie, as it unpacks faster).
inline constexpr int kMethodSmallest = -1;

struct ArchiveMember {
  std::string name;  // Shift-JIS bytes, 1 to 64 of them
  std::vector<uint8_t> data;
  int method = kMethodSmallest;  // 0 to 3, or kMethodSmallest
  uint64_t fileTime = 0;         // FILETIME: 100 ns units since 1601
};

// What became of one member.
struct PackedMember {
  int method;
  uint32_t storedSize;
};

// The packed form of data by method 0 to 3 (0: scrambled with the member key).
std::vector<uint8_t> PackMember(int method, const std::string& memberName, const std::string& archiveFileName,
                                const std::vector<uint8_t>& data);

// The archive's bytes; archiveFileName is the name it will have on disk (no
// folder), which keys the directory and the stored members. Empty with
// *error set for a bad name or method, or an archive past 4 GB. report, when
// given, gets one record per member.
std::vector<uint8_t> WriteArchive(const std::string& archiveFileName, const std::vector<ArchiveMember>& members,
                                  std::string* error, std::vector<PackedMember>* report = nullptr);
