# Helpers that give every target of the game the same flags.
# Sources are globbed per folder, so adding a class is adding its two files.

function(vr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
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
    add_library(${name} STATIC ${VR_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${VR_LIBS})
    vr_warnings(${name})
  else()
    # A subsystem with no code yet still exists as a target, so others can link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${VR_LIBS})
  endif()
endfunction()

# vr_test(name [SOURCES ...] [SOURCES_DIR dir] LIBS ... [WINDOW]): a GoogleTest program discovered by CTest.
# Without SOURCES it takes every .cpp of SOURCES_DIR (default: the calling folder). WINDOW marks tests that
# need a display.
function(vr_test name)
  cmake_parse_arguments(VR "WINDOW" "SOURCES_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT VR_SOURCES_DIR)
    set(VR_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT VR_SOURCES)
    file(GLOB VR_SOURCES CONFIGURE_DEPENDS ${VR_SOURCES_DIR}/*.cpp)
  endif()
  if(NOT VR_SOURCES)
    return()
  endif()
  add_executable(${name} ${VR_SOURCES})
  target_link_libraries(${name} PRIVATE ${VR_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VR_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    VR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  vr_warnings(${name})
  if(VR_WINDOW)
    # Window tests share one display (windows found by title, keyboard focus): one at a time.
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/fixtures
      PROPERTIES LABELS window RESOURCE_LOCK display
      DISCOVERY_TIMEOUT 60)
  else()
    vr_sanitizer_suite_add(${name} ${VR_LIBS})
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/fixtures
      PROPERTIES LABELS headless
      DISCOVERY_TIMEOUT 60)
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
