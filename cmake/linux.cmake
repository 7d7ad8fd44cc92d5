# The native Linux program: the X11 adapters on the shared Qt code (cmake/qt.cmake), `vornick`, and the
# adapter tests (run on a virtual display by scripts/test, not by ctest: they need an X server, a window
# manager and a bus).
find_package(Qt6 REQUIRED COMPONENTS Test)
find_package(X11 REQUIRED)
if(NOT X11_Xtst_FOUND OR NOT X11_Xi_FOUND OR NOT X11_Xext_FOUND)
  message(FATAL_ERROR "the native build needs libXtst, libXi and libXext (scripts/setup installs them)")
endif()

file(GLOB VORNICK_LINUX_SOURCES CONFIGURE_DEPENDS src/platform/linux/*.cpp src/platform/linux/*.h)
if(NOT VORNICK_LINUX_SOURCES)
  return()
endif()
# The adapters see every logic layer (the entry point wires the application to them), their own folder
# and the shared Qt code, not the Win32 or Wayland adapters'.
vornick_adapter_root(linux qt)
add_library(vornick_linux STATIC ${VORNICK_LINUX_SOURCES})
target_include_directories(vornick_linux PUBLIC ${VORNICK_LINUX_ROOT})
target_link_libraries(vornick_linux PUBLIC vornick_qt X11::X11 X11::Xtst X11::Xi X11::Xext)

vornick_layer_probe(vornick_linux platform/linux/program.h SEES)
vornick_layer_probe(vornick_linux platform/qt/qt_form.h SEES)
vornick_layer_probe(vornick_linux platform/wayland/compositor_connection.h HIDDEN)
vornick_layer_probe(vornick_linux platform/win32/win32_form.h HIDDEN)

file(GLOB LINUX_TEST_SOURCES CONFIGURE_DEPENDS tests/linux/*.cpp tests/linux/*.h)
if(LINUX_TEST_SOURCES)
  add_executable(linux_tests ${LINUX_TEST_SOURCES})
  target_include_directories(linux_tests PRIVATE tests/linux tests/unit tests)
  target_link_libraries(linux_tests PRIVATE vornick_linux Qt6::Test GTest::gtest GTest::gmock)
endif()

# The Linux benchmarks' helpers (scripts/bench linux): a window that records the clicks it receives,
# a bare Qt window for the start-up yardstick, and the program's wait alone for the precision one.
add_executable(click_recorder bench/helpers/linux/click_recorder.cpp)
target_link_libraries(click_recorder PRIVATE X11::X11)
add_executable(bare_qt_window bench/helpers/linux/bare_qt_window.cpp)
target_link_libraries(bare_qt_window PRIVATE Qt6::Widgets)
add_executable(bare_wait bench/helpers/linux/bare_wait.cpp src/platform/qt/deadline_timer.cpp)
target_include_directories(bare_wait PRIVATE src)
