# The host's own service-table entries: memory, timer, process and signals,
# information. The portable sources need HOST_MEMORY_PORTABLE_SOURCES; the
# Windows ones need HOST_MEMORY_WINDOWS_SOURCES and link HOST_SERVICES_WINDOWS_LIBS.
set(HOST_SERVICES_PORTABLE_SOURCES
  ${PROJECT_SOURCE_DIR}/host/services/game_clock.cpp
  ${PROJECT_SOURCE_DIR}/host/services/memory_buffer_service.cpp
  ${PROJECT_SOURCE_DIR}/host/services/signal_rules.cpp
  ${PROJECT_SOURCE_DIR}/host/services/system_information.cpp)
set(HOST_SERVICES_WINDOWS_SOURCES
  ${PROJECT_SOURCE_DIR}/host/services/heap_memory_service.cpp
  ${PROJECT_SOURCE_DIR}/host/services/information_service.cpp
  ${PROJECT_SOURCE_DIR}/host/services/process_service.cpp
  ${PROJECT_SOURCE_DIR}/host/services/timer_service.cpp)
set(HOST_SERVICES_WINDOWS_LIBS winmm)
