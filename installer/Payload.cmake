# tavo_installer_payload(): stages the program folder the installer carries
# (the programs, libzolv.so, uninstall, setup.log, WWW.html, the help pages,
# the plug-ins, the samples), packs it and the "preinstall" script, and
# appends both to install_zyq_bare as bin/install_zyq.
function(tavo_installer_payload)
  set(src ${TAVO_INSTALLER_SOURCE_DIR})
  set(help ${PROJECT_SOURCE_DIR}/resources/help)
  set(payload ${CMAKE_BINARY_DIR}/payload)
  file(GLOB samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.tavo)

  set(programs $<TARGET_FILE:tavo-cli> $<TARGET_FILE:tavo-cli-plot> $<TARGET_FILE:tavo-cli-export>)
  set(deps tavo_bundle zolv tavo-cli tavo-cli-plot tavo-cli-export uninstall)
  if(TARGET tavo)
    list(PREPEND programs $<TARGET_FILE:tavo>)
    list(APPEND deps tavo)
  endif()
  set(files $<TARGET_FILE:zolv> ${CMAKE_BINARY_DIR}/bin/uninstall ${payload}/setup.log)
  if(EXISTS ${help}/WWW.html)
    list(APPEND files ${help}/WWW.html)
  endif()
  # Plug-ins are built into bin/Plug-ins/<name>/, the layout they keep.
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/plugins)
    get_property(plugin_targets DIRECTORY ${PROJECT_SOURCE_DIR}/plugins PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND deps ${plugin_targets})
  endif()
  file(GLOB help_pages CONFIGURE_DEPENDS ${help}/ru/*)

  string(REPLACE ";" "|" programs_arg "${programs}")
  string(REPLACE ";" "|" files_arg "${files}")
  string(REPLACE ";" "|" samples_arg "${samples}")
  add_custom_command(OUTPUT ${payload}/program.tar.gz ${payload}/preinstall.tar.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${payload}/pre
    COMMAND tavo_bundle text ${src}/payload/setup.log.txt ${payload}/setup.log
    COMMAND tavo_bundle text ${src}/payload/preinstall.txt ${payload}/pre/preinstall
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${payload}/program "-DPROGRAMS=${programs_arg}" "-DFILES=${files_arg}"
            "-DSAMPLES=${samples_arg}" -DHELP_DIR=${help}/ru -DPLUGINS_DIR=${CMAKE_BINARY_DIR}/bin/Plug-ins
            -DSTRIP=${CMAKE_STRIP} -P ${src}/StagePayload.cmake
    COMMAND tavo_bundle pack ${payload}/program.tar.gz ${payload}/program
    COMMAND tavo_bundle pack ${payload}/preinstall.tar.gz ${payload}/pre
    DEPENDS ${deps} ${samples} ${help_pages} ${src}/payload/setup.log.txt ${src}/payload/preinstall.txt
            ${src}/StagePayload.cmake
    COMMENT "Staging the installer's payload"
    VERBATIM)

  set(installer ${CMAKE_BINARY_DIR}/bin/install_zyq)
  add_custom_command(OUTPUT ${installer}
    COMMAND tavo_bundle embed $<TARGET_FILE:install_zyq_bare> ${installer}
            106=${payload}/program.tar.gz 108=${payload}/preinstall.tar.gz
    DEPENDS tavo_bundle install_zyq_bare ${payload}/program.tar.gz ${payload}/preinstall.tar.gz
    COMMENT "Putting the payload into install_zyq")
  add_custom_target(install_zyq ALL DEPENDS ${installer})
endfunction()
