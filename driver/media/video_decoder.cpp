/*
 * Turns an MPEG-1 video elementary stream into frames in display order. Append collects bytes, and
 * Next cuts them into units at start codes, parsing sequence headers and passing a picture with
 * its slices to DecodePicture. That picks one of three picture slots, and a SliceDecoder fills it
 * macroblock by macroblock from a motion-compensated prediction plus an inverse-transformed
 * residual. References are decoded ahead of the B pictures shown before them, so past_, future_,
 * futureShown_ and ready_ delay each reference until its turn. A sequence header must be accepted
 * before pictures can be decoded.
 */
#include "driver/media/video_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "driver/media/bit_reader.h"
#include "driver/media/idct.h"
#include "driver/media/video_tables.h"

namespace mpeg {
namespace {

// The largest size_t, which cannot be an index into the buffer.
constexpr size_t kNoStartCode = ~size_t(0);
constexpr uint8_t kPictureCode = 0x00;
// Codes 0x01 to 0xAF are slices; the value is the 1-based macroblock row where the slice starts.
constexpr uint8_t kLastSliceCode = 0xAF;
constexpr uint8_t kSequenceHeaderCode = 0xB3;
constexpr uint8_t kSequenceEndCode = 0xB7;

enum PictureType { kTypeI = 1, kTypeP = 2, kTypeB = 3 };

inline uint8_t Clamp255(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

// The fCode defaults of 1 stand for directions the picture type does not carry.
struct VideoDecoder::PictureHeader {
  int type = 0;
  int temporalReference = 0;
  bool fullPel[2] = {};
  int fCode[2] = {1, 1};  // forward, backward
};

// Decodes the slices of one picture into `target` from its references.
class VideoDecoder::SliceDecoder {
 public:
  SliceDecoder(const VideoDecoder& decoder, const PictureHeader& header, Picture& target,
               const Picture* forward, const Picture* backward)
      : decoder_(decoder), tables_(Tables()), header_(header), target_(target),
        forward_(forward), backward_(backward) {}

  // The slice with the given vertical position (1-based); false when it is
  // damaged (the macroblocks decoded so far stay).
  bool Decode(BitReader& bits, int verticalPosition);

 private:
  // In half samples, or in whole samples when the header's fullPel flag for that direction is set.
  struct Vector {
    int x = 0;
    int y = 0;
  };

  bool DecodeMacroblockBody(BitReader& bits, int address, int type);
  bool ReadVector(BitReader& bits, int direction, Vector& prediction);
  bool DecodeBlock(BitReader& bits, int block, bool intra, int16_t* coefficients);
  void PredictMacroblock(int address, int type);
  void WritePrediction(int address);
  void FetchPrediction(const Picture& reference, int address, Vector motion, bool fullPel,
                       uint8_t* out);

  const VideoDecoder& decoder_;
  const VideoTables& tables_;
  const PictureHeader& header_;
  Picture& target_;
  const Picture* forward_;
  const Picture* backward_;

  // Stays in force from one macroblock to the next until one with kMbQuant replaces it.
  int quantiserScale_ = 1;
  int dcPrediction_[3] = {};
  // Forward, then backward. Each is both the base for the next coded difference and the vector
  // used for prediction.
  Vector vectorPrediction_[2];
  // Needed by skipped macroblocks of B pictures, which reuse the directions of the macroblock
  // before them.
  int previousType_ = 0;
  // The macroblock's prediction: 256 luma then 64 Cb and 64 Cr samples.
  uint8_t prediction_[384];
};

bool VideoDecoder::SliceDecoder::Decode(BitReader& bits, int verticalPosition) {
  // Valid scales are 1 to 31; zero is forbidden and would wipe out the coefficients.
  quantiserScale_ = int(bits.Read(5));
  if (quantiserScale_ == 0) return false;
  while (bits.ReadFlag()) bits.Skip(8);  // extra information
  const int macroblocks = decoder_.mbWidth_ * decoder_.mbHeight_;
  // One before the first macroblock of the row, since increments count from the previous address.
  // With 22 macroblocks per row, position 2 starts at 21 and an increment of 1 leads to 22.
  int address = (verticalPosition - 1) * decoder_.mbWidth_ - 1;
  // 1024 is mid-grey: 128 times the factor 8 that DC values carry. Predictions restart in each
  // slice, so a damaged slice cannot upset the next one.
  const auto resetDc = [&] { dcPrediction_[0] = dcPrediction_[1] = dcPrediction_[2] = 1024; };
  resetDc();
  vectorPrediction_[0] = vectorPrediction_[1] = Vector{};
  previousType_ = 0;
  bool first = true;
  // 23 zero bits can only be the run-up to a start code, so they end the slice.
  while (!bits.Overrun() && bits.Peek(23) != 0) {
    int increment = 0;
    // Increments above 33 are built from escapes: one escape followed by code 5 gives 38. Stuffing
    // adds nothing.
    for (;;) {
      const int code = tables_.addressIncrement.Decode(bits);
      if (code == VlcTable::kInvalid || bits.Overrun()) return false;
      if (code == kMbaStuffing) continue;
      if (code == kMbaEscape) {
        increment += 33;
        continue;
      }
      increment += code;
      break;
    }
    // Keeps the writes below inside the planes, which hold exactly this many macroblocks.
    if (address + increment >= macroblocks) return false;
    // The first increment only places the slice within its row, so the macroblocks it passes over
    // are not skipped ones and are left as they are.
    if (!first) {
      // Skipped macroblocks: no coefficients; a P picture copies the forward
      // reference in place, a B picture repeats the previous prediction.
      for (int skipped = address + 1; skipped < address + increment; ++skipped) {
        if (header_.type == kTypeI) return false;
        resetDc();
        int type = kMbForward;
        if (header_.type == kTypeP) {
          vectorPrediction_[0] = Vector{};
        } else {
          // An intra macroblock leaves no prediction to repeat.
          if (previousType_ & kMbIntra || previousType_ == 0) return false;
          type = previousType_ & (kMbForward | kMbBackward);
        }
        PredictMacroblock(skipped, type);
        WritePrediction(skipped);
      }
    }
    first = false;
    address += increment;
    const VlcTable& typeTable = header_.type == kTypeI   ? tables_.typeI
                                : header_.type == kTypeP ? tables_.typeP
                                                         : tables_.typeB;
    const int type = typeTable.Decode(bits);
    if (type == VlcTable::kInvalid) return false;
    if (!DecodeMacroblockBody(bits, address, type)) return false;
    previousType_ = type;
  }
  return !bits.Overrun();
}

// The fields are read in bitstream order: quantiser scale, forward vector, backward vector, block
// pattern, then six blocks. Pixels are written as each block is decoded, so a failure midway
// leaves the earlier blocks in the target.
bool VideoDecoder::SliceDecoder::DecodeMacroblockBody(BitReader& bits, int address, int type) {
  if (type & kMbQuant) {
    quantiserScale_ = int(bits.Read(5));
    if (quantiserScale_ == 0) return false;
  }
  if (type & kMbForward && !ReadVector(bits, 0, vectorPrediction_[0])) return false;
  if (type & kMbBackward && !ReadVector(bits, 1, vectorPrediction_[1])) return false;
  int pattern = 0;
  if (type & kMbIntra) {
    // All six blocks of an intra macroblock are coded, so the copy from prediction_ below is not
    // reached for it.
    pattern = 63;
    vectorPrediction_[0] = vectorPrediction_[1] = Vector{};
  } else {
    // DC prediction runs only across consecutive intra macroblocks; a later intra one starts from
    // mid-grey again.
    dcPrediction_[0] = dcPrediction_[1] = dcPrediction_[2] = 1024;
    if (type & kMbPattern) {
      pattern = tables_.blockPattern.Decode(bits);
      if (pattern == VlcTable::kInvalid) return false;
    }
    // A P macroblock without motion is predicted with a zero vector.
    if (header_.type == kTypeP && !(type & kMbForward)) vectorPrediction_[0] = Vector{};
    // Must come before the blocks, which add their residual to prediction_ or copy it. The vectors
    // have been updated by now.
    PredictMacroblock(address, header_.type == kTypeP ? kMbForward : type);
  }
  const int mbx = address % decoder_.mbWidth_;
  const int mby = address / decoder_.mbWidth_;
  for (int block = 0; block < 6; ++block) {
    uint8_t* destination;
    int pitch;
    const uint8_t* predicted;
    int predictedPitch;
    // Blocks 0 to 3 are the luma quadrants in raster order, 4 is Cb and 5 is Cr. Block 3 starts at
    // 8 * 16 + 8 = 136 in prediction_.
    if (block < 4) {
      Plane& plane = target_.planes[0];
      pitch = plane.pitch;
      destination = plane.pixels.data() + (mby * 16 + (block >> 1) * 8) * pitch +
                    mbx * 16 + (block & 1) * 8;
      predicted = prediction_ + (block >> 1) * 8 * 16 + (block & 1) * 8;
      predictedPitch = 16;
    } else {
      Plane& plane = target_.planes[block - 3];
      pitch = plane.pitch;
      destination = plane.pixels.data() + mby * 8 * pitch + mbx * 8;
      predicted = prediction_ + 256 + (block - 4) * 64;
      predictedPitch = 8;
    }
    // The highest of the six bits belongs to block 0: pattern 36 (100100) codes blocks 0 and 3.
    const bool coded = pattern & (32 >> block);
    if (!coded) {
      for (int y = 0; y < 8; ++y) std::memcpy(destination + y * pitch, predicted + y * predictedPitch, 8);
      continue;
    }
    int16_t coefficients[64];
    int16_t residual[64];
    if (!DecodeBlock(bits, block, type & kMbIntra, coefficients)) return false;
    InverseDct(coefficients, residual);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Intra samples need no base, as their DC coefficient already carries the brightness.
        // Clamping is needed because the sum can leave 0 to 255.
        const int base = type & kMbIntra ? 0 : predicted[y * predictedPitch + x];
        destination[y * pitch + x] = Clamp255(base + residual[y * 8 + x]);
      }
    }
  }
  return !bits.Overrun();
}

// Adds a coded difference to each component of prediction in place, x before y. fCode scales the
// range to -16f to 16f - 1; DecodePicture refuses an fCode of 0, so rSize is 0 to 6.
bool VideoDecoder::SliceDecoder::ReadVector(BitReader& bits, int direction, Vector& prediction) {
  const int rSize = header_.fCode[direction] - 1;
  const int f = 1 << rSize;
  int* components[2] = {&prediction.x, &prediction.y};
  for (int* component : components) {
    int code = tables_.motionCode.Decode(bits);
    if (code == VlcTable::kInvalid) return false;
    if (code != 0 && bits.ReadFlag()) code = -code;
    int delta = 0;
    if (code != 0) {
      const int residue = rSize ? int(bits.Read(rSize)) : 0;
      // With fCode 2, code 3 and residue 1 give (2 << 1) + 1 + 1 = 6.
      delta = ((std::abs(code) - 1) << rSize) + residue + 1;
      if (code < 0) delta = -delta;
    }
    int value = *component + delta;
    // Vectors wrap around so that a short difference can reach either end of the range. With f = 2
    // the range is -32 to 31, so 30 + 6 = 36 becomes -28.
    if (value < -16 * f) value += 32 * f;
    else if (value > 16 * f - 1) value -= 32 * f;
    *component = value;
  }
  return true;
}

// Reads one block's run and level pairs and dequantises them into raster order. An intra block
// begins with a DC difference; a non-intra block begins directly with coefficients.
bool VideoDecoder::SliceDecoder::DecodeBlock(BitReader& bits, int block, bool intra,
                                             int16_t* coefficients) {
  std::memset(coefficients, 0, 64 * sizeof(int16_t));
  const uint8_t* matrix = intra ? decoder_.intraMatrix_ : decoder_.nonIntraMatrix_;
  int index = 0;
  if (intra) {
    const int component = block < 4 ? 0 : block - 3;
    const int size = (block < 4 ? tables_.dcSizeLuma : tables_.dcSizeChroma).Decode(bits);
    if (size == VlcTable::kInvalid) return false;
    int difference = 0;
    if (size) {
      const int value = int(bits.Read(size));
      // A clear top bit marks a negative difference. With size 3, bits 101 give 5, while 010 gives
      // 2 + 1 - 8 = -5.
      difference = value & (1 << (size - 1)) ? value : value + 1 - (1 << size);
    }
    int& dc = dcPrediction_[component];
    // The clamped value is also the prediction for the component's next intra block. From 1024, a
    // difference of -5 gives 984.
    dc = std::clamp(dc + difference * 8, 0, 2047);
    coefficients[0] = int16_t(dc);
    index = 1;
  }
  bool firstOfNonIntra = !intra;
  for (;;) {
    int run;
    int level;
    // At the start of a non-intra block a single 1 means run 0, level 1, with the sign after it.
    // Elsewhere that bit also begins the end-of-block code, so the shortcut holds only here.
    if (firstOfNonIntra && bits.Peek(1)) {
      bits.Skip(1);
      run = 0;
      level = bits.ReadFlag() ? -1 : 1;
    } else {
      const int code = tables_.coefficients.Decode(bits);
      if (code == VlcTable::kInvalid) return false;
      if (code == kDctEndOfBlock) {
        // A coded non-intra block must hold at least one coefficient.
        if (firstOfNonIntra) return false;
        break;
      }
      if (code == kDctEscape) {
        run = int(bits.Read(6));
        level = int(bits.Read(8));
        // Escaped levels take 8 bits from -127 to 127. A first byte of 0 or 128 announces a second
        // byte for larger magnitudes: 128 then 56 gives -200.
        if (level == 0) level = int(bits.Read(8));
        else if (level == 128) level = int(bits.Read(8)) - 256;
        else if (level > 128) level -= 256;
        if (level == 0) return false;
      } else {
        run = code >> 8;
        level = code & 0xFF;
        if (bits.ReadFlag()) level = -level;
      }
    }
    firstOfNonIntra = false;
    // The run counts zero coefficients to pass over. The bound is checked before kZigZag is
    // indexed, since damaged runs can add up past 63.
    index += run;
    if (index > 63 || bits.Overrun()) return false;
    const int position = kZigZag[index];
    const int sign = level < 0 ? -1 : 1;
    // Non-intra levels are moved half a step away from zero. With level 1, scale 8 and matrix
    // entry 16, this gives 3 * 8 * 16 / 16 = 24, which mismatch control turns into 23.
    int value = intra ? (2 * level * quantiserScale_ * matrix[position]) / 16
                      : ((2 * level + sign) * quantiserScale_ * matrix[position]) / 16;
    if ((value & 1) == 0 && value != 0) value -= sign;  // mismatch control: odd values only
    coefficients[position] = int16_t(std::clamp(value, -2048, 2047));
    ++index;
  }
  return !bits.Overrun();
}

// Writes one reference's prediction to out in the layout of prediction_: 256 luma samples, then 64
// Cb and 64 Cr.
void VideoDecoder::SliceDecoder::FetchPrediction(const Picture& reference, int address,
                                                 Vector motion, bool fullPel, uint8_t* out) {
  if (fullPel) {
    motion.x *= 2;
    motion.y *= 2;
  }
  const int mbx = address % decoder_.mbWidth_;
  const int mby = address / decoder_.mbWidth_;
  for (int component = 0; component < 3; ++component) {
    const Plane& plane = reference.planes[component];
    const int size = component == 0 ? 16 : 8;
    // Chroma vectors are the luma ones halved toward zero.
    const int vx = component == 0 ? motion.x : motion.x / 2;
    const int vy = component == 0 ? motion.y : motion.y / 2;
    // The shift rounds down and the low bit is the remaining half: -3 becomes -2 plus one half,
    // which is -1.5 samples. Rounding toward zero would point to the wrong sample.
    const int left = (component == 0 ? mbx * 16 : mbx * 8) + (vx >> 1);
    const int top = (component == 0 ? mby * 16 : mby * 8) + (vy >> 1);
    const int halfX = vx & 1;
    const int halfY = vy & 1;
    const int width = plane.pitch;
    const int height = plane.height;
    uint8_t* destination = out + (component == 0 ? 0 : 256 + (component - 1) * 64);
    const uint8_t* source;
    int sourcePitch;
    // A half-sample luma block reads 17 samples each way. The smaller chroma blocks use the same
    // 17-sample pitch.
    uint8_t edge[17 * 17];
    // A half-sample position also reads one extra column or row, which must lie inside the plane
    // too.
    if (left >= 0 && top >= 0 && left + size + halfX <= width && top + size + halfY <= height) {
      source = plane.pixels.data() + size_t(top) * size_t(width) + size_t(left);
      sourcePitch = width;
    } else {
      // Damaged vectors may point outside the picture: clamp the samples read.
      for (int y = 0; y <= size; ++y) {
        const int sy = std::clamp(top + y, 0, height - 1);
        for (int x = 0; x <= size; ++x) {
          const int sx = std::clamp(left + x, 0, width - 1);
          edge[y * 17 + x] = plane.pixels[size_t(sy) * size_t(width) + size_t(sx)];
        }
      }
      source = edge;
      sourcePitch = 17;
    }
    for (int y = 0; y < size; ++y) {
      const uint8_t* row = source + y * sourcePitch;
      const uint8_t* below = row + (halfY ? sourcePitch : 0);
      uint8_t* target = destination + y * size;
      if (!halfX && !halfY) {
        std::memcpy(target, row, size_t(size));
      } else if (!halfX) {
        for (int x = 0; x < size; ++x) target[x] = uint8_t((row[x] + below[x] + 1) >> 1);
      } else if (!halfY) {
        for (int x = 0; x < size; ++x) target[x] = uint8_t((row[x] + row[x + 1] + 1) >> 1);
      } else {
        // Both averages round up at a half: 10 and 11 give 11, and 10, 11, 12 and 13 give 48 >> 2
        // = 12.
        for (int x = 0; x < size; ++x)
          target[x] = uint8_t((row[x] + row[x + 1] + below[x] + below[x + 1] + 2) >> 2);
      }
    }
  }
}

// Builds prediction_ from the current vectors. The references the type names must be set;
// DecodePicture drops P and B pictures that lack theirs.
void VideoDecoder::SliceDecoder::PredictMacroblock(int address, int type) {
  const bool forward = type & kMbForward;
  const bool backward = type & kMbBackward;
  if (forward) {
    FetchPrediction(*forward_, address, vectorPrediction_[0], header_.fullPel[0], prediction_);
  }
  if (backward) {
    uint8_t other[384];
    // With both directions the second prediction needs its own buffer, so the first survives until
    // they are averaged.
    FetchPrediction(*backward_, address, vectorPrediction_[1], header_.fullPel[1],
                    forward ? other : prediction_);
    if (forward) {
      for (int i = 0; i < 384; ++i) prediction_[i] = uint8_t((prediction_[i] + other[i] + 1) >> 1);
    }
  }
}

// Used for skipped macroblocks, which have no residual, so the prediction is the final picture.
void VideoDecoder::SliceDecoder::WritePrediction(int address) {
  const int mbx = address % decoder_.mbWidth_;
  const int mby = address / decoder_.mbWidth_;
  for (int component = 0; component < 3; ++component) {
    Plane& plane = target_.planes[component];
    const int size = component == 0 ? 16 : 8;
    const uint8_t* source = prediction_ + (component == 0 ? 0 : 256 + (component - 1) * 64);
    uint8_t* destination = plane.pixels.data() + size_t(mby * size) * plane.pitch + mbx * size;
    for (int y = 0; y < size; ++y) std::memcpy(destination + y * plane.pitch, source + y * size, size);
  }
}

VideoDecoder::VideoDecoder() {
  std::memcpy(intraMatrix_, kDefaultIntraMatrix, 64);
  std::memset(nonIntraMatrix_, 16, 64);
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::Append(const uint8_t* data, size_t size, int64_t pts) {
  // Erasing only once more than half the buffer is consumed keeps the cost of moving the remaining
  // bytes low. dropped_ grows by the same amount, so stream offsets stay valid.
  if (position_ > 0 && position_ * 2 > buffer_.size()) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(position_));
    dropped_ += position_;
    position_ = 0;
  }
  // Must precede the insert: the mark is the stream offset of the first new byte.
  if (pts != kNoTimestamp && size) marks_.push_back({dropped_ + buffer_.size(), pts});
  buffer_.insert(buffer_.end(), data, data + size);
}

