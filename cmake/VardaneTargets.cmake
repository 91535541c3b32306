# Helpers that give every target of the game the same flags.
# Sources are globbed per folder, so adding a class is adding its two files.

function(vr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # In a unity batch every source is an included file, and GCC then warns of each test fixture in an
  # anonymous namespace; that warning only holds for real headers.
  if(VR_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Precompiled headers: the system headers most sources share (the standard library, TinyXML, OGRE's math),
# compiled once per build into `vr_pch` and reused by every library; the tests get their own set with
# GoogleTest and the test paths. Every target has the same flags, so one header serves all. OGRE's scene
# classes stay out: they made the test header 250 MB, and a test batch that uses none of them took 60 % longer
# with it (19.0 s of processor time against 30.6 s), more than the view batches saved.
option(VR_PCH "Precompile the system headers the sources share" ON)
set(VR_PCH_HEADERS
  <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <functional> <fstream> <iostream> <limits> <map> <memory>
  <set> <sstream> <string> <unordered_map> <utility> <vector>
  <tinyxml.h> <OgreVector.h> <OgreQuaternion.h> <OgreColourValue.h>)

# The include folders the shared headers need, without linking their libraries.
function(vr_pch_includes target)
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:OgreMain,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

function(vr_use_pch target owner)
  if(VR_PCH)
    vr_pch_includes(${target})
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# vr_pch_owner(name [HEADERS ...] [LIBS ...]): the target that compiles one shared header set.
function(vr_pch_owner name)
  cmake_parse_arguments(VR "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_owner.cpp)
  target_link_libraries(${name} PRIVATE ${VR_LIBS})
  vr_pch_includes(${name})
  vr_warnings(${name})
  if(VR_PCH)
    target_precompile_headers(${name} PRIVATE ${VR_HEADERS})
  endif()
endfunction()

# Unity batches: a library's or test program's sources are compiled up to VR_UNITY_BATCH at a time, each batch
# one generated file that includes them by their path below the checkout (never an absolute path, so a
# checkout in another folder hits the compiler cache). The shared headers and templates are then compiled once
# a batch. cmake/unity_batches.py renames the sources' file-local names inside a batch where that is safe and
# keeps sources whose other file-local names meet in different batches; it reads the
# sources when CMake configures, so after adding such a name to a source, configure again (scripts/test always
# does).
# The system's interpreter when there is one: a version manager's shim costs a second per call.
if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 COMPONENTS Interpreter)
option(VR_UNITY "Compile sources in batches" ${Python3_Interpreter_FOUND})
# Twenty a batch: two batches of ten test sources compiled as one took a fifth less than apart (the shared
# project headers and GoogleTest's templates are parsed once).
# Not a cache entry: every build folder batches alike, or a clone's objects would never meet the developer's in
# the compiler cache.
set(VR_UNITY_BATCH 20)
# Every name the checkout's headers use: a batch never renames one of them (see unity_batches.py).
set(VR_UNITY_HEADER_NAMES ${CMAKE_BINARY_DIR}/unity_header_names.txt)
if(VR_UNITY)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_batches.py
            --header-names ${PROJECT_SOURCE_DIR} ${VR_UNITY_HEADER_NAMES}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the header names for the unity batches could not be written")
  endif()
endif()

# vr_unity_sources(out target root sources...): the batch files for `sources` (all below `root`), and the
# sources that must be compiled on their own.
function(vr_unity_sources out target root)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}.sources)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${text}\n")
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_batches.py
            ${root} ${CMAKE_CURRENT_BINARY_DIR}/unity ${target} ${VR_UNITY_BATCH} ${list_file}
            ${VR_UNITY_HEADER_NAMES}
    OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "unity batches of ${target} could not be written")
  endif()
  string(REPLACE "\n" ";" files "${files}")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The sources a target compiles: the batches when unity builds are on, else the sources themselves. Only
