#pragma once
// The graphics device's vertex shader as a vs_1_1 token stream (the driver
// library's resource of type 512, id 1001).
//
// Inputs v0 position, v1 colour, v2 texture coordinate. Constants: c0-c3 the
// view × projection rows, c4-c7 the world rows, c8 the diffuse colour, c9 the
// added colour, c10 the brightness (r, g, b, w). Outputs: position
// p × world × view-projection; diffuse d × c8 with its rgb × c10.w; specular
// rgb c9.rgb × c9.a × c10.w + c10.rgb and a c9.a × c10.w; texture
// coordinates 0 and 1 from v2.
#include <cstdint>
#include <vector>

inline constexpr uint16_t kVertexShaderResourceType = 512;
inline constexpr uint16_t kVertexShaderResourceId = 1001;

// Constant registers.
inline constexpr int kShaderViewProjection = 0;
inline constexpr int kShaderWorld = 4;
inline constexpr int kShaderDiffuse = 8;
inline constexpr int kShaderAddColour = 9;
inline constexpr int kShaderBrightness = 10;

std::vector<uint32_t> VertexShaderTokens();
