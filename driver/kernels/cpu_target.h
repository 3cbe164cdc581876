#pragma once
// Function attributes for the CPU-level variants of the kernels and the matrix
// routines.
//
// Threads that the system's media filters start enter our code with a stack
// aligned to 4 bytes only, so on the 32-bit build every variant realigns its
// stack on entry before it may spill a vector register.
#if defined(__i386__)
#define CPU_ENTRY __attribute__((force_align_arg_pointer))
#else
#define CPU_ENTRY
#endif

#define PLAIN_FORM CPU_ENTRY
#define MMX_FORM CPU_ENTRY __attribute__((target("mmx")))
#define SSE_FORM CPU_ENTRY __attribute__((target("sse")))
#define SSE2_FORM CPU_ENTRY __attribute__((target("sse2")))

// The x87 forms compute with the FPU even though the 32-bit build defaults to
// SSE arithmetic; the 64-bit ABI has no x87 float form, so there they are
// plain scalar code.
#if defined(__i386__)
#define X87_FORM CPU_ENTRY __attribute__((target("no-sse,fpmath=387")))
#else
#define X87_FORM CPU_ENTRY
#endif