void VideoDecoder::EndOfStream() { ended_ = true; }

// Returns a prefix only when its code byte is in the buffer too, so callers may read index + 3.
size_t VideoDecoder::FindStartCode(size_t from) const {
  for (size_t i = from; i + 3 < buffer_.size(); ++i) {
    // A byte above 1 cannot belong to a prefix, so the three positions that would cover it are
    // skipped at once.
    if (buffer_[i + 2] > 1) {
      i += 2;
      continue;
    }
    if (buffer_[i] == 0 && buffer_[i + 1] == 0 && buffer_[i + 2] == 1) return i;
  }
  return kNoStartCode;
}

bool VideoDecoder::ParseSequenceHeader(const uint8_t* data, size_t size) {
  BitReader bits(data, size);
  const int width = int(bits.Read(12));
  const int height = int(bits.Read(12));
  bits.Skip(4);  // aspect ratio
  const int rateCode = int(bits.Read(4));
  bits.Skip(18);  // bit rate
  const bool marker = bits.ReadFlag();
  bits.Skip(10 + 1);  // buffer size, constrained parameters
  // The matrices are gathered locally so that a refused header leaves the ones in use untouched. A
  // header without its own matrices brings back the defaults.
  uint8_t intra[64];
  uint8_t nonIntra[64];
  std::memcpy(intra, kDefaultIntraMatrix, 64);
  std::memset(nonIntra, 16, 64);
  bool zeroEntry = false;
  if (bits.ReadFlag()) {
    for (int i = 0; i < 64; ++i) intra[kZigZag[i]] = uint8_t(bits.Read(8));
  }
  if (bits.ReadFlag()) {
    for (int i = 0; i < 64; ++i) nonIntra[kZigZag[i]] = uint8_t(bits.Read(8));
  }
  for (int i = 0; i < 64; ++i) zeroEntry |= intra[i] == 0 || nonIntra[i] == 0;
  if (bits.Overrun() || !marker || zeroEntry || width == 0 || height == 0 ||
      width > kMaxVideoWidth || height > kMaxVideoHeight || rateCode == 0 || rateCode > 8) {
    return false;
  }
  std::memcpy(intraMatrix_, intra, 64);
  std::memcpy(nonIntraMatrix_, nonIntra, 64);
  frameRateCode_ = rateCode;
  // A repeated header of the same size keeps the references, so prediction continues across it. A
  // 350x240 picture has 22x15 macroblocks, giving a luma plane of 352x240 and chroma planes of
  // 176x120.
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    mbWidth_ = (width + 15) / 16;
    mbHeight_ = (height + 15) / 16;
    for (Picture& picture : pictures_) {
      for (int component = 0; component < 3; ++component) {
        Plane& plane = picture.planes[component];
        plane.pitch = mbWidth_ * (component == 0 ? 16 : 8);
        plane.height = mbHeight_ * (component == 0 ? 16 : 8);
        plane.pixels.assign(size_t(plane.pitch) * size_t(plane.height), component == 0 ? 0 : 128);
      }
    }
    // Pictures of another size cannot be references.
    past_ = future_ = -1;
    futureShown_ = true;
  }
  return true;
}