# sources of the checkout are batched (generated ones, and those whose property VR_UNITY_ALONE is set, are
# compiled on their own).
function(vr_compiled_sources out target)
  if(NOT VR_UNITY)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  # The batches name their sources from the checkout's root ("src/...", "tests/...").
  set(root ${PROJECT_SOURCE_DIR})
  set(inside "")
  set(outside "")
  foreach(src ${ARGN})
    string(FIND "${src}" "${root}/" at)
    string(FIND "${src}" "${CMAKE_BINARY_DIR}/" generated)
    get_source_file_property(alone ${src} VR_UNITY_ALONE)
    if(at EQUAL 0 AND NOT generated EQUAL 0 AND NOT alone)
      list(APPEND inside ${src})
    else()
      list(APPEND outside ${src})
    endif()
  endforeach()
  vr_unity_sources(compiled ${target} ${root} ${inside})
  # The batched originals stay in the target, unbuilt, so IDEs still see them.
  set(batched ${inside})
  list(REMOVE_ITEM batched ${compiled})
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set(${out} ${compiled} ${outside} ${batched} PARENT_SCOPE)
endfunction()

# The batches include their sources from the checkout's root.
function(vr_unity_includes target)
  if(VR_UNITY)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# vr_library(name [SOURCES ...] [EXCLUDE ...] [LIBS ...]): one static library for the calling folder.
