# tavo_debian_package(): the Debian package (cmake --build build --target
# package): the program folder under /usr/lib/tavo as the installer lays it
# out (programs, libzolv.so, help, Plug-ins, WWW.html beside each other),
# /usr/bin links to the programs, the samples, the menu entry and the document
# type. The package manager installs and removes it, so install_zyq and
# uninstall stay out.
function(tavo_debian_package)
  include(GNUInstallDirs)
  set(src ${TAVO_INSTALLER_SOURCE_DIR})
  set(program_dir ${TAVO_PROGRAM_INSTALL_DIR})
  set(programs tavo-cli tavo-cli-plot tavo-cli-export)
  if(TARGET tavo)
    list(APPEND programs tavo)
  endif()
  # Copied as files with their RUNPATH set afterwards: an install(TARGETS) rule
  # would make CMake pad the build tree's RUNPATH with an empty entry, which
  # the loader reads as the current folder.
  foreach(program IN LISTS programs)
    install(PROGRAMS $<TARGET_FILE:${program}> DESTINATION ${program_dir} COMPONENT program)
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_dir}/$<TARGET_FILE_NAME:${program}>")
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" \"${installed}\")
      endif()
      file(RPATH_SET FILE \"${installed}\" NEW_RPATH \"\$ORIGIN\")"
      COMPONENT program)
  endforeach()
  install(TARGETS zolv LIBRARY DESTINATION ${program_dir} COMPONENT program)

  # /usr/bin/<program> -> the program in its folder (it finds its companions
  # through its own resolved path).
  file(RELATIVE_PATH to_program /usr/${CMAKE_INSTALL_BINDIR} /usr/${program_dir})
  set(links ${CMAKE_BINARY_DIR}/package-links)
  file(MAKE_DIRECTORY ${links})
  foreach(program IN ITEMS tavo-cli tavo)
    if(TARGET ${program})
      file(CREATE_LINK ${to_program}/${program} ${links}/${program} SYMBOLIC)
      install(FILES ${links}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
    endif()
  endforeach()

  file(GLOB samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.tavo)
  install(FILES ${samples} DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo/samples COMPONENT program)
  # The document type and the menu entry come from the desktop module the
  # program and the installer use, so all three name one type.
  add_custom_command(OUTPUT ${links}/tavo.xml ${links}/tavo.desktop
    COMMAND tavo_bundle mime ${links}/tavo.xml
    COMMAND tavo_bundle desktop ${links}/tavo.desktop
    DEPENDS tavo_bundle
    COMMENT "Writing the document type and the menu entry for the desktop")
  add_custom_target(tavo_mime_package ALL DEPENDS ${links}/tavo.xml ${links}/tavo.desktop)
  install(FILES ${CMAKE_BINARY_DIR}/package-links/tavo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT program)
  if(TARGET tavo)
    install(FILES ${links}/tavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tavo)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGE_CONTACT "TAVO developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chemical equilibrium in solution: species, plans, concentrations, graphs")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endfunction()