int64_t VideoDecoder::TakeTimestamp(size_t start) {
  // Each mark goes to the first picture that starts at or after it.
  const uint64_t at = dropped_ + start;
  int64_t pts = kNoTimestamp;
  // When several marks lie before the picture, the last one wins and the older ones are discarded.
  // With marks at 0 and 2000, a picture at 2500 takes the second.
  while (!marks_.empty() && marks_.front().offset <= at) {
    pts = marks_.front().pts;
    marks_.pop_front();
  }
  return pts;
}

void VideoDecoder::DecodePicture(const uint8_t* data, size_t size, int64_t pts) {
  // data starts after the picture start code and ends before the next start
  // code that is not a slice's.
  BitReader bits(data, size);
  PictureHeader header;
  header.temporalReference = int(bits.Read(10));
  header.type = int(bits.Read(3));
  bits.Skip(16);  // buffer delay
  if (header.type == kTypeP || header.type == kTypeB) {
    header.fullPel[0] = bits.ReadFlag();
    header.fCode[0] = int(bits.Read(3));
    if (header.fCode[0] == 0) return;
  }
  if (header.type == kTypeB) {
    header.fullPel[1] = bits.ReadFlag();
    header.fCode[1] = int(bits.Read(3));
    if (header.fCode[1] == 0) return;
  }
  if (bits.Overrun() || mbWidth_ == 0) return;
  // D pictures and predicted pictures without their references are dropped.
  if (header.type < kTypeI || header.type > kTypeB) return;
  if (header.type == kTypeP && future_ < 0) return;
  if (header.type == kTypeB && (past_ < 0 || future_ < 0)) return;

  int target;
  const Picture* forward = nullptr;
  const Picture* backward = nullptr;
  if (header.type == kTypeB) {
    // The slots 0, 1 and 2 add up to 3, so this is the one neither reference uses: past 0 and
    // future 1 leave 2. It relies on past_ and future_ being different.
    target = 3 - past_ - future_;
    forward = &pictures_[past_];
    backward = &pictures_[future_];
  } else {
    // A new reference replaces the older one; the newer one is shown now
    // unless it was already.
    if (future_ >= 0) {
      // Overwrites the older reference, or takes an unused slot while there is only one. The newer
      // one must survive as the forward reference.
      target = past_ >= 0 ? past_ : (future_ + 1) % 3;
      forward = &pictures_[future_];
    } else {
      target = 0;
    }
  }
  Picture& picture = pictures_[target];
  picture.type = "IPB"[header.type - 1];
  picture.temporalReference = header.temporalReference;
  picture.damaged = false;
  picture.pts = pts;

  SliceDecoder slices(*this, header, picture, forward, backward);
  const size_t headerEnd = (size * 8 - bits.BitsLeft() + 7) / 8;
  size_t offset = headerEnd;
  // Walk the slice start codes inside the picture.
  while (offset + 4 <= size) {
    if (!(data[offset] == 0 && data[offset + 1] == 0 && data[offset + 2] == 1)) {
      ++offset;
      continue;
    }
    const uint8_t code = data[offset + 3];
    size_t end = offset + 4;
    while (end + 3 <= size && !(data[end] == 0 && data[end + 1] == 0 && data[end + 2] == 1)) ++end;
    if (end + 3 > size) end = size;
    // A position below the last macroblock row is refused, and the picture is marked as damaged.
    if (code >= 1 && code <= kLastSliceCode && code <= mbHeight_) {
      BitReader sliceBits(data + offset + 4, end - offset - 4);
      if (!slices.Decode(sliceBits, code)) picture.damaged = true;
    } else {
      picture.damaged = true;
    }
    offset = end;
  }

  // A B picture is shown at once and is never a reference, so past_ and future_ stay as they are.
  if (header.type == kTypeB) {
    ready_ = &picture;
    return;
  }
  // The previous reference is due now, as the B pictures shown before it have been decoded. For
  // decode order I P B B P, the second P releases the first. This must run before future_ is
  // replaced.
  if (future_ >= 0 && !futureShown_) ready_ = &pictures_[future_];
  past_ = future_;
  future_ = target;
  futureShown_ = false;
}

