#pragma once
// The full names of the heroines (game content): heroine h is staff row
// h - 1, so the staff rows 1-13 shown on the support selection's panels are
// heroines 2-14.
#include <cstdint>

// The name of heroine 1-15; empty for any other number.
const char* HeroineFullName(int32_t heroine);
// The name of staff row 1-13; empty for any other row.
const char* StaffFullName(int32_t row);
