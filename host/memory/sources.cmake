# The host allocator and the memory routines. The portable part builds in both
# builds; the Windows part supplies the arena and the heaps.
set(HOST_MEMORY_PORTABLE_SOURCES
  ${PROJECT_SOURCE_DIR}/host/memory/aligned_heap.cpp
  ${PROJECT_SOURCE_DIR}/host/memory/cpu_level.cpp
  ${PROJECT_SOURCE_DIR}/host/memory/memory_routines.cpp
  ${PROJECT_SOURCE_DIR}/host/memory/pool_allocator.cpp)
set(HOST_MEMORY_WINDOWS_SOURCES
  ${PROJECT_SOURCE_DIR}/host/memory/host_allocator.cpp)