// Hands out pointers into the picture slot, not copies; a later decode may overwrite it.
void VideoDecoder::Show(const Picture& picture, Yuv420Frame& out) const {
  out.width = width_;
  out.height = height_;
  for (int component = 0; component < 3; ++component) {
    out.planes[component] = picture.planes[component].pixels.data();
    out.pitches[component] = picture.planes[component].pitch;
  }
  out.type = picture.type;
  out.temporalReference = picture.temporalReference;
  out.damaged = picture.damaged;
  out.pts = picture.pts;
}

VideoStatus VideoDecoder::Next(Yuv420Frame& out) {
  for (;;) {
    // A waiting picture goes out before more is parsed, because the next decode could reuse its
    // slot or replace ready_.
    if (ready_) {
      Show(*ready_, out);
      // Prevents the newest reference from being shown again when the next one arrives. A
      // reference that has already moved to past_ does not match here.
      if (future_ >= 0 && ready_ == &pictures_[future_]) futureShown_ = true;
      ready_ = nullptr;
      return VideoStatus::kFrame;
    }
    const size_t start = FindStartCode(position_);
    if (start == kNoStartCode) {
      if (!ended_) return VideoStatus::kNeedData;
      position_ = buffer_.size();
      // At the end no further reference will release the last one, so it is released here. Later
      // calls then return kEnd.
      if (future_ >= 0 && !futureShown_) {
        ready_ = &pictures_[future_];
        continue;
      }
      return VideoStatus::kEnd;
    }
    const uint8_t code = buffer_[start + 3];
    size_t end = FindStartCode(start + 4);
    if (code == kPictureCode) {
      // Slices belong to their picture, so the unit extends to the first code that is not a
      // slice's.
      while (end != kNoStartCode && buffer_[end + 3] >= 1 && buffer_[end + 3] <= kLastSliceCode) {
        end = FindStartCode(end + 4);
      }
    }
    if (end == kNoStartCode) {
      if (!ended_) {
        // The unit may be incomplete, so parsing resumes at its start code once more bytes arrive.
        // The last picture therefore waits for a following start code or EndOfStream.
        position_ = start;
        return VideoStatus::kNeedData;
      }
      end = buffer_.size();
    }
    // Moved on before parsing, so a refused header is not read again by the next call.
    position_ = end;
    const uint8_t* body = buffer_.data() + start + 4;
    const size_t bodySize = end - start - 4;
    if (code == kSequenceHeaderCode) {
      if (!ParseSequenceHeader(body, bodySize)) return VideoStatus::kDamaged;
    } else if (code == kPictureCode) {
      DecodePicture(body, bodySize, TakeTimestamp(start));
    } else if (code == kSequenceEndCode) {
      // A sequence end also releases the last reference, as no B picture before it can follow.
      if (future_ >= 0 && !futureShown_) ready_ = &pictures_[future_];
    }
  }
}

}  // namespace mpeg
