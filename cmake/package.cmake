# The Debian package of the native program (scripts/package): install rules, the icon rendered from
# res/vornick.svg, and CPack's DEB generator.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Only the program is built for the package: cpack builds `all` first, so the tests leave it.
foreach(test_target unit_tests linux_tests wayland_tests click_recorder bare_qt_window bare_wait wayland_click_recorder
                    wayland_click_burst wayland_click_target wayland_pointer wayland_test_windows gnome_tests)
  if(TARGET ${test_target})
    set_target_properties(${test_target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endforeach()

set(VORNICK_ICON_SIZES 48 256)
set(VORNICK_ICON_PNGS)
foreach(size ${VORNICK_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vornick.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PROJECT_SOURCE_DIR}/res/vornick.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/res/vornick.svg VERBATIM)
  list(APPEND VORNICK_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vornick_icons ALL DEPENDS ${VORNICK_ICON_PNGS})

install(TARGETS vornick_native RUNTIME DESTINATION bin)
install(FILES res/vornick.desktop DESTINATION share/applications)
install(FILES res/vornick.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornick)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-point auto-clicker for X11")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vornick clicks up to ten screen points in order, each with its own click
kind and delay, as many times as asked. A crosshair picks points from the
screen and Alt+A stops a run from anywhere. Its interface is in Chinese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(VORNICK_MAINTAINER "Vornick maintainers <maintainers@users.noreply.c-seed-9716a7d2.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORNICK_MAINTAINER}")
# dpkg-shlibdeps finds the Qt 6 and X11 libraries the binary links (libqt6gui6 also ships the xcb
# platform plugin); Qt's own Chinese texts for the dialog buttons are a data file it cannot see, and so
# is Qt's Wayland platform plugin. The program's own Wayland connection needs libwayland-client.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, qt6-wayland, libwayland-client0")
include(CPack)