# Without SOURCES it takes every .cpp of the folder, less those named in EXCLUDE.
function(vr_library name)
  cmake_parse_arguments(VR "" "" "SOURCES;EXCLUDE;LIBS" ${ARGN})
  if(NOT VR_SOURCES)
    file(GLOB VR_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(ex ${VR_EXCLUDE})
      list(REMOVE_ITEM VR_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
  endif()
  if(VR_PRESENTATION_LAYER)
    set_property(GLOBAL APPEND PROPERTY VR_PRESENTATION_LIBRARIES ${name})
  endif()
  if(VR_SOURCES)
    vr_compiled_sources(compiled ${name} ${VR_SOURCES})
    add_library(${name} STATIC ${compiled})
    vr_unity_includes(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${VR_LIBS})
    vr_warnings(${name})
    vr_use_pch(${name} vr_pch)
  else()
    # A subsystem with no code yet still exists as a target, so others can link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${VR_LIBS})
  endif()
endfunction()

# vr_test(name [SOURCES ...] [SOURCES_DIR dir] LIBS ... [WINDOW [OWN_DISPLAY]] [PER_TEST]): a GoogleTest
# program discovered by CTest. Without SOURCES it takes every .cpp of SOURCES_DIR (default: the calling
# folder). WINDOW marks tests that need a display; OWN_DISPLAY those that start an X server of their own and so
# run beside each other. In the sanitizer build a program is one CTest test unless PER_TEST (for programs
# whose tests are long enough to be worth spreading over the cores).
function(vr_test name)
  cmake_parse_arguments(VR "WINDOW;OWN_DISPLAY;SERIAL;PER_TEST" "SOURCES_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT VR_SOURCES_DIR)
    set(VR_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT VR_SOURCES)
    file(GLOB VR_SOURCES CONFIGURE_DEPENDS ${VR_SOURCES_DIR}/*.cpp)
  endif()
  if(NOT VR_SOURCES)
    return()
  endif()
  vr_compiled_sources(compiled ${name} ${VR_SOURCES})
  add_executable(${name} ${compiled})
  vr_unity_includes(${name})
  target_link_libraries(${name} PRIVATE ${VR_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  vr_use_test_paths(${name})
  vr_warnings(${name})
  # A window test without a display skips (GoogleTest's "[  SKIPPED ]" line), and CTest reports it as skipped,
  # not passed: scripts/test fails a window stage in which any was skipped.
  set(window_skip SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  # A window test's name leaves out its parameter's printed value (a name with blanks has no line in CTest's
  # record of test lengths, which orders the next run's tests longest first).
  if(VR_WINDOW AND VR_OWN_DISPLAY AND VR_SERIAL)
    # Tests that measure the game in real time (what it plays into a sound capture) run alone.
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${VR_TEST_FIXTURES_MIRROR} NO_PRETTY_VALUES
      PROPERTIES LABELS window RUN_SERIAL TRUE ${window_skip}
      DISCOVERY_TIMEOUT 60)
  elseif(VR_WINDOW AND VR_OWN_DISPLAY)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${VR_TEST_FIXTURES_MIRROR} NO_PRETTY_VALUES
      PROPERTIES LABELS window ${window_skip}
      DISCOVERY_TIMEOUT 60)
  elseif(VR_WINDOW)
    # Window tests share one display (windows found by title, keyboard focus): one at a time.
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${VR_TEST_FIXTURES_MIRROR} NO_PRETTY_VALUES
      PROPERTIES LABELS window RESOURCE_LOCK display ${window_skip}
      DISCOVERY_TIMEOUT 60)
  elseif(VR_SANITIZE AND NOT VR_PER_TEST)
    # A process costs more than most of its tests before its first one runs (loading the program, its
    # static set-up; under the sanitizers half a second of relocations, shadow memory and the runtime's
    # globals): a program runs its tests in one process, in order, which also shows a test that leaves state
    # behind for the next. Only programs marked PER_TEST, whose tests are long, get a process per test.
    # Registered once every folder is read: a folder adds programs to the suite by hand after vr_test, and a
    # program the suite does not build gets no test.
    vr_sanitizer_suite_add(${name} ${VR_LIBS})
    # (A deferred call reads its arguments when it runs: EVAL puts the values in now.)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL vr_whole_program_test [[${name}]] [[${VR_TEST_FIXTURES_MIRROR}]])")
  elseif(NOT VR_PER_TEST)
    # The plain build alike (see above): on two cores the per-test processes were half the headless stage.
    vr_sanitizer_suite_add(${name} ${VR_LIBS})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${VR_TEST_FIXTURES_MIRROR})
    set_tests_properties(${name} PROPERTIES LABELS headless)
  else()
    vr_sanitizer_suite_add(${name} ${VR_LIBS})
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${VR_TEST_FIXTURES_MIRROR}
      PROPERTIES LABELS headless
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

function(vr_whole_program_test name folder)
  get_target_property(suite vr_sanitizer_suite MANUALLY_ADDED_DEPENDENCIES)
  if(suite AND name IN_LIST suite)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${folder})
    set_tests_properties(${name} PROPERTIES LABELS headless)
  endif()
endfunction()

# The sanitizer stage builds `vr_sanitizer_suite`: every test program that links no presentation library
# directly (those a headless-only build has), plus what a caller adds by hand (the window-free e2e tests).
function(vr_sanitizer_suite_add name)
  get_property(presentation GLOBAL PROPERTY VR_PRESENTATION_LIBRARIES)
  foreach(lib ${ARGN})
    if(lib IN_LIST presentation)
      return()
    endif()
  endforeach()
  add_dependencies(vr_sanitizer_suite ${name})
endfunction()

# The test code itself is compiled unoptimised, in every build: the optimiser over the test bodies (GoogleTest's
# and GoogleMock's macros expand to much code) was the dearest part of the build (measured on a batch of GUI
# tests: -O2 1.6 times and -O1 1.5 times as long as -O0 without its precompiled header), and the tests spend
# their time in the code under test, which stays at the build's level. The test headers' owner takes the same
# flags, or its precompiled header would not be used.
# Under the sanitizers the test code keeps AddressSanitizer but not the undefined-behaviour checks, which the
# code under test keeps: in a batch of test bodies they cost near a third of its compile (19.6 s with both, 13.9 s
# with AddressSanitizer alone) and look for faults in the tests' own arithmetic, not the game's.
function(vr_test_code_flags target)
  target_compile_options(${target} PRIVATE -O0)
  if(VR_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# A test program (or a tool the tests run) learns its folders from `vr_test_paths` (tests/support/TestPaths.h):
# with the precompiled test headers, which carry it, or as a forced include without them.
function(vr_use_test_paths target)
  vr_test_code_flags(${target})
  target_link_libraries(${target} PRIVATE vr_test_paths)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(VR_PCH)
    vr_use_pch(${target} vr_test_pch)
  else()
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.h)
  endif()
endfunction()

# vr_mirror_tree(source mirror [SKIP regex]): the folders of `source` made again under `mirror`, each file a
# link to the source's. Tests run in mirrors, so what they write stays in the build folder. Links whose file
# has gone are removed; files matching SKIP (what the game writes there itself) are not linked.
function(vr_mirror_tree source mirror)
  cmake_parse_arguments(VR "" "SKIP" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${source} ${source}/*)
  foreach(f ${files})
    if(VR_SKIP AND f MATCHES "${VR_SKIP}")
      continue()
    endif()
    if(NOT EXISTS ${mirror}/${f} AND NOT IS_SYMLINK ${mirror}/${f})
      get_filename_component(dir ${mirror}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${source}/${f} ${mirror}/${f} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB_RECURSE links LIST_DIRECTORIES false ${mirror}/*)
  foreach(l ${links})
    if(IS_SYMLINK ${l} AND NOT EXISTS ${l})
      file(REMOVE ${l})
    endif()
  endforeach()
endfunction()
