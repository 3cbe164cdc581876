/*
 * Runs one file through a fresh mpg123 handle held to 16-bit output and gathers its samples in
 * memory, with a flag that tells a decode that reached the end from one that broke off.
 */
#pragma once
// Decoding a file with libmpg123, the reference for our Layer II decoder.
#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

struct ReferencePcm {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  long rate = 0;
  bool ok = false;
};

inline ReferencePcm DecodeWithMpg123(const std::string& path) {
  ReferencePcm out;
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return out;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clears the default output formats so that only the 16-bit ones added below remain; the read
  // loop's cast to int16_t relies on this.
  mpg123_format_none(handle);
  for (long rate : {32000L, 44100L, 48000L})
    mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
    int encoding = 0;
    mpg123_getformat(handle, &out.rate, &out.channels, &encoding);
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
      size_t done = 0;
      const int result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
      const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
      // done counts bytes, so half of it is the number of samples.
      out.samples.insert(out.samples.end(), samples, samples + done / 2);
      if (result == MPG123_NEW_FORMAT) continue;
      if (result != MPG123_OK) {
        out.ok = result == MPG123_DONE;
        break;
      }
    }
    mpg123_close(handle);
  }
  mpg123_delete(handle);
  return out;
}
