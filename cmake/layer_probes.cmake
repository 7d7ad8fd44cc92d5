# The layers hold: a probe compiles one header against one layer's include root, as that layer's own
# sources are compiled, and checks what the compiler says.
#   SEES:   the header compiles from that root (the positive control: the root is the real one).
#   HIDDEN: the compile stops because that very header is not found; any other error fails the probe.

# vornick_layer_probe(TARGET HEADER SEES|HIDDEN): TARGET is the library whose include root is probed
# (vornick_app, vornick_linux, ...); HEADER is what an #include would name, e.g. app/app.h or QtCore.
function(vornick_layer_probe target header expect)
  string(REGEX REPLACE "^vornick_" "" layer ${target})
  set(name "Layers.${layer}_${expect}_${header}")
  set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  add_test(NAME ${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                   "-I$<JOIN:$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
                   "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
                   "-DVORNICK_PROBE_HEADER=<${header}>"
                   ${PROJECT_SOURCE_DIR}/tests/layers/include_probe.cpp
           COMMAND_EXPAND_LISTS)
  if(expect STREQUAL "HIDDEN")
    # GCC: "fatal error: app/app.h: No such file or directory"; Clang: "fatal error: 'app/app.h' file not found".
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" pattern "${header}")
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION
      "error: ${pattern}: No such file or directory;error: '${pattern}' file not found")
  elseif(NOT expect STREQUAL "SEES")
    message(FATAL_ERROR "layer probe ${name}: expect SEES or HIDDEN")
  endif()
endfunction()

# The logic layers include nothing but the standard library: a probe that compiling cannot show, since
# the system's own headers (<X11/Xlib.h>, <iconv.h>; <windows.h> for MinGW) sit on every compiler's
# default path. The check lists each #include <...> of their sources that the C++ standard does not name.
function(vornick_standard_includes_probe)
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_standard_includes.cmake)
  set(logic)
  foreach(layer text engine capture store app)
    list(APPEND logic ${PROJECT_SOURCE_DIR}/src/${layer})
  endforeach()
  add_test(NAME Layers.logic_includes_only_the_standard_library
           COMMAND ${CMAKE_COMMAND} "-DFOLDERS=${PROJECT_SOURCE_DIR}/src/platform;${logic}" -P ${script})
  # The control: a fixture that includes a header of each system is caught, header by header.
  add_test(NAME Layers.standard_includes_check_catches_system_headers
           COMMAND ${CMAKE_COMMAND} -DFOLDERS=${PROJECT_SOURCE_DIR}/tests/layers/system_includes -P ${script})
  set_tests_properties(Layers.standard_includes_check_catches_system_headers PROPERTIES
    PASS_REGULAR_EXPRESSION "not standard: <QtCore> <X11/Xlib.h> <iconv.h> <windows.h>\n")
endfunction()
