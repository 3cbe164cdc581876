#pragma once
// Runs a function under a structured-exception frame of its own. C++ catch
// clauses of this toolchain never see hardware faults (access violation,
// integer division by zero), so a fault that nothing inside handles would end
// the process without the host's tear-down; under this frame it ends only
// the function.

// 0 with the function's answer in *result; -1 when a structured exception
// left it (*result untouched). BODY must let no C++ exception out: unwinding
// past the frame would leave it registered.
int RunUnderFaultGuard(int (*body)(void*) noexcept, void* argument, int* result);
