// Writes the first corpus of a fuzz target with the project's own writers:
// fuzz_seeds TARGET FOLDER. Each seed is a small, valid input of the target.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "codecs/merge/writer/archive_writer.h"
#include "codecs/merge/writer/lzss_encoder.h"
#include "codecs/merge/writer/range_encoder.h"
#include "codecs/image/writer/picture_writer.h"
#include "script/assembler/source_assembler.h"
#include "script/core/shell.h"
#include "script/state/save_chunks.h"
#include "script/state/save_file.h"
#include "tests/fuzz/script_scenario.h"
#include "tests/host/icon_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Emit = std::function<void(const Bytes&)>;

// Bytes that pack well and bytes that do not.
Bytes Sample(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i % 97 < 40 ? i % 7 : i * 131 >> 3);
  return bytes;
}

Bytes Prefixed(uint8_t first, const Bytes& rest) {
  Bytes bytes{first};
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

picturewriter::RgbaImage Image(int32_t width, int32_t height) {
  picturewriter::RgbaImage image{width, height, Bytes(size_t(width) * height * 4)};
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i % 4 == 3 ? i * 5 : (i / 4) % 16 * 16);
  return image;
}

void Pictures(const Emit& emit) {
  const picturewriter::RgbaImage image = Image(13, 7);
  for (uint8_t type = '.'; type <= '8'; ++type) {
    picturewriter::McgOptions options;
    options.type = type;
    options.indexed = type == '.' || type == '/' || type == '1';
    const bool scrambles = type == '/' || type == '1' || type == '0' || type == '2';
    options.key = scrambles ? 0x2B : 0;
    emit(Prefixed(uint8_t(options.key << 2), picturewriter::WriteMcg(image, options)));
  }
  emit(Prefixed(1, picturewriter::WriteAcd(image)));
  const std::vector<picturewriter::McaFrameInput> frames{{Image(5, 3), 0, 0, {}}, {Image(4, 6), 2, 1, 0x101010}};
  for (uint8_t type : {'.', '5', '0'}) {
    picturewriter::McaOptions options;
    options.type = type;
    options.indexed = type == '.';
    emit(Prefixed(2, picturewriter::WriteMca(frames, options)));
    options.bias = 1;
    options.key = 0x11;
    emit(Prefixed(uint8_t(2 | options.key << 2), picturewriter::WriteMca(frames, options)));
  }
}

void Archives(const Emit& emit) {
  std::vector<ArchiveMember> members;
  for (int method = 0; method <= 3; ++method)
    members.push_back({"member" + std::to_string(method) + ".bin", Sample(300 + 200 * method), method, 1});
  members.push_back({"EMPTY.TXT", {}, 0, 2});
  std::string error;
  emit(WriteArchive("fuzz.mrg", members, &error));
}

void Packed(const Emit& emit) {
  const Bytes data = Sample(700);
  const auto withHeader = [&](uint8_t choice, const Bytes& stream) {
    Bytes bytes{choice, uint8_t(data.size()), uint8_t(data.size() >> 8), 0};
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    emit(bytes);
  };
  withHeader(0, LzssEncode(data.data(), data.size()));
  withHeader(1, RangeEncodePlane(data.data(), data.size()));
  withHeader(2, RangeEncodeMember(data.data(), data.size()));
  for (int method = 1; method <= 3; ++method) withHeader(uint8_t(method + 2), PackMember(method, "a", "fuzz.mrg", data));
}

// The seed sources and the demo's own scripts, compiled by the assembler
// behind mes_assemble.
void Scripts(const Emit& emit) {
  std::vector<std::string> sources = fuzzscript::SeedSources();
  for (const auto& file : std::filesystem::directory_iterator(DEMO_SCRIPTS_DIR)) {
    std::ifstream in(file.path(), std::ios::binary);
    sources.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const std::string& source : sources) {
    const SourceResult result = AssembleSource(source);
    if (!result.error.empty()) std::fprintf(stderr, "seed script: %s\n", result.error.c_str());
    emit(result.image);
  }
}

