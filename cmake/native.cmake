# Native build: the portable logic and its unit tests against the in-memory fakes.
find_package(GTest REQUIRED)
find_package(Iconv REQUIRED)

# The code page table the portable codec calls: iconv's CP936.
file(GLOB VORNICK_NATIVE_SOURCES CONFIGURE_DEPENDS src/platform/posix/*.cpp)
target_sources(vornick_text PRIVATE ${VORNICK_NATIVE_SOURCES})
target_link_libraries(vornick_text PUBLIC Iconv::Iconv)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp tests/unit/fakes/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES})
target_include_directories(unit_tests PRIVATE tests/unit tests)
target_link_libraries(unit_tests PRIVATE vornick_app GTest::gtest GTest::gtest_main GTest::gmock)
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

# The layers hold (cmake/layer_probes.cmake): each layer sees itself and what is below it, nothing
# above it, no adapter and no toolkit.
include(cmake/layer_probes.cmake)
foreach(probe "text text/utf8.h" "platform platform/form.h" "engine engine/point_table.h"
              "capture capture/capture_form.h" "store store/settings_file.h" "app app/app.h")
  separate_arguments(probe)
  vornick_layer_probe(vornick_${probe} SEES)
endforeach()
foreach(probe "text engine/conversions.h" "text platform/form.h" "platform engine/point_table.h"
              "platform text/utf8.h" "engine capture/capture_form.h" "engine store/settings_file.h"
              "engine app/app.h" "capture store/settings_file.h" "capture app/app.h"
              "store capture/capture_form.h" "store app/main_form.h")
  separate_arguments(probe)
  vornick_layer_probe(vornick_${probe} HIDDEN)
endforeach()
foreach(layer text platform engine capture store app)
  vornick_layer_probe(vornick_${layer} platform/linux/program.h HIDDEN)
  vornick_layer_probe(vornick_${layer} platform/qt/qt_form.h HIDDEN)
  vornick_layer_probe(vornick_${layer} platform/win32/win32_form.h HIDDEN)
  vornick_layer_probe(vornick_${layer} QtCore HIDDEN)
endforeach()
vornick_standard_includes_probe()

option(VORNICK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VORNICK_FUZZ)
  # The core again, instrumented, so the fuzzer sees coverage inside it and the sanitizers check it.
  file(GLOB VORNICK_CORE_SOURCES CONFIGURE_DEPENDS src/text/*.cpp src/platform/*.cpp src/engine/*.cpp src/store/*.cpp)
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
  include(cmake/qt.cmake)
  include(cmake/linux.cmake)
endif()

# The Wayland side of the native program and its adapter tests (libwayland-client, the shared Qt code),
# and `vornick` itself, which chooses between the two sides.
if(VORNICK_LINUX_APP)
  include(cmake/wayland.cmake)
endif()

option(VORNICK_PACKAGE "Install rules and the Debian package of the program (scripts/package), without the tests" OFF)
if(VORNICK_PACKAGE AND TARGET vornick_native)
  include(cmake/package.cmake)
endif()
