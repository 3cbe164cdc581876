// The demo data in the program folder: every file the game code names is
// there, and every manifest line's file reads back, through the archive
// codec's and the picture codec's own code, as the kind, size and layout the
// line gives. DEMO_MANIFEST and DEMO_DATA_DIR in the environment point the
// manifest check at another manifest's data.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "codecs/image/acd_decoder.h"
#include "codecs/image/mca_image.h"
#include "codecs/image/picture_requests.h"
#include "codecs/mp2/frame_header.h"
#include "codecs/mp2/layer2_decoder.h"
#include "game/system/click_map_colours.h"
#include "tests/demo/demo_files.h"
#include "tests/demo/demo_manifest.h"
#include "tests/demo/game_file_names.h"

namespace {

using demodata::Bytes;
using demodata::ManifestEntry;

// An unset variable and an empty one both fall back to the built-in value.
std::string Setting(const char* variable, const char* built) {
  const char* value = std::getenv(variable);
  return value && *value ? value : built;
}

// Little-endian read: the bytes 28 00 00 00 give 40. Where fewer than four bytes are left the
// result is 0, so a short file fails a comparison instead of being read past its end.
uint32_t U32(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                  uint32_t(b[at + 3]) << 24
                            : 0;
}
uint16_t U16(const Bytes& b, size_t at) { return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0; }

struct Size {
  int32_t width = 0, height = 0;
};

// The decimal numbers of a field, in order ("544x40": 544 and 40).
std::vector<int> Numbers(const std::string& field) {
  // Anything but a digit separates numbers, a minus sign included, so "-5" gives 5. stoi reads a
  // whole run of digits and reports its length in used, which moves the scan past it.
  std::vector<int> numbers;
  for (size_t i = 0; i < field.size();) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) {
      ++i;
      continue;
    }
    size_t used = 0;
    numbers.push_back(std::stoi(field.substr(i), &used));
    i += used;
  }
  return numbers;
}

// A field without exactly two numbers is recorded as a failure and gives 0x0, so the caller still
// runs on.
Size PictureSize(const ManifestEntry& e) {
  const std::vector<int> n = Numbers(e.size);
  EXPECT_EQ(n.size(), 2u) << e.size;
  return n.size() == 2 ? Size{n[0], n[1]} : Size{};
}

// A decoded 32-bit surface.
struct Surface {
  explicit Surface(Size size) : size(size), pixels(size_t(size.width) * size.height) {}
  picture::SurfaceView View() {
    // The view points into pixels and owns nothing, so the surface must outlive it. A row takes
    // width * 4 bytes, with no padding between rows.
    return {reinterpret_cast<uint8_t*>(pixels.data()), size.width, size.height, size.width * 4, 0x10004};
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size.width + x]; }
  Size size;
  std::vector<uint32_t> pixels;
};

// Compares the file's header with the type and size the manifest line gives, then draws the
// picture into the caller's surface, where CheckClickMap goes on to read pixels. A failed ASSERT
// leaves this function only, not its caller.
void CheckMcg(const ManifestEntry& e, const Bytes& file, char type, Surface* surface) {
  picture::McgSize header{};
  ASSERT_TRUE(picture::ReadMcgSize(file.data(), uint32_t(file.size()), &header));
  EXPECT_EQ(char(header.type), type);
  EXPECT_EQ(header.width, surface->size.width);
  EXPECT_EQ(header.height, surface->size.height);
  const DecodeParams params{};
  EXPECT_EQ(picture::DrawMcg(file.data(), uint32_t(file.size()), nullptr, params, surface->View()), 0);
}

void CheckPicture(const ManifestEntry& e, const Bytes& file) {
  Surface surface(PictureSize(e));
  // The kind's last character is the expected type: "mcg:5" is looked up as "mcg" in the table of
  // checks and must have type '5' in its header.
  CheckMcg(e, file, e.kind.back(), &surface);
}

// Each region's centre names its region through the game's colour table;
// the corner outside every region names none.
void CheckClickMap(const ManifestEntry& e, const Bytes& file) {
  Surface surface(PictureSize(e));
  CheckMcg(e, file, '5', &surface);
  bool cornerFree = true;
  const std::vector<int> n = Numbers(e.layout);  // REGION@X,Y,W,H;...
  // Each region takes five numbers. "3@10,20,40,30" is region 3 with its corner at 10,20 and a
  // size of 40x30, so its centre is probed at 30,35.
  ASSERT_TRUE(!n.empty() && n.size() % 5 == 0) << e.layout;
  for (size_t i = 0; i < n.size(); i += 5) {
    const int number = n[i], x = n[i + 1], y = n[i + 2], w = n[i + 3], h = n[i + 4];
    ASSERT_LE(x + w, surface.size.width);
    ASSERT_LE(y + h, surface.size.height);
    EXPECT_EQ(ClickRegionForColour(surface.At(x + w / 2, y + h / 2)), number) << "region " << number;
    // A region that starts at 0,0 covers the corner pixel, so the last check would be wrong for
    // such a map and is left out.
    if (x == 0 && y == 0) cornerFree = false;
  }
  if (cornerFree) {
    EXPECT_EQ(ClickRegionForColour(surface.At(0, 0)), 0);
  }
}

