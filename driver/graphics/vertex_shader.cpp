#include "driver/graphics/vertex_shader.h"

namespace {

// Register types of the shader token format.
enum RegisterType : uint32_t {
  kTemp = 0,
  kInput = 1,
  kConst = 2,
  kRasterOut = 4,      // 0: position
  kAttributeOut = 5,   // 0: diffuse, 1: specular
  kTexCoordOut = 6,
};

enum Opcode : uint32_t { kMov = 1, kMad = 4, kMul = 5, kDcl = 31, kEnd = 0xFFFF };

// Declaration usages.
enum Usage : uint32_t { kPosition = 0, kTexCoord = 5, kColour = 10 };

constexpr uint32_t kAll = 0xF;     // write mask x, y, z, w
constexpr uint32_t kXyz = 0x7;
constexpr uint32_t kW = 0x8;
constexpr uint32_t kIdentity = 0xE4;  // swizzle x, y, z, w
constexpr uint32_t Replicate(uint32_t component) { return component * 0x55; }

constexpr uint32_t Register(RegisterType type, uint32_t number) {
  return 0x80000000u | (type & 7) << 28 | (type & 0x18) << 8 | number;
}
constexpr uint32_t Dst(RegisterType type, uint32_t number, uint32_t mask = kAll) {
  return Register(type, number) | mask << 16;
}
constexpr uint32_t Src(RegisterType type, uint32_t number, uint32_t swizzle = kIdentity) {
  return Register(type, number) | swizzle << 16;
}

class Writer {
 public:
  void Version() { tokens_.push_back(0xFFFE0101); }  // vs_1_1
  void Declare(Usage usage, uint32_t input) {
    tokens_.insert(tokens_.end(), {kDcl, 0x80000000u | usage, Dst(kInput, input)});
  }
  void Op(Opcode op, uint32_t dst, uint32_t a) { tokens_.insert(tokens_.end(), {op, dst, a}); }
  void Op(Opcode op, uint32_t dst, uint32_t a, uint32_t b) {
    tokens_.insert(tokens_.end(), {op, dst, a, b});
  }
  void Op(Opcode op, uint32_t dst, uint32_t a, uint32_t b, uint32_t c) {
    tokens_.insert(tokens_.end(), {op, dst, a, b, c});
  }
  // dst = v × M for a row vector v and the matrix whose rows are in
  // registers rows..rows+3: four products, as the rows are not columns.
  void RowTransform(uint32_t dst, RegisterType vectorType, uint32_t vector, uint32_t rows,
                    uint32_t scratch) {
    Op(kMul, Dst(kTemp, scratch), Src(vectorType, vector, Replicate(0)), Src(kConst, rows));
    Op(kMad, Dst(kTemp, scratch), Src(vectorType, vector, Replicate(1)), Src(kConst, rows + 1),
       Src(kTemp, scratch));
    Op(kMad, Dst(kTemp, scratch), Src(vectorType, vector, Replicate(2)), Src(kConst, rows + 2),
       Src(kTemp, scratch));
    Op(kMad, dst, Src(vectorType, vector, Replicate(3)), Src(kConst, rows + 3),
       Src(kTemp, scratch));
  }
  std::vector<uint32_t> Finish() {
    tokens_.push_back(kEnd);
    return std::move(tokens_);
  }

 private:
  std::vector<uint32_t> tokens_;
};

}  // namespace

std::vector<uint32_t> VertexShaderTokens() {
  Writer w;
  w.Version();
  w.Declare(kPosition, 0);
  w.Declare(kColour, 1);
  w.Declare(kTexCoord, 2);
  // r0 = p × world (position w is 1 by the declaration's expansion).
  w.RowTransform(Dst(kTemp, 0), kInput, 0, kShaderWorld, 1);
  // oPos = r0 × view-projection.
  w.RowTransform(Dst(kRasterOut, 0), kTemp, 0, kShaderViewProjection, 1);
  // One constant register per instruction: take c10 into r3 first.
  w.Op(kMov, Dst(kTemp, 3), Src(kConst, kShaderBrightness));
  // Diffuse: d × c8, then rgb × c10.w.
  w.Op(kMul, Dst(kTemp, 2), Src(kInput, 1), Src(kConst, kShaderDiffuse));
  w.Op(kMul, Dst(kTemp, 2, kXyz), Src(kTemp, 2), Src(kTemp, 3, Replicate(3)));
  w.Op(kMov, Dst(kAttributeOut, 0), Src(kTemp, 2));
  // Specular: r4 = c9.a × c10.w; rgb = c9.rgb × r4 + c10.rgb, a = r4.
  w.Op(kMul, Dst(kTemp, 4), Src(kConst, kShaderAddColour, Replicate(3)), Src(kTemp, 3, Replicate(3)));
  w.Op(kMad, Dst(kAttributeOut, 1, kXyz), Src(kConst, kShaderAddColour), Src(kTemp, 4),
       Src(kTemp, 3));
  w.Op(kMov, Dst(kAttributeOut, 1, kW), Src(kTemp, 4));
  w.Op(kMov, Dst(kTexCoordOut, 0), Src(kInput, 2));
  w.Op(kMov, Dst(kTexCoordOut, 1), Src(kInput, 2));
  return w.Finish();
}
