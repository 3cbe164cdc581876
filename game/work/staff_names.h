#pragma once
// The full names of the staff rows 1-13 shown on the support selection's
// panels (game content).
#include <cstdint>

// The name of staff row 1-13; empty for any other row.
const char* StaffFullName(int32_t row);
