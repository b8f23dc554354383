# The Debian package (cmake --build build --target package): the same
# programs under /usr, with the menu entry and the document type. The package
# manager installs and removes it, so install_zyq and uninstall stay out.
include(GNUInstallDirs)
set(tavo_libdir ${CMAKE_INSTALL_LIBDIR}/tavo)
set(packaged_programs tavo-cli tavo-cli-plot)
if(TARGET tavo)
  list(APPEND packaged_programs tavo)
endif()
# Installed programs find the solver library in the package's own folder.
set_target_properties(${packaged_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${tavo_libdir}")
install(TARGETS ${packaged_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS zolv LIBRARY DESTINATION ${tavo_libdir} COMPONENT program)
install(FILES ${sample_docs} DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo/samples COMPONENT program)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/payload/WWW.html DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo COMPONENT program)
install(DIRECTORY ${TAVO_HELP_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo/help COMPONENT program OPTIONAL)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tavo.xml
  COMMAND tavo_bundle mime ${CMAKE_CURRENT_BINARY_DIR}/tavo.xml
  DEPENDS tavo_bundle
  COMMENT "Writing the document type for the desktop")
add_custom_target(tavo_mime_package ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tavo.xml)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tavo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT program)
if(TARGET tavo)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/deb/tavo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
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
