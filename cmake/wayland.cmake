# The Wayland side of the native build: client code generated from the protocol definitions, the adapter
# library (src/platform/wayland) and its tests (run in a headless sway by scripts/test, not by ctest).
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_package(PlasmaWaylandProtocols QUIET)
# The desktop's portals (Alt+A through GlobalShortcuts) are reached over D-Bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)
if(NOT WAYLAND_SCANNER OR NOT WAYLAND_PROTOCOLS_DIR OR NOT PLASMA_WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR
    "the Wayland side needs libwayland-dev, wayland-protocols and plasma-wayland-protocols (scripts/setup installs them)")
endif()
enable_language(C)

# vornick_wayland_protocol(TARGET XML): TARGET's client header (under build/wayland-protocols, as
# "NAME-client-protocol.h") and its glue code.
set(VORNICK_WAYLAND_GENERATED ${CMAKE_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${VORNICK_WAYLAND_GENERATED})
function(vornick_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(header ${VORNICK_WAYLAND_GENERATED}/${name}-client-protocol.h)
  set(code ${VORNICK_WAYLAND_GENERATED}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header} DEPENDS ${xml}
                     VERBATIM)
  add_custom_command(OUTPUT ${code} COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code} DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
endfunction()

add_library(vornick_wayland_protocols STATIC)
set_target_properties(vornick_wayland_protocols PROPERTIES AUTOMOC OFF)
target_include_directories(vornick_wayland_protocols PUBLIC ${VORNICK_WAYLAND_GENERATED})
target_link_libraries(vornick_wayland_protocols PUBLIC PkgConfig::WAYLAND_CLIENT)
foreach(xml ${PROJECT_SOURCE_DIR}/protocols/wlr-virtual-pointer-unstable-v1.xml
            ${PROJECT_SOURCE_DIR}/protocols/wlr-layer-shell-unstable-v1.xml
            ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
            ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
            ${PLASMA_WAYLAND_PROTOCOLS_DIR}/fake-input.xml)
  vornick_wayland_protocol(vornick_wayland_protocols ${xml})
endforeach()

# The adapter sees every logic layer, its own folder and the shared Qt code, not the X11 or Win32 adapters'.
file(GLOB VORNICK_WAYLAND_SOURCES CONFIGURE_DEPENDS src/platform/wayland/*.cpp src/platform/wayland/*.h)
vornick_adapter_root(wayland qt)
add_library(vornick_wayland STATIC ${VORNICK_WAYLAND_SOURCES})
target_include_directories(vornick_wayland PUBLIC ${VORNICK_WAYLAND_ROOT})
target_link_libraries(vornick_wayland PUBLIC vornick_qt vornick_wayland_protocols Qt6::DBus)

vornick_layer_probe(vornick_wayland platform/wayland/compositor_connection.h SEES)
vornick_layer_probe(vornick_wayland platform/qt/qt_form.h SEES)
vornick_layer_probe(vornick_wayland platform/linux/program.h HIDDEN)

# `vornick`: its entry point alone sees both adapters, to choose one at start-up.
vornick_adapter_root(native qt linux wayland)
add_executable(vornick_native src/platform/native/main.cpp)
set_target_properties(vornick_native PROPERTIES OUTPUT_NAME vornick)
target_include_directories(vornick_native PRIVATE ${VORNICK_NATIVE_ROOT})
target_link_libraries(vornick_native PRIVATE vornick_linux vornick_wayland)

# Windows of the tests and what they ask sway, shared by the adapter tests and the end-to-end helpers.
set(WAYLAND_TEST_WINDOW_SOURCES tests/wayland/click_target.cpp tests/wayland/sway_ipc.cpp)
add_library(wayland_test_windows STATIC ${WAYLAND_TEST_WINDOW_SOURCES})
target_include_directories(wayland_test_windows PUBLIC tests/wayland)
target_link_libraries(wayland_test_windows PUBLIC vornick_wayland)

file(GLOB WAYLAND_TEST_SOURCES CONFIGURE_DEPENDS tests/wayland/*.cpp tests/wayland/*.h)
list(TRANSFORM WAYLAND_TEST_WINDOW_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
list(REMOVE_ITEM WAYLAND_TEST_SOURCES ${WAYLAND_TEST_WINDOW_SOURCES})
add_executable(wayland_tests ${WAYLAND_TEST_SOURCES})
target_include_directories(wayland_tests PRIVATE tests/wayland tests)
target_link_libraries(wayland_tests PRIVATE wayland_test_windows Qt6::Test GTest::gtest GTest::gmock)
# The GlobalShortcuts portal the tests stand up on a bus of their own.
target_compile_definitions(wayland_tests PRIVATE VORNICK_MOCK_PORTAL="${PROJECT_SOURCE_DIR}/tests/wayland/mock_portal.py")

# Clicks through GNOME's RemoteDesktop portal and the capture overlay's windows, run in a headless mutter
# (scripts/wayland-env --gnome).
add_executable(gnome_tests tests/wayland/gnome/portal_click_test.cpp tests/wayland/gnome/capture_overlay_test.cpp
  tests/wayland/test_main.cpp)
target_include_directories(gnome_tests PRIVATE tests/wayland tests)
target_link_libraries(gnome_tests PRIVATE wayland_test_windows Qt6::DBus Qt6::Test GTest::gtest GTest::gmock)
# The portal's dialog, answered as a user would; what mutter shows, through its ScreenCast.
target_compile_definitions(gnome_tests PRIVATE
  VORNICK_ANSWER_PORTAL_DIALOG="${PROJECT_SOURCE_DIR}/tests/wayland/gnome/answer_portal_dialog.py"
  VORNICK_GNOME_SCREENSHOT="${PROJECT_SOURCE_DIR}/tests/wayland/gnome/screenshot.py")

# The end-to-end tests' click target and mouse in a Wayland session (scripts/e2e-wayland).
add_executable(wayland_click_target tests/wayland/e2e/click_target_main.cpp)
target_link_libraries(wayland_click_target PRIVATE wayland_test_windows)
add_executable(wayland_pointer tests/wayland/e2e/pointer_main.cpp)
target_link_libraries(wayland_pointer PRIVATE vornick_wayland)

# The Wayland benchmarks' helpers (scripts/bench wayland): a window that records the clicks it receives,
# and the click path driven alone.
add_executable(wayland_click_recorder bench/helpers/wayland/click_recorder.cpp)
target_link_libraries(wayland_click_recorder PRIVATE wayland_test_windows)
add_executable(wayland_click_burst bench/helpers/wayland/click_burst.cpp)
target_link_libraries(wayland_click_burst PRIVATE vornick_wayland)