constexpr uint32_t kAllChunks = (1u << kChunkCount) - 1;

// The scenario's context, with a backlog and extended memory, stopped at each
// of its first steps.
void ScenarioStates(const std::function<void(const SHELL&)>& visit) {
  fuzzscript::BudgetHost host(100000);
  host.files = fuzzscript::ScenarioFiles();
  SHELL* shell = new SHELL(host);
  shell->Load("main.mes", 0);
  shell->SetString(2, "two", 0);
  shell->log.SetCapacity(4);
  shell->log.AddEntry("entry", "xy", 2);
  shell->AllocateExtMemory(24);
  shell->WriteExtMemory("memory", 3, 6);
  for (int step = 0; step < 4; ++step) {
    fuzzscript::RunBounded(*shell, 1);
    visit(*shell);
  }
  shell->Release();
}

// Each chunk alone (the execution state at every step, the others once) and
// all of them.
void StateChunks(const Emit& emit) {
  bool first = true;
  ScenarioStates([&](const SHELL& shell) {
    for (uint32_t chunk = 0; chunk < kChunkCount; ++chunk) {
      if (first || chunk == kChunkExecution) emit(Prefixed(uint8_t(1u << chunk), WriteChunks(shell, 1u << chunk)));
    }
    emit(Prefixed(uint8_t(kAllChunks), WriteChunks(shell, kAllChunks)));
    first = false;
  });
}

void Saves(const Emit& emit) {
  emit(EncodeSaveFile(Sample(40)));     // stored raw
  emit(EncodeSaveFile(Bytes(900, 7)));  // range-coded
  // The game's system data (7) and slot (15) masks, and every chunk.
  ScenarioStates([&](const SHELL& shell) {
    for (uint32_t mask : {7u, 15u, kAllChunks}) emit(EncodeSaveFile(WriteChunks(shell, mask)));
  });
}

