#pragma once
// Ideal processors by thread role.

// The processor a thread of ROLE prefers on a machine with PROCESSORS
// processors (roles as in ThreadRole).
int IdealProcessor(int role, int processors);

// Mask of the N lowest processors (all 32 bits for 32 or more).
unsigned ProcessorMask(int processors);
