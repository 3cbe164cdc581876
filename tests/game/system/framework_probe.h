#pragma once
// The framework's layers, pixel operations, BMP writer and click map in the
// real program (probe mode "pixels"): answers 0 when every check passed,
// else the number of the first failed one.
int ProbeFrameworkPixels();
