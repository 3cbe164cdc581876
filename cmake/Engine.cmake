# Build rules shared by every module and test.
#
# Two builds use these rules: the Windows build (toolchain-i686-mingw.cmake),
# which makes the program folder and runs every test under Wine, and the
# native build, which compiles only the portable libraries and their tests,
# with sanitizers.

set(ENGINE_DIST ${CMAKE_BINARY_DIR}/dist)
set(ENGINE_TEST_BIN ${CMAKE_BINARY_DIR}/tests/bin)
set(ENGINE_LIB_DIR ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${ENGINE_LIB_DIR})

if(WIN32)
  # Tests run in this build's own Wine environment (tools/wine-env).
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINE_ENV_DIR=${CMAKE_BINARY_DIR}/wine
      ${PROJECT_SOURCE_DIR}/tools/winerun)
endif()

add_library(engine_options INTERFACE)
target_include_directories(engine_options INTERFACE ${PROJECT_SOURCE_DIR})
# Sources are UTF-8; string literals become Shift-JIS (code page 932) bytes.
# The fuzz build (clang, which has only UTF-8 for the execution character set)
# keeps literals in UTF-8: the readers it drives take their bytes from input.
target_compile_options(engine_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter -finput-charset=UTF-8)
option(ENGINE_FUZZ "Build the libFuzzer targets of the portable readers (clang)" OFF)
if(NOT ENGINE_FUZZ)
  # TRANSLIT: libstdc++'s <chrono> holds a literal micro sign, which CP932 lacks.
  target_compile_options(engine_options INTERFACE -fexec-charset=CP932//TRANSLIT)
endif()

if(WIN32)
  # Single- and double-precision results must truncate as SSE does, not as x87.
  target_compile_options(engine_options INTERFACE -msse2 -mfpmath=sse)
  target_compile_definitions(engine_options INTERFACE
    WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # Runtime linking, as tests/abi checks it:
  # - libgcc shared: the DWARF-2 unwinder must be one per process, or an
  #   exception thrown in one module and caught in another terminates;
  # - libstdc++ static: each module keeps its own global operator new and
  #   delete, which a module may route to the host allocator;
  # - winpthread shared: one thread library per process.
  target_link_options(engine_options INTERFACE -shared-libgcc -static-libstdc++)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_dw2-1.dll
    OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE _winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(dll IN ITEMS ${_libgcc} ${_winpthread})
    if(NOT IS_ABSOLUTE ${dll} OR NOT EXISTS ${dll})
      message(FATAL_ERROR "runtime library not found: ${dll}")
    endif()
  endforeach()
  set(ENGINE_RUNTIME_DLLS ${_libgcc} ${_winpthread} CACHE INTERNAL "")
else()
  option(ENGINE_SANITIZE "Build the native libraries and tests with ASan and UBSan" ON)
  if(ENGINE_SANITIZE)
    target_compile_options(engine_options INTERFACE
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(engine_options INTERFACE -fsanitize=address,undefined)
  endif()
  if(ENGINE_FUZZ)
    # Coverage feedback from every library the targets link.
    target_compile_options(engine_options INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endif()

# Copies the runtime DLLs beside programs in DIR (Windows build only).
function(engine_stage_runtime dir)
  if(WIN32)
    file(COPY ${ENGINE_RUNTIME_DLLS} DESTINATION ${dir})
  endif()
endfunction()

# A static library of format or algorithm code that includes no Windows
# header; it builds in both builds.
function(engine_portable_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC engine_options ${A_LIBS})
endfunction()

# A DLL named OUTPUT_NAME (default: the target's name) in OUT_DIR.
function(engine_dll name out_dir output_name sources libs)
  if(NOT output_name)
    set(output_name ${name})
  endif()
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${output_name}
    RUNTIME_OUTPUT_DIRECTORY ${out_dir} ARCHIVE_OUTPUT_DIRECTORY ${ENGINE_LIB_DIR}/${name})
  target_link_libraries(${name} PRIVATE engine_options ${libs})
endfunction()

# A plug-in DLL. FOLDER is its place in the program folder ("device",
# "device/codec", "device/extend", "device/driver"); OUTPUT_DIR stages it
# elsewhere instead (tests' own program folders). Plug-ins export nothing.
function(engine_plugin name)
  cmake_parse_arguments(A "" "FOLDER;OUTPUT_DIR;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${ENGINE_DIST}/${A_FOLDER})
  endif()
  engine_dll(${name} ${A_OUTPUT_DIR} "${A_OUTPUT_NAME}" "${A_SOURCES}" "${A_LIBS}")
  target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols)
endfunction()

# A DLL that exports exactly the symbols its sources mark dllexport (the game
# module and test modules).
function(engine_module name)
  cmake_parse_arguments(A "" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${ENGINE_DIST})
  endif()
  engine_dll(${name} ${A_OUTPUT_DIR} "${A_OUTPUT_NAME}" "${A_SOURCES}" "${A_LIBS}")
endfunction()

# A resource drawn at build time: the build machine's compiler builds a
# generator from SOURCES, which writes FILE; windres compiles RC_LINE (which
# names FILE) into an object. TARGET is an INTERFACE library whose users link
# that object as an object file (an archive member would be dropped).
function(engine_generated_resource target)
  cmake_parse_arguments(A "" "FILE;RC_LINE;COMMENT" "SOURCES;DEPENDS" ${ARGN})
  find_program(ENGINE_HOST_CXX NAMES g++ c++ REQUIRED)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(generated ${dir}/${A_FILE})
  set(rc ${dir}/${target}.rc)
  set(object ${dir}/${target}.o)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${rc} "${A_RC_LINE}\n")
  list(TRANSFORM A_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  add_custom_command(OUTPUT ${generated}
    COMMAND ${ENGINE_HOST_CXX} -std=c++20 -I${PROJECT_SOURCE_DIR} ${sources} -o ${dir}/generator
    COMMAND ${dir}/generator ${generated}
    DEPENDS ${A_SOURCES} ${A_DEPENDS}
    COMMENT "${A_COMMENT}")
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -I ${dir} -i ${rc} -o ${object}
    DEPENDS ${generated} ${rc})
  add_custom_target(${target}_object DEPENDS ${object})
  add_library(${target} INTERFACE)
  target_sources(${target} INTERFACE ${object})
  add_dependencies(${target} ${target}_object)
endfunction()

# A GoogleTest executable registered with CTest. PORTABLE tests build in both
# builds (and run under Wine in the Windows build); the others only in the
# Windows build. LOCKS names CTest resource locks for tests that must not run
# at the same time (the single-instance event, the shared block, the display).
function(engine_test name)
  cmake_parse_arguments(A "PORTABLE;CUSTOM_MAIN" "TIMEOUT;WORKING_DIRECTORY" "SOURCES;LIBS;LOCKS;DEPENDS;ARGS" ${ARGN})
  if(NOT WIN32 AND NOT A_PORTABLE)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ENGINE_TEST_BIN})
  if(A_CUSTOM_MAIN)
    target_link_libraries(${name} PRIVATE engine_options GTest::gtest ${A_LIBS})
  else()
    target_link_libraries(${name} PRIVATE engine_options test_main ${A_LIBS})
  endif()
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  if(NOT A_WORKING_DIRECTORY)
    set(A_WORKING_DIRECTORY ${ENGINE_TEST_BIN})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${A_ARGS} WORKING_DIRECTORY ${A_WORKING_DIRECTORY})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  if(A_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${A_LOCKS}")
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in
# name order, leaving out those named in EXCEPT; tests/ mirrors the source
# folders this way.
function(engine_add_subfolders)
  cmake_parse_arguments(A "" "" "EXCEPT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    get_filename_component(leaf ${dir} NAME)
    if(NOT leaf IN_LIST A_EXCEPT AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# A benchmark: a native program (not a test) that times our code against the
# usual library on the same input and prints rates and ratios. Native build
# only; its name ends in _benchmark, which is how tools/bench finds it among
# the test programs to run it in an optimised build without sanitizers.
function(engine_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  if(NOT name MATCHES "_benchmark$")
    message(FATAL_ERROR "a benchmark's name ends in _benchmark: ${name}")
  endif()
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ENGINE_TEST_BIN})
  target_link_libraries(${name} PRIVATE engine_options ${A_LIBS})
endfunction()

# A libFuzzer target: SOURCES define LLVMFuzzerTestOneInput over LIBS. In the
# fuzz build (ENGINE_FUZZ, tools/fuzz) it is a fuzzer in fuzz/bin, and SEEDS,
# a program of the project's writers, writes its first corpus into
# fuzz/seeds/NAME at build time. In the native build the same entry function
# runs as a test over every input kept in tests/fuzz/regressions/NAME and
# over the seeds.
function(engine_fuzz_target name)
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  set(regressions ${PROJECT_SOURCE_DIR}/tests/fuzz/regressions/${name})
  if(ENGINE_FUZZ)
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
    target_link_libraries(${name} PRIVATE engine_options ${A_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(A_SEEDS)
      set(seeds ${CMAKE_BINARY_DIR}/fuzz/seeds/${name})
      add_custom_command(OUTPUT ${seeds}/.written
        COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
        COMMAND ${A_SEEDS} ${name} ${seeds}
        COMMAND ${CMAKE_COMMAND} -E touch ${seeds}/.written
        DEPENDS ${A_SEEDS}
        COMMENT "Writing the seeds of ${name}")
      add_custom_target(${name}_seeds DEPENDS ${seeds}/.written)
      add_dependencies(${name} ${name}_seeds)
    endif()
  else()
    add_executable(${name}_regressions ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/regression_main.cpp)
    set_target_properties(${name}_regressions PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ENGINE_TEST_BIN})
    target_link_libraries(${name}_regressions PRIVATE engine_options ${A_LIBS})
    set(folders ${regressions})
    if(A_SEEDS)
      # The seeds too: valid inputs through the same entry, under the sanitizers.
      set(seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds/${name})
      add_test(NAME ${name}_seeds COMMAND ${A_SEEDS} ${name} ${seeds})
      set_tests_properties(${name}_seeds PROPERTIES FIXTURES_SETUP ${name}_seeds)
      list(APPEND folders ${seeds})
    endif()
    add_test(NAME ${name}_regressions COMMAND ${name}_regressions ${folders})
    set_tests_properties(${name}_regressions PROPERTIES TIMEOUT 120)
    if(A_SEEDS)
      set_tests_properties(${name}_regressions PROPERTIES FIXTURES_REQUIRED ${name}_seeds)
    endif()
  endif()
endfunction()