void CheckAnimation(const ManifestEntry& e, const Bytes& file) {
  const Size size = PictureSize(e);
  const picture::McaImage image(file, 0);
  ASSERT_TRUE(image.Valid());
  // For an animation the layout field is the number of frames.
  ASSERT_EQ(image.FrameCount(), uint32_t(std::stoi(e.layout)));
  // The pixels of each frame are kept so that it can be compared with the one before it.
  std::vector<std::vector<uint32_t>> frames;
  for (uint32_t i = 0; i < image.FrameCount(); ++i) {
    EXPECT_EQ(image.Frame(i).width, size.width);
    EXPECT_EQ(image.Frame(i).height, size.height);
    // A new zeroed surface for each frame keeps pixels of an earlier frame from showing through in
    // the comparison.
    Surface surface(size);
    EXPECT_EQ(image.DrawFrame(i, 0, 0, surface.View()), 0);
    frames.push_back(surface.pixels);
  }
  // The mouth moves: no two frames alike.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i - 1], frames[i]) << "frame " << i;
}

// Shared by the alpha and mask checks. A failed decode or a wrong size is recorded with EXPECT, so
// the caller still gets a picture and makes its own checks on it.
picture::AcdPicture DecodeGrey(const ManifestEntry& e, const Bytes& file) {
  picture::AcdPicture grey;
  EXPECT_TRUE(picture::DecodeAcd(file.data(), uint32_t(file.size()), &grey));
  const Size size = PictureSize(e);
  EXPECT_EQ(grey.width, size.width);
  EXPECT_EQ(grey.height, size.height);
  if (grey.values.size() != size_t(size.width) * size.height) grey.values.assign(size_t(size.width) * size.height, 0);
  return grey;
}

// Edges fade in, or a frame is opaque at its edges and clear inside.
void CheckAlpha(const ManifestEntry& e, const Bytes& file) {
  const picture::AcdPicture grey = DecodeGrey(e, file);
  // With fewer than 3 pixels in a direction every pixel lies on an edge, so there is no inside to
  // compare with.
  if (grey.width < 3 || grey.height < 3) return;
  // Values lie row by row: in a 5x3 picture the centre is row 1, column 2, which is value 1 * 5 +
  // 2 = 7.
  const uint8_t corner = grey.values[0], centre = grey.values[size_t(grey.height / 2) * grey.width + grey.width / 2];
  if (e.layout == "-") {
    EXPECT_LT(corner, centre);
  } else {
    // rfind with start 0 can match only at the beginning, so this tests for a prefix; what follows
    // the "@" is not checked.
    ASSERT_EQ(e.layout.rfind("frame@", 0), 0u) << e.layout;
    EXPECT_EQ(corner, 255);
    EXPECT_EQ(centre, 0);
  }
}

// The pattern's direction: the level rises from where the transition starts.
void CheckMask(const ManifestEntry& e, const Bytes& file) {
  const picture::AcdPicture grey = DecodeGrey(e, file);
  const int w = grey.width, h = grey.height;
  // Below 3 pixels the probes at the middle and at the edges can fall on the same pixel, and a
  // strict comparison would fail.
  if (w < 3 || h < 3) return;
  auto at = [&grey](int x, int y) { return grey.values[size_t(y) * grey.width + x]; };
  if (e.layout == "wipe-right") {
    EXPECT_LT(at(0, h / 2), at(w - 1, h / 2));
  } else if (e.layout == "wipe-down") {
    EXPECT_LT(at(w / 2, 0), at(w / 2, h - 1));
  } else if (e.layout == "circle") {
    EXPECT_LT(at(w / 2, h / 2), at(0, 0));
  } else {
    ASSERT_EQ(e.layout, "noise");
    // Only the number of keys matters: it tells how many different levels the noise has.
    std::map<uint8_t, int> levels;
    for (uint8_t v : grey.values) ++levels[v];
    EXPECT_GT(levels.size(), 50u);
  }
}