void Put16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { Put16(b, uint16_t(v)); Put16(b, uint16_t(v >> 16)); }
void Tag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// RIFF wave: PCM 16-bit stereo, with and without a "fact" chunk.
void Waves(const Emit& emit) {
  for (bool fact : {false, true}) {
    const Bytes samples = Sample(64);
    Bytes b;
    Tag(b, "RIFF");
    Put32(b, 0);
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 2);
    Put32(b, 22050);
    Put32(b, 22050 * 4);
    Put16(b, 4);
    Put16(b, 16);
    if (fact) {
      Tag(b, "fact");
      Put32(b, 4);
      Put32(b, 16);
    }
    Tag(b, "data");
    Put32(b, uint32_t(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    b[4] = uint8_t(b.size() - 8);
    emit(b);
  }
}

// Layer II frames of silence (every allocation zero): 128 kbit/s stereo at
// 44.1 kHz, 417 bytes each, and 64 kbit/s mono at 48 kHz, 192 bytes each.
void Mp2(const Emit& emit) {
  const struct { uint8_t rate, mode; uint32_t length; } kinds[] = {{0x80, 0x00, 417}, {0x54, 0xC0, 192}};
  for (const auto& kind : kinds) {
    Bytes stream;
    for (int frame = 0; frame < 4; ++frame) {
      Bytes bytes(kind.length, 0);
      bytes[0] = 0xFF;
      bytes[1] = 0xFD;
      bytes[2] = kind.rate;
      bytes[3] = kind.mode;
      stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    emit(stream);
  }
}

// The "screen" value as the window writes it, and values of other sizes,
// for an 800x600 client area on a few screens (byte 0 even); DirectX version
// texts (byte 0 odd).
void RegistryValues(const Emit& emit) {
  for (uint16_t width : {1024, 800, 640}) {
    Bytes sizes;
    for (uint16_t v : {width, uint16_t(width * 3 / 4), uint16_t(800), uint16_t(600), uint16_t(6), uint16_t(25)})
      Put16(sizes, v);
    for (const Bytes& value : {Bytes{0x32, 0, 0x64, 0}, Bytes{0xFF, 0xFF, 0, 0x80}, Bytes{0x10, 0}, Bytes(8, 1)}) {
      Bytes input = Prefixed(0, sizes);
      input.insert(input.end(), value.begin(), value.end());
      emit(input);
    }
  }
  const std::string versions[] = {"4.09.00.0904", std::string("4.08.01.0881\0.7", 15), "5..1", "."};
  for (const std::string& text : versions) emit(Prefixed(1, Bytes(text.begin(), text.end())));
}

// MPEG-1 system streams: a pack, a video packet with a 16x16 sequence of
// one intra picture (one macroblock, every block DC only), an audio packet of
// two silent Layer II frames, and the end code; then the same without the
// audio.
void Movies(const Emit& emit) {
  const Bytes pack = {0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x03};
  const Bytes video = {
      0x00, 0x00, 0x01, 0xB3, 0x01, 0x00, 0x10, 0x13, 0xFF, 0xFF, 0xE0, 0xA0,  // sequence
      0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, 0x08,                          // group
      0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0xFF, 0xF8,                          // picture
      0x00, 0x00, 0x01, 0x01, 0x43, 0x94, 0xA5, 0x22, 0x20,                    // slice
      0x00, 0x00, 0x01, 0xB7};                                                 // sequence end
  Bytes audio;
  for (int frame = 0; frame < 2; ++frame) {
    Bytes bytes(417, 0);
    bytes[0] = 0xFF;
    bytes[1] = 0xFD;
    bytes[2] = 0x80;
    audio.insert(audio.end(), bytes.begin(), bytes.end());
  }
  const auto packet = [](uint8_t id, const Bytes& payload) {
    const size_t length = payload.size() + 1;  // the 0x0F of no timestamps
    Bytes bytes{0x00, 0x00, 0x01, id, uint8_t(length >> 8), uint8_t(length), 0x0F};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
  };
  const Bytes end = {0x00, 0x00, 0x01, 0xB9};
  for (const bool withAudio : {true, false}) {
    Bytes stream = pack;
    const Bytes v = packet(0xE0, video);
    stream.insert(stream.end(), v.begin(), v.end());
    if (withAudio) {
      const Bytes a = packet(0xC0, audio);
      stream.insert(stream.end(), a.begin(), a.end());
    }
    stream.insert(stream.end(), end.begin(), end.end());
    emit(stream);
  }
}

void Icons(const Emit& emit) {
  for (uint16_t bits : {1, 4, 8, 24, 32}) emit(hosttest::IconFile(1, 16, bits));
  emit(hosttest::IconFile(2, 32, 4, 3, 5));
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, void (*)(const Emit&)> writers{
      {"picture_fuzz", Pictures}, {"archive_fuzz", Archives}, {"packed_fuzz", Packed},
      {"save_file_fuzz", Saves},  {"wave_fuzz", Waves},       {"mp2_fuzz", Mp2},
      {"movie_fuzz", Movies},     {"icon_fuzz", Icons},       {"script_fuzz", Scripts},
      {"state_chunks_fuzz", StateChunks}, {"registry_value_fuzz", RegistryValues}};
  const auto writer = argc == 3 ? writers.find(argv[1]) : writers.end();
  if (writer == writers.end()) {
    std::fprintf(stderr, "usage: %s TARGET FOLDER\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  int count = 0;
  bool ok = true;
  writer->second([&](const Bytes& bytes) {
    std::ofstream out(std::string(argv[2]) + "/seed" + std::to_string(count++), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ok = ok && !bytes.empty() && out.good();
  });
  return ok ? 0 : 1;
}
