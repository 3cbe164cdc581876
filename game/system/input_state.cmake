# The game's input record, for the game module and its tests: include this
# file from the folder that links it. game_input_state is portable and finds
# the device through InputStateEntries(); game_input_state_host (Windows)
# answers it from the host's service table.
include_guard(GLOBAL)

engine_portable_library(game_input_state SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_state.cpp)

if(WIN32)
  # An object file, not an archive member: the record's library, linked after
  # it, is what asks for it.
  add_library(game_input_state_entries OBJECT ${CMAKE_CURRENT_LIST_DIR}/input_state_host.cpp)
  target_link_libraries(game_input_state_entries PUBLIC engine_options)
  add_library(game_input_state_host INTERFACE)
  target_link_libraries(game_input_state_host INTERFACE
    $<TARGET_OBJECTS:game_input_state_entries> game_input_state plugin_entry)
endif()