void CheckCursor(const ManifestEntry& e, const Bytes& file) {
  const Size size = PictureSize(e);
  // 62 bytes hold the 6-byte file header, one 16-byte directory entry and the 40-byte bitmap
  // header, so the fixed fields read below lie inside the file when the image follows directly.
  ASSERT_GE(file.size(), 62u);
  EXPECT_EQ(U16(file, 2), 2);  // a cursor
  EXPECT_EQ(U16(file, 4), 1);
  // The directory keeps each dimension in one byte, where 256 is written as 0; the remainder gives
  // the same: 256 % 256 = 0.
  EXPECT_EQ(file[6], size.width % 256);
  EXPECT_EQ(file[7], size.height % 256);
  // In a cursor's directory entry these two fields hold the hot spot. The layout must repeat it as
  // "x,y", with ",clear" added for a cursor that shows nothing.
  const std::string hotSpot = std::to_string(U16(file, 10)) + "," + std::to_string(U16(file, 12));
  const bool clear = e.layout == hotSpot + ",clear";
  EXPECT_TRUE(e.layout == hotSpot || clear) << e.layout;
  const uint32_t image = U32(file, 18);
  EXPECT_EQ(U32(file, image), 40u);  // BITMAPINFOHEADER
  // The bitmap header counts the colour rows and the mask rows together, so a cursor 32 pixels
  // high says 64.
  EXPECT_EQ(int32_t(U32(file, image + 8)), size.height * 2);
  // The image must fill the rest of the file, which the mask count below relies on when it runs to
  // the end.
  EXPECT_EQ(U32(file, 14), file.size() - image);
  // 32-bit colour rows, then the AND mask: a set bit lets the screen through.
  const size_t colour = image + 40, mask = colour + size_t(size.width) * size.height * 4;
  // Mask rows hold one bit per pixel and are padded to 32 bits: a width of 48 takes (48 + 31) / 32
  // * 4 = 8 bytes.
  ASSERT_GE(file.size(), mask + size_t(size.height) * ((size.width + 31) / 32 * 4));
  size_t visible = 0;
  // The fourth byte of each pixel is its alpha; a pixel counts as visible when that is not 0.
  for (size_t i = 0; i < size_t(size.width) * size.height; ++i) visible += file[colour + 4 * i + 3] != 0;
  size_t open = 0;
  // Padding bits at the end of a row are counted too, so the exact count expected of a clear
  // cursor needs them to be 0. A width of 32 has none.
  for (size_t at = mask; at < file.size(); ++at) open += std::bitset<8>(file[at]).count();
  if (clear) {
    EXPECT_EQ(visible, 0u);
    EXPECT_EQ(open, size_t(size.width) * size.height);
  } else {
    EXPECT_GT(visible, 0u);
    EXPECT_LT(open, size_t(size.width) * size.height);
  }
}

// Layer II frames from the first byte on, through the project's decoder:
// as long as the line says, and a melody, not silence.
void CheckMusic(const ManifestEntry& e, const Bytes& file) {
  // The zero bytes added at the end give the decoder room to read beyond the last frame. The loop
  // below still stops at the size of the file itself.
  Bytes padded = file;
  padded.resize(file.size() + mp2::kFrameReach);
  mp2::Layer2Decoder decoder;
  std::vector<int16_t> pcm(mp2::kSamplesPerFrame * 2);
  int frames = 0, peak = 0;
  uint32_t rate = 0;
  for (size_t at = 0; at < file.size(); ++frames) {
    const mp2::FrameHeader header = mp2::FrameHeader::FromBytes(padded.data() + at);
    // This must come before the rate and the length are used: the walk reaches the next header by
    // adding FrameBytes, and a header without a usable length would lead it astray.
    ASSERT_TRUE(header.IsDecodable()) << "frame " << frames;
    rate = header.SampleRate();
    decoder.DecodeFrame(padded.data() + at, 2, pcm.data());
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    at += header.FrameBytes();
  }
  // An empty file leaves the rate at 0 and stops here, before the divisions below.
  ASSERT_GT(rate, 0u);
  // At 48000 Hz a frame lasts 24 ms, so 100 frames make 2400 ms. The music may run over the line's
  // length by two frames, 48 ms here, since it can end only on a whole frame.
  const double ms = frames * 1000.0 * mp2::kSamplesPerFrame / rate, frameMs = 1000.0 * mp2::kSamplesPerFrame / rate;
  EXPECT_GE(ms, std::stod(e.size));
  EXPECT_LE(ms, std::stod(e.size) + 2 * frameMs);
  EXPECT_GT(peak, 2000);
}

