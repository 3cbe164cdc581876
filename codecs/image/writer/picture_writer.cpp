/*
 * Encodes RGBA pixels into the bytes of .mcg, .acd and .mca files. WriteMcg and WriteMca check
 * their input, collect a palette where the type uses one, and let PictureData choose between
 * stored rows, LZSS and predicted planes with or without range coding. The palette has to be
 * complete before rows or colour keys are looked up in it. WriteAcd turns alpha into a bit stream
 * and packs that with LzssEncode. Input that breaks a rule leaves through Check as
 * std::invalid_argument.
 */
#include "codecs/image/writer/picture_writer.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "codecs/image/acd_decoder.h"
#include "codecs/image/descramble.h"
#include "codecs/image/lzss_stream.h"
#include "codecs/image/picture_layout.h"
#include "codecs/merge/writer/range_encoder.h"

namespace picturewriter {
namespace {

using Bytes = std::vector<uint8_t>;
using picture::WriteU32;

void Check(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

// The sides are tested first, so the product is taken of positive values and is at most 8192 *
// 8192 * 4 = 268435456 bytes.
void CheckImage(const RgbaImage& image) {
  Check(picture::SaneSize(image.width, image.height), "picture size out of range");
  Check(image.pixels.size() == size_t(image.width) * size_t(image.height) * 4, "pixel bytes do not match the size");
}

// Alpha is left out, so pixels that differ only in alpha share a palette entry.
uint32_t Rgb(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

// Distinct colours in order of appearance (at most 256).
struct Palette {
  std::vector<uint32_t> colours;  // 0xRRGGBB
  // Maps a colour to its position in colours; the two must grow together.
  std::map<uint32_t, uint8_t> index;
  void Add(const RgbaImage& image) {
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
      const uint32_t c = Rgb(&image.pixels[i]);
      if (index.count(c)) continue;
      // Tested before adding, so the last colour accepted gets index 255, the highest a byte
      // holds.
      Check(colours.size() < 256, "more than 256 colours for a palette picture");
      index[c] = uint8_t(colours.size());
      colours.push_back(c);
    }
  }
  uint8_t Of(uint32_t rgb) const {
    auto it = index.find(rgb);
    // Add has seen each pixel before rows are stored, so only a colour key can be absent.
    Check(it != index.end(), "colour key is not a colour of the picture");
    return it->second;
  }
  // Writes blue, green, red, 0, which ReadU32 reads back as 0x00RRGGBB.
  void Write(Bytes& out) const {
    for (uint32_t c : colours) {
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
      out.push_back(0);
    }
  }
};

// Rows of palette indexes or blue, green, red triples.
Bytes StoredRows(const RgbaImage& image, const Palette* palette, bool pad) {
  Bytes out;
  const size_t rowBytes = size_t(image.width) * (palette ? 1 : 3);
  // Five pixels as triples take 15 bytes and get 1 byte of padding; as indexes they take 5 and get
  // 3.
  const size_t padding = pad ? picture::PaddingTo4(uint32_t(rowBytes)) : 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
      if (palette) {
        out.push_back(palette->Of(Rgb(p)));
      } else {
        out.push_back(p[2]);
        out.push_back(p[1]);
        out.push_back(p[0]);
      }
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}

// Picks the neighbour nearest to left + up - upLeft. For 10, 20 and 12 the estimate is 18 and the
// distances are 8, 2 and 6, so up wins. Ties go to left, then up; a decoder must break them alike.
uint8_t Paeth(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = int(left) + int(up) - int(upLeft);
  const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return left;
  if (pb <= pc) return up;
  return upLeft;
}

// Planes Y, U, V of the reversible colour transform (chroma offset 128),
// each predicted: the first row and column as they are, every other byte as
// X - Paeth + 128.
Bytes TransformedPlanes(const RgbaImage& image) {
  const size_t area = size_t(image.width) * size_t(image.height);
  Bytes planes(area * 3);
  for (size_t i = 0; i < area; ++i) {
    const uint8_t r = image.pixels[4 * i], g = image.pixels[4 * i + 1], b = image.pixels[4 * i + 2];
    // Differences wrap modulo 256, which keeps them reversible. Red 200, green 100, blue 50 give u
    // 78, v 228 and Y = 100 + (50 >> 2) = 112; going back, green is 112 - 12, and blue and red
    // follow from it.
    const uint8_t u = uint8_t(b - g + 128), v = uint8_t(r - g + 128);
    planes[area + i] = u;
    planes[2 * area + i] = v;
    planes[i] = uint8_t(g + ((int(u) + int(v) - 256) >> 2));
  }
  // Predictions read the untouched planes and write to this copy; working in place would predict
  // from residues instead of pixels.
  Bytes predicted = planes;
  const int32_t w = image.width;
  for (int c = 0; c < 3; ++c) {
    const uint8_t* in = planes.data() + c * area;
    uint8_t* out = predicted.data() + c * area;
    for (int32_t y = 1; y < image.height; ++y)
      for (int32_t x = 1; x < w; ++x) {
        const size_t at = size_t(y) * w + x;
        // An exact prediction is stored as 128; a byte 20 predicted as 18 becomes 130.
        out[at] = uint8_t(in[at] - Paeth(in[at - 1], in[at - w], in[at - w - 1]) + 128);
      }
  }
  return predicted;
}

Bytes CodedPlanes(const RgbaImage& image, uint8_t key) {
  const Bytes planes = TransformedPlanes(image);
  const size_t area = size_t(image.width) * size_t(image.height);
  Bytes out;
  for (int c = 0; c < 3; ++c) {
    Bytes coded = RangeEncodePlane(planes.data() + c * area, area);
    // Only the frequency table at the start of each plane is scrambled, not the coded bytes after
    // it. Key 0 means no scrambling.
    if (key) picture::Scramble(coded.data(), 256, key);
    out.insert(out.end(), coded.begin(), coded.end());
  }
  return out;
}

// Types '3' and '4' are always indexed, '.', '/' and '1' on request; other types ignore the option
// and stay 24-bit.
bool IndexedType(uint8_t type, bool indexed) {
  return type == '3' || type == '4' || (indexed && (type == '.' || type == '/' || type == '1'));
}

// The data of one picture or frame of TYPE.
Bytes PictureData(const RgbaImage& image, uint8_t type, const Palette* palette, bool pad, uint8_t dataKey) {
  switch (type) {
    case '.':
      return StoredRows(image, palette, pad);
    case '/': case '1': case '3': case '4': case '5': case '6': {
      const Bytes rows = StoredRows(image, palette, pad);
      Bytes packed = LzssEncode(rows.data(), rows.size());
      // The key covers the packed bytes of '/' and '1' only; the other types in this case ignore
      // it.
      if (dataKey && (type == '/' || type == '1')) picture::Scramble(packed.data(), uint32_t(packed.size()), dataKey);
      return packed;
    }
    case '0': case '2':
      return CodedPlanes(image, dataKey);
    case '7': case '8':
      // The same planes as '0' and '2', but without range coding, so there is no table and the key
      // is not used.
      return TransformedPlanes(image);
  }
  throw std::invalid_argument("unknown picture type");
}

// Overwrites four bytes that must already exist; it does not grow the vector.
void PutU32(Bytes& out, size_t at, uint32_t v) { WriteU32(out.data() + at, v); }

}  // namespace

// Greedy LZSS: at each position it takes the longest match found, else a literal. Each flag byte
// describes up to eight items that follow it, lowest bit first: set for a literal byte, clear for
// a two-byte reference. Empty input gives empty output.
Bytes LzssEncode(const uint8_t* source, size_t size) {
  constexpr size_t kMaxDistance = picture::kLzssRingSize - 1;
  // A reference has four bits for the length, stored less 3, so 3 + 15 = 18 is the longest. kChain
  // bounds the candidates tried per position.
  constexpr size_t kMaxLength = 18, kMinLength = 3, kChain = 64;
  // head holds the newest position for a hash and previous links it to the one before; -1 ends a
  // chain.
  std::vector<int32_t> head(1 << 16, -1), previous(size, -1);
  auto hash = [&](size_t i) {
    return (uint32_t(source[i]) << 8 ^ uint32_t(source[i + 1]) << 4 ^ source[i + 2]) & 0xFFFF;
  };
  auto insert = [&](size_t i) {
    // The hash reads three bytes, so the last two positions cannot be entered.
    if (i + 2 >= size) return;
    const uint32_t h = hash(i);
    previous[i] = head[h];
    head[h] = int32_t(i);
  };
  Bytes out;
  size_t flagAt = 0;
  int flagBit = 8;
  size_t i = 0;
  while (i < size) {
    if (flagBit == 8) {
      // The flag byte is filled in as items follow. It is kept as an index because out may
      // reallocate while growing.
      flagAt = out.size();
      out.push_back(0);
      flagBit = 0;
    }
    size_t bestLength = 0, bestFrom = 0;
    if (i + kMinLength <= size) {
      const size_t limit = std::min(kMaxLength, size - i);
      int32_t candidate = head[hash(i)];
      for (size_t tries = 0; candidate >= 0 && tries < kChain; ++tries) {
        const size_t from = size_t(candidate);
        // Chains run from newest to oldest, so all later candidates would be farther still.
        if (i - from > kMaxDistance) break;
        // Different bytes can share a hash, so they are compared. A match may overlap its own
        // output: "aaaa" becomes one literal and a reference of length 3 at distance 1.
        size_t n = 0;
        while (n < limit && source[from + n] == source[i + n]) ++n;
        if (n > bestLength) {
          bestLength = n;
          bestFrom = from;
          if (n == limit) break;
        }
        candidate = previous[from];
      }
    }
    if (bestLength >= kMinLength) {
      // A reference names a place in the decoder's ring, not a distance. The mask needs a ring
      // size that is a power of two, and the place must fit 12 bits to leave room for the length.
      const uint32_t ring = uint32_t(picture::kLzssRingStart + bestFrom) & (picture::kLzssRingSize - 1);
      const uint32_t word = ring | uint32_t(bestLength - kMinLength) << 12;
      out.push_back(uint8_t(word));
      out.push_back(uint8_t(word >> 8));
      // Positions inside the match are entered too, so later matches can start there.
      for (size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      out[flagAt] |= uint8_t(1 << flagBit);
      out.push_back(source[i]);
      insert(i);
      ++i;
    }
    ++flagBit;
  }
  return out;
}

Bytes WriteMcg(const RgbaImage& image, const McgOptions& options) {
  CheckImage(image);
  Check(picture::KnownType(options.type), "picture type must be '.' to '8'");
  const bool indexed = IndexedType(options.type, options.indexed);
  Palette palette;
  if (indexed) palette.Add(image);

  Bytes out(picture::mcg::kHeaderSize, 0);
  out[picture::mcg::kType] = options.type;
  PutU32(out, picture::mcg::kWidth, uint32_t(image.width));
  PutU32(out, picture::mcg::kHeight, uint32_t(image.height));
  PutU32(out, picture::mcg::kBitsPerPixel, indexed ? 8 : 24);
  PutU32(out, picture::mcg::kPaletteEntries, uint32_t(palette.colours.size()));
  if (options.colourKey) {
    // Stored red, green, blue from the low byte; an index for palettes.
    const uint32_t c = *options.colourKey;
    // The colour 0xFF8000 is stored as 0x0080FF, red lowest; the top bit then makes the field
    // negative, which marks the key as used.
    const uint32_t stored = indexed ? palette.Of(c) : (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
    PutU32(out, picture::mcg::kColourKey, 0x80000000u | stored);
  }
  // The marker and the twelve bytes after the palette belong together: DrawMcg moves its data
  // offset by them when it reads 3.
  if (options.extraBytes) PutU32(out, picture::mcg::kExtraMarker, 3);
  palette.Write(out);
  if (options.extraBytes) out.insert(out.end(), picture::mcg::kExtraBytes, 0);
  // Only type '1' pads its rows, matching padRows in DrawMcg.
  const Bytes data = PictureData(image, options.type, indexed ? &palette : nullptr, options.type == '1', options.key);
  out.insert(out.end(), data.begin(), data.end());
  // DrawMcg leaves the last byte of the file out of the data, so one is added to spend.
  out.push_back(0);
  return out;
}

// Codes each alpha value with a prefix: 0 as the bit 0, 255 as 11, and the rest as 10 with a 7-bit
// level, highest bit first.
Bytes WriteAcd(const RgbaImage& image) {
  CheckImage(image);
  Bytes bits;
  uint32_t bitCount = 0;
  auto put = [&](uint32_t bit) {
    if (bitCount % 8 == 0) bits.push_back(0);
    // Bits fill a byte from the top; the tenth bit goes to 0x80 >> 1 of the second byte.
    if (bit) bits.back() |= uint8_t(0x80 >> (bitCount % 8));
    ++bitCount;
  };
  for (size_t i = 3; i < image.pixels.size(); i += 4) {
    const uint8_t a = image.pixels[i];
    if (a == 0) {
      put(0);
    } else if (a == 255) {
      put(1);
      put(1);
    } else {
      // Searches levels 1 to 98 for the nearest value, so these alphas are rounded. On a tie the
      // lower level stays.
      uint32_t best = 1;
      for (uint32_t v = 1; v < 99; ++v)
        if (std::abs(int(picture::AcdLevel(v)) - a) < std::abs(int(picture::AcdLevel(best)) - a)) best = v;
      put(1);
      put(0);
      for (int b = 6; b >= 0; --b) put(best >> b & 1);
    }
  }
  const Bytes packed = LzssEncode(bits.data(), bits.size());
  Bytes out(picture::acd::kData + packed.size(), 0);
  std::copy(packed.begin(), packed.end(), out.begin() + picture::acd::kData);
  PutU32(out, picture::acd::kPackedLength, uint32_t(packed.size()));
  // The last byte may be partly filled, so the count tells where the bits end.
  PutU32(out, picture::acd::kBitCount, bitCount);
  PutU32(out, picture::acd::kWidth, uint32_t(image.width));
  PutU32(out, picture::acd::kHeight, uint32_t(image.height));
  return out;
}

Bytes WriteMca(const std::vector<McaFrameInput>& frames, const McaOptions& options) {
  Check(!frames.empty(), "an .mca needs a frame");
  Check(options.bias <= 1, "bias must be 0 or 1");
  // The lower limit keeps the stored type from going below zero: '.' is 0x2E and is stored as 1
  // with bias 0 and as 0 with bias 1.
  Check(picture::KnownType(options.type) && options.type >= 0x2D + options.bias, "frame type out of range");
  Check(options.type != '4' && options.type != '6' && options.type != '8', "frames carry no alpha");
  const bool indexed = IndexedType(options.type, options.indexed);
  Palette palette;
  // All frames share one palette, so the limit of 256 colours holds for them together, and it must
  // be full before the first frame is encoded.
  for (const McaFrameInput& frame : frames) {
    CheckImage(frame.image);
    if (indexed) palette.Add(frame.image);
  }
  // Bias 1 gives 0x10000, which Scrambled accepts; with bias 0 the key has no effect.
  const uint32_t version = options.bias << 16;
  Bytes out(picture::mca::kPalette, 0);
  PutU32(out, picture::mca::kVersion, version);
  PutU32(out, picture::mca::kBitsPerPixel, indexed ? 8 : 24);
  PutU32(out, picture::mca::kPaletteEntries, uint32_t(palette.colours.size()));
  PutU32(out, picture::mca::kFrameCount, uint32_t(frames.size()));
  palette.Write(out);
  const size_t table = out.size();
  out.resize(table + 4 * frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const McaFrameInput& frame = frames[i];
    // The offset counts from the start of the file and points at the frame's header, which is
    // appended next.
    PutU32(out, table + 4 * i, uint32_t(out.size()));
    // The key passed is 0 because the frame's data is scrambled as a whole afterwards; passing the
    // key here would scramble parts of it twice.
    Bytes data = PictureData(frame.image, options.type, indexed ? &palette : nullptr, options.bias == 1, 0);
    if (options.key && picture::mca::Scrambled(version)) picture::Scramble(data.data(), uint32_t(data.size()), options.key);
    const size_t head = out.size();
    out.resize(head + picture::mca::kFrameHeaderSize);
    PutU32(out, head + picture::mca::kFrameType, options.type - 0x2D - options.bias);
    // A negative position keeps its bits in the cast, and ReadI32 restores it.
    PutU32(out, head + picture::mca::kFrameX, uint32_t(frame.x));
    PutU32(out, head + picture::mca::kFrameY, uint32_t(frame.y));
    PutU32(out, head + picture::mca::kFrameWidth, uint32_t(frame.image.width));
    PutU32(out, head + picture::mca::kFrameHeight, uint32_t(frame.image.height));
    PutU32(out, head + picture::mca::kFrameDataSize, uint32_t(data.size()));
    // Unlike in an .mcg, the colour stays 0xRRGGBB; without a key the field stays 0, which is not
    // negative and so unused.
    if (frame.colourKey)
      PutU32(out, head + picture::mca::kFrameColourKey,
             0x80000000u | (indexed ? palette.Of(*frame.colourKey) : *frame.colourKey & 0xFFFFFF));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

}  // namespace picturewriter
