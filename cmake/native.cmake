# Native build: the portable logic and its unit tests against the in-memory fakes.
find_package(GTest REQUIRED)
find_package(Iconv REQUIRED)

# The code page table the portable codec calls: iconv's CP936.
file(GLOB VORNICK_NATIVE_SOURCES CONFIGURE_DEPENDS src/platform/posix/*.cpp)
target_sources(vornick_platform PRIVATE ${VORNICK_NATIVE_SOURCES})
target_link_libraries(vornick_platform PUBLIC Iconv::Iconv)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp tests/unit/fakes/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES})
target_include_directories(unit_tests PRIVATE tests/unit tests)
target_link_libraries(unit_tests PRIVATE vornick_app GTest::gtest GTest::gtest_main GTest::gmock)
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

# The layers hold: a header compiles from its own layer and not from one below it, nor from the logic
# into an adapter. Each probe is one compilation, run by ctest.
set(VORNICK_LAYER_PROBES
  "app app/app.h PASS"  "engine app/app.h FAIL"  "engine capture/capture_form.h FAIL"
  "engine store/settings_file.h FAIL"  "capture store/settings_file.h FAIL"  "store app/main_form.h FAIL"
  "platform engine/point_table.h FAIL"  "app platform/win32/win32_form.h FAIL")
foreach(probe ${VORNICK_LAYER_PROBES})
  separate_arguments(probe)
  list(GET probe 0 layer)
  list(GET probe 1 header)
  list(GET probe 2 expect)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL tests/layers/include_probe.cpp)
  target_compile_definitions(layer_probe_${name} PRIVATE "VORNICK_PROBE_HEADER=\"${header}\"")
  target_include_directories(layer_probe_${name} PRIVATE $<TARGET_PROPERTY:vornick_${layer},INTERFACE_INCLUDE_DIRECTORIES>)
  add_test(NAME "Layers.${layer}_sees_${header}_${expect}"
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  set_tests_properties("Layers.${layer}_sees_${header}_${expect}" PROPERTIES RESOURCE_LOCK layer_probes)
  if(expect STREQUAL "FAIL")
    set_tests_properties("Layers.${layer}_sees_${header}_${expect}" PROPERTIES WILL_FAIL TRUE)
  endif()
endforeach()

option(VORNICK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VORNICK_FUZZ)
  # The core again, instrumented, so the fuzzer sees coverage inside it and the sanitizers check it.
  file(GLOB VORNICK_CORE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/engine/*.cpp src/store/*.cpp)
  add_library(vornick_core_fuzz STATIC ${VORNICK_CORE_SOURCES} ${VORNICK_NATIVE_SOURCES})
  target_include_directories(vornick_core_fuzz PUBLIC ${CMAKE_BINARY_DIR}/layers/store)
  target_link_libraries(vornick_core_fuzz PUBLIC Iconv::Iconv)
  target_compile_options(vornick_core_fuzz PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/*.cpp)
  foreach(src ${FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE vornick_core_fuzz)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endif()

# The native Linux program and its adapter tests (Qt 6 Widgets, X11).
option(VORNICK_LINUX_APP "Build the native Linux program (needs Qt 6 and the X11 libraries)" ON)
if(VORNICK_LINUX_APP)
  include(cmake/linux.cmake)
endif()
