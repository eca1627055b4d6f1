# Read by CPack as it makes the Debian package: the package's Depends and Recommends, from
# dpkg-shlibdeps (dpkg-dev) over the programs and the window module. SDL, which only the
# module needs, is recommended: without it the program still runs on X and in a terminal.
set(scratch "${CPACK_SM_SHLIBDEPS_FOLDER}")
file(MAKE_DIRECTORY "${scratch}/debian")
# dpkg-shlibdeps wants a package's control file, and reads nothing of it that matters here.
file(TOUCH "${scratch}/debian/control")
execute_process(COMMAND dpkg-shlibdeps -O ${CPACK_SM_ELF_FILES}
  WORKING_DIRECTORY "${scratch}"
  OUTPUT_VARIABLE found RESULT_VARIABLE status ERROR_VARIABLE complaints)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
endif()
string(REGEX REPLACE "^.*shlibs:Depends=" "" found "${found}")
string(STRIP "${found}" found)
string(REPLACE ", " ";" needed "${found}")
set(sdl ${needed})
list(FILTER sdl INCLUDE REGEX "^libsdl2-")
list(FILTER needed EXCLUDE REGEX "^libsdl2-")
list(JOIN needed ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN sdl ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
