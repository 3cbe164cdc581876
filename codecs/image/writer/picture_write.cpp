// picture_write: writes .mcg, .acd and .mca pictures from raw RGBA files
// (red, green, blue, alpha bytes per pixel, rows from the top).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/image/picture_requests.h"
#include "codecs/image/writer/picture_writer.h"

namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  picture_write mcg TYPE WIDTH HEIGHT INPUT.rgba OUTPUT.mcg [--indexed] [--key-colour RRGGBB]\n"
    "                [--scramble KEY] [--extra] [--alpha]\n"
    "      TYPE is one of . / 0 1 2 3 4 5 6 7 8; --alpha also writes the .acd companion\n"
    "      (the output name up to its first '.' plus .acd) from the alpha bytes\n"
    "  picture_write acd WIDTH HEIGHT INPUT.rgba OUTPUT.acd\n"
    "      the alpha bytes become the grey values\n"
    "  picture_write mca TYPE OUTPUT.mca [--bias 0|1] [--scramble KEY] [--indexed] [--key-colour RRGGBB]\n"
    "                WIDTH HEIGHT X Y INPUT.rgba [WIDTH HEIGHT X Y INPUT.rgba ...]\n"
    "      TYPE is one of . / 0 1 2 3 5 7; every frame takes the key colour when given\n";

// Exits with code 2 and does not return, so callers need no error value and go on only with good
// input.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "picture_write: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

// An empty file gives an empty vector, which the writer later refuses because the bytes do not
// match the size.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // One test is enough for both steps: a stream that failed to open stays failed through the
  // write.
  if (!out) Fail("cannot write " + path);
}

// The whole text must be a number: "12x" stops at the x and fails, and so does an empty text. Base
// 16 takes "FF8000" with or without 0x.
long Number(const char* text, int base = 10) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, base);
  if (!*text || *end) Fail(std::string("not a number: ") + text);
  return v;
}

// Width and height are not compared with the file here; CheckImage does that when the picture is
// written.
picturewriter::RgbaImage Image(const char* width, const char* height, const char* path) {
  picturewriter::RgbaImage image;
  image.width = int32_t(Number(width));
  image.height = int32_t(Number(height));
  image.pixels = ReadFile(path);
  return image;
}

// The character code itself is the type, so "5" becomes 0x35. Whether a decoder exists for it is
// checked by the writer.
uint8_t Type(const char* text) {
  if (std::strlen(text) != 1) Fail(std::string("bad type: ") + text);
  return uint8_t(text[0]);
}

int Mcg(int argc, char** argv) {
  if (argc < 7) Fail("missing arguments");
  picturewriter::McgOptions options;
  options.type = Type(argv[2]);
  const picturewriter::RgbaImage image = Image(argv[3], argv[4], argv[5]);
  const std::string output = argv[6];
  bool alpha = false;
  // An option with a value takes the next argument through ++i. When it comes last, the i + 1 test
  // fails and it is reported as an unknown option.
  for (int i = 7; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--indexed") options.indexed = true;
    else if (flag == "--extra") options.extraBytes = true;
    else if (flag == "--alpha") alpha = true;
    else if (flag == "--key-colour" && i + 1 < argc) options.colourKey = uint32_t(Number(argv[++i], 16));
    else if (flag == "--scramble" && i + 1 < argc) options.key = uint8_t(Number(argv[++i]));
    else Fail("unknown option " + flag);
  }
  // The picture is encoded before WriteFile opens the output, so refused input leaves an existing
  // file untouched.
  WriteFile(output, picturewriter::WriteMcg(image, options));
  // The companion comes from the same image, which gives it the equal size DrawMcg asks for.
  if (alpha) WriteFile(picture::CompanionName(output.c_str()), picturewriter::WriteAcd(image));
  return 0;
}

int Acd(int argc, char** argv) {
  if (argc != 6) Fail("missing arguments");
  WriteFile(argv[5], picturewriter::WriteAcd(Image(argv[2], argv[3], argv[4])));
  return 0;
}

int Mca(int argc, char** argv) {
  if (argc < 4) Fail("missing arguments");
  picturewriter::McaOptions options;
  options.type = Type(argv[2]);
  const std::string output = argv[3];
  // Kept aside because the frames do not exist yet while options are parsed; each frame gets a
  // copy below.
  std::optional<uint32_t> colourKey;
  int i = 4;
  // Options end at the first argument without two leading dashes, so they must all stand before
  // the first frame.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    const std::string flag = argv[i];
    if (flag == "--indexed") options.indexed = true;
    else if (flag == "--bias" && i + 1 < argc) options.bias = uint32_t(Number(argv[++i]));
    else if (flag == "--scramble" && i + 1 < argc) options.key = uint8_t(Number(argv[++i]));
    else if (flag == "--key-colour" && i + 1 < argc) colourKey = uint32_t(Number(argv[++i], 16));
    else Fail("unknown option " + flag);
  }
  std::vector<picturewriter::McaFrameInput> frames;
  // Takes whole groups of five. With seven arguments left, one frame is read and two remain, which
  // the test after the loop refuses.
  for (; i + 5 <= argc; i += 5) {
    picturewriter::McaFrameInput frame;
    frame.image = Image(argv[i], argv[i + 1], argv[i + 4]);
    frame.x = int32_t(Number(argv[i + 2]));
    frame.y = int32_t(Number(argv[i + 3]));
    frame.colourKey = colourKey;
    frames.push_back(std::move(frame));
  }
  if (i != argc) Fail("a frame needs WIDTH HEIGHT X Y INPUT.rgba");
  // Without frames the loop leaves an empty list, and WriteMca refuses it.
  WriteFile(output, picturewriter::WriteMca(frames, options));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail("missing arguments");
  // The writers report bad input by throwing std::invalid_argument; it ends as a message with the
  // usage text.
  try {
    const std::string kind = argv[1];
    if (kind == "mcg") return Mcg(argc, argv);
    if (kind == "acd") return Acd(argc, argv);
    if (kind == "mca") return Mca(argc, argv);
  } catch (const std::invalid_argument& error) {
    Fail(error.what());
  }
  // Reached when the kind matched none of the three; the handler above has already exited.
  Fail("the first argument is mcg, acd or mca");
}
