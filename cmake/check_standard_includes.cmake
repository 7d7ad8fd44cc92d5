# cmake -DFOLDERS=dir;dir... -P check_standard_includes.cmake
# Fails, naming them, when the sources directly in FOLDERS include a header that the C++20 standard
# library does not have (a system's or a toolkit's).
cmake_minimum_required(VERSION 3.25)
set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
  filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional
  ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)

set(found)
foreach(folder ${FOLDERS})
  file(GLOB sources ${folder}/*.h ${folder}/*.cpp)
  list(SORT sources)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
      if(NOT header IN_LIST standard_headers)
        message("${source}: #include <${header}>")
        list(APPEND found "<${header}>")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found " " named)
  message(FATAL_ERROR "not standard: ${named}\n")
endif()
