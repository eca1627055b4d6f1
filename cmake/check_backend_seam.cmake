# Checks, as the build runs, that the window module's interface number was raised for the seam
# as it is now. Run with cmake -P and:
#   SEAM           the seam's header (src/screen/backend.h); the headers of ours it includes
#                  count with it, since their types cross too
#   SOURCE_ROOT    the folder its includes are named from (src/)
#   MODULE_HEADER  the header that holds kSdlModuleAbi and kSdlModuleSeam beside it
#   STAMP          written when the check passes, for the build to know it is done
#
# The fingerprint is taken of the code alone: comments and spacing are dropped first, so that a
# comment mended in backend.h does not ask for a new number, while any change to a declaration,
# a member or a constant does. A module and a program whose seams differ in code must never load
# each other; one that differs in comments is the same interface.
cmake_minimum_required(VERSION 3.25)

function(seam_code header out)
  file(READ ${header} text)
  # Block comments first (a // inside one is part of it), then line comments, then spacing.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The seam and the headers of ours it reaches, each once, in a fixed order.
set(pending ${SEAM})
set(seen)
set(code)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST seen)
    continue()
  endif()
  list(APPEND seen ${header})
  seam_code(${header} text)
  string(APPEND code "${header}\n${text}\n")
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" name "${include}")
    if(EXISTS ${SOURCE_ROOT}/${name})
      list(APPEND pending ${SOURCE_ROOT}/${name})
    endif()
  endforeach()
endwhile()
string(REPLACE "${SOURCE_ROOT}/" "" code "${code}")
string(SHA256 fingerprint "${code}")

get_filename_component(root ${SOURCE_ROOT} DIRECTORY)
file(RELATIVE_PATH seam_name ${root} ${SEAM})
file(RELATIVE_PATH module_name ${root} ${MODULE_HEADER})
file(READ ${MODULE_HEADER} module)
string(REGEX MATCH "kSdlModuleAbi = ([0-9]+);" found "${module}")
set(number ${CMAKE_MATCH_1})
string(REGEX MATCH "kSdlModuleSeam =[ \n]*\"([0-9a-f]*)\";" found "${module}")
set(recorded ${CMAKE_MATCH_1})
if(number STREQUAL "" OR NOT found)
  message(FATAL_ERROR "${module_name} should hold kSdlModuleAbi = N; and "
    "kSdlModuleSeam = \"...\"; beside it")
endif()
if(NOT recorded STREQUAL fingerprint)
  math(EXPR next "${number} + 1")
  message(FATAL_ERROR "The seam between the program and its window module (${seam_name}) has "
    "changed since kSdlModuleAbi was last raised, so a module of the old build could load into "
    "the new program. In ${module_name}, raise kSdlModuleAbi to ${next} and set kSdlModuleSeam "
    "beside it to \"${fingerprint}\". (Comments and spacing do not count; this change was to "
    "the code.)")
endif()
file(WRITE ${STAMP} "${number} ${fingerprint}\n")
