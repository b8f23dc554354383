# Draws picture 159 into OUT_DIR and compares it with the committed files.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${MAKE_PICTURE} ${OUT_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tavo_make_davies_picture failed: ${result}")
endif()
foreach(name davies-formula.png davies-formula@2x.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${name} ${PICTURES_DIR}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "resources/pictures/${name} is not what its program draws; run: cmake --build build --target davies_picture")
  endif()
endforeach()
