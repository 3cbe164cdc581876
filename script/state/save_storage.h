#pragma once
// Where save files are read and written: the file device in the engine,
// memory in tests.
#include <cstdint>
#include <vector>

class SaveStorage {
 public:
  // The whole file into out: 0, or ErrOpenFailed.
  virtual int Read(const char* path, std::vector<uint8_t>* out) = 0;
  // Creates or empties the file and writes size bytes: 0, or
  // ErrWriteOpenFailed when it could not be opened or written.
  virtual int Write(const char* path, const uint8_t* data, uint32_t size) = 0;
  // Puts the file from in the place of to in one step, replacing it: 0, or
  // ErrWriteOpenFailed.
  virtual int Replace(const char* from, const char* to) = 0;
  virtual void Remove(const char* path) = 0;

 protected:
  ~SaveStorage() = default;
};
