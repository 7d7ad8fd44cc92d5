# The Qt and POSIX code both Linux adapters build on (src/platform/qt): the form on Qt widgets, the paced
# wait, the overlay's drawing, the files, the stop requests. Nothing of X11 or Wayland.
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Widgets)

file(GLOB VORNICK_QT_SOURCES CONFIGURE_DEPENDS src/platform/qt/*.cpp src/platform/qt/*.h)
# It sees every logic layer and its own folder, not the adapters that use it.
vornick_adapter_root(qt)
add_library(vornick_qt STATIC ${VORNICK_QT_SOURCES})
target_include_directories(vornick_qt PUBLIC ${VORNICK_QT_ROOT})
target_link_libraries(vornick_qt PUBLIC vornick_app Qt6::Widgets)

vornick_layer_probe(vornick_qt platform/qt/qt_form.h SEES)
vornick_layer_probe(vornick_qt platform/linux/program.h HIDDEN)
vornick_layer_probe(vornick_qt platform/wayland/compositor_connection.h HIDDEN)
