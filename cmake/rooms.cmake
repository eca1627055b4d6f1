# How a room of src/ declares what it builds. Each room lists its sources in its own
# CMakeLists.txt, so that a new file is added where its neighbours are named, and what links
# what is said once, beside the sources.

# sm_library(NAME SOURCES file... [PUBLIC item...] [PRIVATE item...] [PIC] [FUZZ])
# A static library of the room's SOURCES (relative to the room), with the house's warnings and
# src/ on its include path. PIC builds it as position-independent code with hidden symbols, so
# that the window module can link it and still show nothing but its opener. FUZZ also builds a
# copy with coverage and the sanitizers, NAME_fuzz, linked to the fuzz copies of the libraries
# it uses, for the fuzzers to see inside what they drive.
function(sm_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PIC;FUZZ" "" "SOURCES;PUBLIC;PRIVATE")
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  sm_listed_sources(${arg_SOURCES})
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  target_compile_options(${name} PRIVATE ${SM_WARNINGS})
  if(arg_PIC)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  if(SM_FUZZ AND arg_FUZZ)
    set(fuzz_public)
    foreach(item IN LISTS arg_PUBLIC)
      if(TARGET ${item}_fuzz)
        list(APPEND fuzz_public ${item}_fuzz)
      else()
        list(APPEND fuzz_public ${item})
      endif()
    endforeach()
    add_library(${name}_fuzz STATIC ${arg_SOURCES})
    target_include_directories(${name}_fuzz PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name}_fuzz PUBLIC ${fuzz_public} PRIVATE ${arg_PRIVATE})
    target_compile_options(${name}_fuzz PRIVATE ${SM_WARNINGS}
      -fsanitize=fuzzer-no-link,address,undefined)
  endif()
endfunction()

# sm_program(NAME SOURCES file... LINK item...)
# A program of the room, with the C++ runtime linked in (SM_RUNTIME_LINK).
function(sm_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  sm_listed_sources(${arg_SOURCES})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK})
  target_compile_options(${name} PRIVATE ${SM_WARNINGS})
  target_link_options(${name} PRIVATE ${SM_RUNTIME_LINK})
endfunction()

# Notes sources as listed by a room, also where the build leaves them out (the window module
# without SDL), for sm_check_every_source_listed.
function(sm_listed_sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY SM_LISTED_SOURCES ${source})
  endforeach()
endfunction()

# A source file that no room lists would be left out of every build without a word, and
# whatever calls it would fail to link far from the cause; this names it at configure time.
function(sm_check_every_source_listed)
  file(GLOB_RECURSE present ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp)
  get_property(listed GLOBAL PROPERTY SM_LISTED_SOURCES)
  list(REMOVE_ITEM present ${listed})
  if(present)
    list(TRANSFORM present REPLACE "^${PROJECT_SOURCE_DIR}/" "")
    list(JOIN present "\n  " unlisted)
    message(FATAL_ERROR "Sources that no room's CMakeLists.txt lists:\n  ${unlisted}\n"
      "Add each to the SOURCES of its room's library or program (src/ROOM/CMakeLists.txt).")
  endif()
endfunction()
