// Unpacks the same content with the archive's LZSS and range decoders and
// with zlib's inflate of a deflate of it, and prints output MB/s and the
// ratios. Run through tools/bench (optimised, no sanitizers); files or
// folders given as arguments (the demo data) are timed beside a few
// megabytes of mixed bytes.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/merge/lzss_decoder.h"
#include "codecs/merge/range_decoder.h"
#include "codecs/merge/writer/lzss_encoder.h"
#include "codecs/merge/writer/range_encoder.h"
#include "tests/codecs/merge/merge_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Times three decoders on the same content and checks what two of them produce. Samples are
// generated in memory or read from the paths on the command line. For each one, main encodes the
// bytes three ways outside the timed part, lets Rate repeat each decoder into one shared output
// buffer, and prints a row. The exit code is 1 if the LZSS or range output differs from the input.
struct Sample {
  std::string name;
  Bytes bytes;
};

std::vector<Sample> MixedSamples() {
  Bytes picture;  // smooth 24-bit gradients with a little noise
  const Bytes noise = coder_vectors::LcgBytes(800 * 600, 17);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // The noise adds 0 to 3. The largest channel values are 199 + 3 = 202 and 1398 / 6 = 233, so
      // no channel wraps within its byte.
      const uint8_t n = noise[size_t(y) * 800 + x] & 3;
      picture.push_back(uint8_t(x / 4 + n));
      picture.push_back(uint8_t(y / 3 + n));
      picture.push_back(uint8_t((x + y) / 6));
    }
  return {
      {"mixed bytes (4 MB)", merge_fixture::Mixed(4 << 20, 5)},
      {"text (2 MB)", coder_vectors::Sentence(2 << 20)},
      {"picture 800x600x24", picture},
  };
}

void AddFiles(const std::filesystem::path& path, std::vector<Sample>* samples) {
  if (std::filesystem::is_directory(path)) {
    // The iterator already descends into subfolders, so the nested call gets regular files only.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
      if (entry.is_regular_file()) AddFiles(entry.path(), samples);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty and is dropped too. Empty samples must stay out,
  // since the percentages divide by the input size.
  if (!bytes.empty()) samples->push_back({path.string(), std::move(bytes)});
}

// Output MB/s of work, which produces outputBytes; repeated for about 0.3 s
// after a warm-up run.
double Rate(size_t outputBytes, const std::function<bool()>& work) {
  // The warm-up run also tests the decoder: a failure gives rate 0, and the results of later runs
  // are not looked at.
  if (!work()) return 0;
  using Clock = std::chrono::steady_clock;
  int rounds = 0;
  const auto start = Clock::now();
  std::chrono::duration<double> elapsed{};
  // Runs at least once, so a decode slower than 0.3 s is still measured and the elapsed time is
  // that of whole rounds.
  do {
    work();
    ++rounds;
    elapsed = Clock::now() - start;
  } while (elapsed.count() < 0.3);
  // A megabyte is 10^6 bytes here: 30 rounds of 4194304 bytes in 0.3 s give about 419.4.
  return double(outputBytes) * rounds / elapsed.count() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Sample> samples = MixedSamples();
  for (int i = 1; i < argc; ++i) AddFiles(argv[i], &samples);

  std::printf("%-28s %9s %7s %7s %7s | %9s %9s %9s | %6s %6s\n", "content", "bytes", "lzss%", "range%",
              "zlib%", "lzss MB/s", "rng MB/s", "zlib MB/s", "lz/zl", "rg/zl");
  auto run = [](const Sample& s) {
    const Bytes& in = s.bytes;
    const Bytes lzss = LzssEncode(in.data(), in.size());
    const Bytes range = RangeEncodePlane(in.data(), in.size());
    // Goes in as the buffer's capacity and comes back from compress2 as the real length, to which
    // the buffer is then cut.
    uLongf deflatedSize = compressBound(uLong(in.size()));
    Bytes deflated(deflatedSize);
    compress2(deflated.data(), &deflatedSize, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION);
    deflated.resize(deflatedSize);

    Bytes out(in.size());
    size_t written = 0;
    const double lzssRate = Rate(in.size(), [&] {
      // A stream that decodes to too few bytes counts as a failure.
      return LzssDecode(lzss.data(), lzss.size(), out.data(), out.size(), &written) && written == in.size();
    });
    // Compared at once, because the next decoder writes into the same buffer.
    const bool lzssSame = out == in;
    const double rangeRate =
        Rate(in.size(), [&] { return RangeDecodePlane(range.data(), range.size(), out.data(), out.size()); });
    const bool rangeSame = out == in;
    const double zlibRate = Rate(in.size(), [&] {
      // Set anew in each round, since uncompress reads it as the capacity and overwrites it with
      // the length produced.
      uLongf size = uLongf(out.size());
      return uncompress(out.data(), &size, deflated.data(), uLong(deflated.size())) == Z_OK && size == in.size();
    });
    // Keeps the last 25 characters behind three dots, which fills the 28 columns and preserves the
    // file name at the path's end.
    std::string name = s.name.size() > 28 ? "..." + s.name.substr(s.name.size() - 25) : s.name;
    auto percent = [&](size_t n) { return 100.0 * double(n) / double(in.size()); };
    std::printf("%-28s %9zu %6.1f%% %6.1f%% %6.1f%% | %9.1f %9.1f %9.1f | %6.2f %6.2f%s\n", name.c_str(),
                in.size(), percent(lzss.size()), percent(range.size()), percent(deflated.size()), lzssRate,
                rangeRate, zlibRate, zlibRate > 0 ? lzssRate / zlibRate : 0, zlibRate > 0 ? rangeRate / zlibRate : 0,
                lzssSame && rangeSame ? "" : "  MISMATCH");
    return lzssSame && rangeSame;
  };
  bool ok = true;
  // run stands first, so the remaining samples are still measured after a mismatch.
  for (const Sample& s : samples) ok = run(s) && ok;
  std::printf("sizes are of the input; rates are output MB/s; lz/zl and rg/zl are rates over inflate's\n");
  return ok ? 0 : 1;
}
