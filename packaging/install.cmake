# What `cmake --install` puts in place, and the Debian package made of it by CPack: the
# program and its companions, the manual page, the desktop entry, the icon and the licence.
if(TARGET stridemonitor)
  include(GNUInstallDirs)
  foreach(program stridemonitor stridemonitor-import stridemonitor-export stridemonitor-report
    stridemonitor-edit)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
  install(TARGETS stridemonitor-sdl LIBRARY DESTINATION ${SM_SDL_MODULE_DESTINATION})

  # The desktop's pictures, written from the window's own icon.
  set(SM_ICON_SIZES 16 32 48 64 128 256)
  set(SM_ICON_FILES)
  foreach(size ${SM_ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/stridemonitor.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND stridemonitor-icon png ${size} ${icon}
      DEPENDS stridemonitor-icon VERBATIM)
    list(APPEND SM_ICON_FILES ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # Manual pages are kept compressed, as man reads them on Debian; -n keeps the file the same
  # from build to build. Each program installed has its page.
  set(SM_MANUALS)
  foreach(program stridemonitor stridemonitor-import stridemonitor-export stridemonitor-report
    stridemonitor-edit)
    if(TARGET ${program})
      set(manual ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
      add_custom_command(OUTPUT ${manual}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND sh -c "gzip -9 -n -c \"$0\" >\"$1\"" ${CMAKE_SOURCE_DIR}/man/${program}.1 ${manual}
        DEPENDS ${CMAKE_SOURCE_DIR}/man/${program}.1 VERBATIM)
      list(APPEND SM_MANUALS ${manual})
    endif()
  endforeach()
  add_custom_target(stridemonitor_shipped_files ALL DEPENDS ${SM_ICON_FILES} ${SM_MANUALS})
  install(FILES ${SM_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES packaging/stridemonitor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME stridemonitor)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "the STRIDEMONITOR developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "training log for runners")
  # Debian shows the long description as lines of its own.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps one plain text file for each year of running, adds training runs and\n"
    "races to it, and shows a year as month graphs and tables, monthly averages,\n"
    "race results and coaching advice, in a window or in a terminal.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the STRIDEMONITOR developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # The libraries the programs and the window module link, less SDL, which is recommended
  # (packaging/package_dependencies.cmake).
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/package_dependencies.cmake)
  set(CPACK_SM_SHLIBDEPS_FOLDER ${CMAKE_BINARY_DIR}/shlibdeps)
  set(CPACK_SM_ELF_FILES ${CMAKE_BINARY_DIR}/stridemonitor-sdl.so)
  foreach(program stridemonitor stridemonitor-import stridemonitor-export stridemonitor-report
    stridemonitor-edit)
    list(APPEND CPACK_SM_ELF_FILES ${CMAKE_BINARY_DIR}/${program})
  endforeach()
  include(CPack)
endif()