struct Wave {
  // The zeros stay when the file is no RIFF WAVE, so the callers' format checks then fail.
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // 16-bit PCM only
  // The size that the data chunk's header states, kept for formats whose samples are not read.
  uint32_t dataSize = 0;
};

Wave ReadWave(const Bytes& file) {
  Wave wave;
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return wave;
  // Chunks follow the 12-byte RIFF header, each with a 4-byte name and a 4-byte size before its
  // body. Chunks of other names are stepped over.
  for (size_t at = 12; at + 8 <= file.size();) {
    const uint32_t size = U32(file, at + 4);
    if (std::memcmp(file.data() + at, "fmt ", 4) == 0) {
      // The body starts 8 bytes into the chunk, so the bit depth, at byte 14 of the body, is read
      // at offset 22.
      wave.format = U16(file, at + 8);
      wave.channels = U16(file, at + 10);
      wave.rate = U32(file, at + 12);
      wave.bits = U16(file, at + 22);
    } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
      wave.dataSize = size;
      // The format must be known by now: a data chunk that comes before "fmt " yields no samples.
      if (wave.format == 1 && wave.bits == 16)
        for (size_t i = at + 8; i + 2 <= at + 8 + size && i + 2 <= file.size(); i += 2)
          wave.samples.push_back(int16_t(U16(file, i)));
    }
    // An odd body is followed by one padding byte: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return wave;
}

// A tone of its own pitch, so that effects can be told apart by ear and by
// counting zero crossings.
void CheckEffect(const ManifestEntry& e, const Bytes& file) {
  const Wave wave = ReadWave(file);
  ASSERT_EQ(wave.format, 1);
  ASSERT_EQ(wave.channels, 1);
  ASSERT_FALSE(wave.samples.empty());
  // The length may differ by 5 ms from the line's: 22050 samples at 44100 Hz make 500 ms.
  EXPECT_NEAR(wave.samples.size() * 1000.0 / wave.rate, std::stod(e.size), 5.0);
  // Rising crossings of a band around 0 in the middle half, away from the fades.
  const size_t from = wave.samples.size() / 4, to = wave.samples.size() * 3 / 4;
  int rises = 0;
  // A rise counts only once the signal has been under -256 and then passes 256, so small wavering
  // around zero is not counted as extra periods.
  bool below = false;
  for (size_t i = from; i < to; ++i) {
    if (wave.samples[i] < -256) below = true;
    if (wave.samples[i] > 256 && below) {
      ++rises;
      below = false;
    }
  }
  // Rises per second are the pitch: 110 of them in a quarter of a second give 440 Hz. The 5
  // percent allowed below, 22 Hz in that case, also covers a period cut off at either end.
  const double pitch = rises / (double(to - from) / wave.rate);
  EXPECT_NEAR(pitch, std::stod(e.layout), std::stod(e.layout) * 0.05);
}

// Speech with real levels for lip sync to follow.
void CheckVoice(const ManifestEntry& e, const Bytes& file) {
  const Wave wave = ReadWave(file);
  // ReadWave takes samples from 16-bit PCM only, so for this layout just the format tag and the
  // stated data size can be checked.
  if (e.layout == "adpcm") {
    EXPECT_EQ(wave.format, 2);  // MS-ADPCM
    EXPECT_GT(wave.dataSize, 1000u);
    return;
  }
  ASSERT_EQ(e.layout, "pcm");
  ASSERT_EQ(wave.format, 1);
  // For a mono voice this asks for more than a quarter of a second of sound.
  ASSERT_GT(wave.samples.size(), size_t(wave.rate / 4));
  int peak = 0;
  for (int16_t s : wave.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 4000);
}

// Only asks for some content; the script tests read the source texts themselves.
void CheckScript(const ManifestEntry& e, const Bytes& file) { EXPECT_FALSE(file.empty()); }

// An MPEG-1 system stream whose video sequence has the line's size.
void CheckMovie(const ManifestEntry& e, const Bytes& file) {
  const Size size = PictureSize(e);
  ASSERT_GE(file.size(), 12u);
  // The file begins with the bytes 00 00 01 BA, which U32 reads in little-endian order as
  // 0xBA010000.
  EXPECT_EQ(U32(file, 0), 0xBA010000u);  // pack start code
  EXPECT_EQ(file[4] & 0xF0, 0x20);       // an MPEG-1 pack header
  const uint8_t sequence[] = {0, 0, 1, 0xB3};
  const auto at = std::search(file.begin(), file.end(), std::begin(sequence), std::end(sequence));
  // The three bytes after the start code must exist before they are read. When the code is not
  // found, at is the end of the file and this fails as well.
  ASSERT_LT(at - file.begin() + 7, std::ptrdiff_t(file.size()));
  // Width and height are 12 bits each, packed in three bytes: 14 00 F0 gives 0x140 = 320 and 0x0F0
  // = 240.
  EXPECT_EQ(at[4] << 4 | at[5] >> 4, size.width);
  EXPECT_EQ((at[5] & 0x0F) << 8 | at[6], size.height);
}

