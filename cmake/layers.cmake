# The include roots of the layers. A root is a folder under build/layers/ that links in only the source
# folders its layer may see, so an include that points anywhere else is not found.

# vornick_include_root(ROOT LAYERS... [ADAPTERS adapter...]): ROOT links in the LAYERS' folders; "platform"
# stands for the port headers only, and ADAPTERS adds those adapters' folders (platform/ADAPTER) beside them.
function(vornick_include_root root)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ADAPTERS")
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(layer ${arg_UNPARSED_ARGUMENTS})
    if(layer STREQUAL "platform")
      file(GLOB port_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/*.h)
      file(MAKE_DIRECTORY ${root}/platform)
      foreach(header ${port_headers})
        get_filename_component(file ${header} NAME)
        file(CREATE_LINK ${header} ${root}/platform/${file} COPY_ON_ERROR SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} COPY_ON_ERROR SYMBOLIC)
    endif()
  endforeach()
  foreach(adapter ${arg_ADAPTERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/platform/${adapter} ${root}/platform/${adapter}
         COPY_ON_ERROR SYMBOLIC)
  endforeach()
endfunction()

# vornick_layer(NAME BELOW...): the static library vornick_NAME from src/NAME/*.cpp, linked to the
# layers BELOW it. Its sources see, under build/layers/NAME, only their own folder and those below;
# what links to it sees the same.
function(vornick_layer name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  vornick_include_root(${root} ${name} ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(vornick_${name} STATIC ${sources})
  target_include_directories(vornick_${name} PUBLIC ${root})
  list(TRANSFORM ARGN PREPEND vornick_ OUTPUT_VARIABLE below)
  target_link_libraries(vornick_${name} PUBLIC ${below})
endfunction()

# Every logic layer, in the order they stack: an adapter's entry point wires all of them.
set(VORNICK_LOGIC_LAYERS app capture store engine platform text)

# vornick_adapter_root(ADAPTER [SHARED...]): build/layers/ADAPTER, the logic layers, the adapter's folder
# and the SHARED adapter code it builds on (e.g. qt), not the other adapters'. Set as VORNICK_<ADAPTER>_ROOT.
function(vornick_adapter_root adapter)
  set(root ${CMAKE_BINARY_DIR}/layers/${adapter})
  vornick_include_root(${root} ${VORNICK_LOGIC_LAYERS} ADAPTERS ${adapter} ${ARGN})
  string(TOUPPER ${adapter} upper)
  set(VORNICK_${upper}_ROOT ${root} PARENT_SCOPE)
endfunction()
