/*
 * Copies the argument words below a stack pointer rounded down to 16 and then lowered by the
 * misalignment, calls the function, and restores the stack from %ebp, whatever was subtracted.
 */
#include "tests/driver/kernels/stack_offset_call.h"

#if defined(__i386__)
asm(R"(
  .text
  .globl _CallWithStackOffset
_CallWithStackOffset:
  push %ebp
  mov %esp, %ebp
  push %esi
  push %edi
  mov 12(%ebp), %esi
  mov 16(%ebp), %ecx
  lea 0(,%ecx,4), %edi
  sub %edi, %esp
  and $-16, %esp
  sub 20(%ebp), %esp
  xor %edi, %edi
1:
  cmp %ecx, %edi
  jge 2f
  mov (%esi,%edi,4), %eax
  mov %eax, (%esp,%edi,4)
  inc %edi
  jmp 1b
2:
  call *8(%ebp)
  lea -8(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebp
  ret
)");
#endif