// The expected lists keep the order of appearance and the spelling of each literal; only bare
// picture names get ".MCG" added.
TEST(GameFileNames, LiteralsWithADataExtensionAndBarePictureNamesCount) {
  struct Case {
    const char* source;
    std::vector<std::string> names;
  } cases[] = {
      {R"(Load("SYSINIT.MES"); SetCursorFile("fr_mc001.cur");)", {"SYSINIT.MES", "fr_mc001.cur"}},
      {R"(Voice("SY03852A.wav", "bgm01.mp2", "op.mpg", "x.Mca", "m.ACD", "p.bmp", "q.avi"))",
       {"SY03852A.wav", "bgm01.mp2", "op.mpg", "x.Mca", "m.ACD", "q.avi"}},
      {R"(Picture("fr_ad017"); ClickMap("chk_clm", 253, 281);)", {"fr_ad017.MCG", "chk_clm.MCG"}},
      {"// \"commented.wav\"\n/* \"block.MES\" */ Name(\"FRM_SELECTWND1\", \"MM_SYSTEMSE\", \"screen\");", {}},
      {R"(Format("SY%05d.wav"); Text("a \"quoted.wav\" word"); Char('"'); Next("fr_co002");)", {"fr_co002.MCG"}},
      {"Raw(R\"x(fr_raw01)x\"); Path(\"game/system/x.h\");", {"fr_raw01.MCG"}},
  };
  for (const Case& c : cases) EXPECT_EQ(demodata::FileNamesInSource(c.source), c.names) << c.source;
}

TEST(DemoData, HoldsEveryFileTheGameCodeNames) {
  const std::set<std::string> names = demodata::FileNamesUnder(GAME_SOURCE_DIR);
  // Without this, a wrong source folder would leave the loop with nothing to check and the test
  // would pass.
  ASSERT_FALSE(names.empty());
  const demodata::DemoFiles files(DEMO_DATA_DIR);
  EXPECT_TRUE(files.BadArchives().empty());
  for (const std::string& name : names) EXPECT_TRUE(files.Read(name)) << name << " is missing from the demo data";
}

TEST(DemoManifest, EveryFileIsBuiltAsItsLineSays) {
  using Check = std::function<void(const ManifestEntry&, const Bytes&)>;
  const std::map<std::string, Check> checks = {
      {"mcg", CheckPicture},   {"mca", CheckAnimation}, {"alpha", CheckAlpha},   {"mask", CheckMask},
      {"clickmap", CheckClickMap}, {"cursor", CheckCursor}, {"music", CheckMusic}, {"effect", CheckEffect},
      {"voice", CheckVoice},   {"script", CheckScript}, {"movie", CheckMovie},
  };
  const std::vector<ManifestEntry> entries = demodata::ReadManifest(Setting("DEMO_MANIFEST", DEMO_MANIFEST));
  ASSERT_FALSE(entries.empty());
  const std::filesystem::path folder = Setting("DEMO_DATA_DIR", DEMO_DATA_DIR);
  const demodata::DemoFiles files(folder);
  EXPECT_TRUE(files.BadArchives().empty());
  for (const ManifestEntry& e : entries) {
    SCOPED_TRACE("line " + std::to_string(e.line) + ": " + e.name);
    // The label is the last field read, so an empty one reveals a line with too few fields.
    ASSERT_FALSE(e.label.empty());
    // The part of the kind before a ':' selects the check; without a ':' substr takes the whole
    // kind.
    const auto check = checks.find(e.kind.substr(0, e.kind.find(':')));
    ASSERT_NE(check, checks.end()) << e.kind;
    const std::optional<Bytes> file = files.Read(e.name);
    ASSERT_TRUE(file);
    // An archived file must not also lie loose, which would shadow it.
    EXPECT_EQ(std::filesystem::is_regular_file(folder / e.name), e.archive == "loose");
    // A failed ASSERT inside a check ends that check only, and the loop goes on to the next line.
    // The ASSERTs in this loop end the whole test.
    check->second(e, *file);
  }
}

}  // namespace
