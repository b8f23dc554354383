# Fails when a source file under ROOT includes a header of a higher layer, or
# when the Qt-free folder of a layer includes a header of a ui/ folder. The
# layers are listed bottom up; folders of one rank do not include each other,
# and a layer's ui/ folder sits above its Qt-free one. An include is a quoted
# path rooted at the project (model/Doc.h); one without a folder, or whose
# first folder is not a layer (tavo/plugin.h, the public header), stays out.
# tests/, bench/ and fuzz/ may include any layer.
#
# The one arrow allowed upward: the document owns its graphs, so model/ may
# include graphs/Graphics.h (the graph settings it reads, writes and undoes).
cmake_minimum_required(VERSION 3.25)
set(kLayers
  platform:0
  resources:1
  solver:2
  model:3
  graphs:4 # series and layout read the system and its results, never the run
  calc:5   # the run; its dialogs draw formulas with the graphs' Qt part
  views:6
  export:7
  samples:8
  installer:9 shell/help:9 shell/plugins:9
  shell:10 cli:10 uninstaller:10
  plugins:11
)
set(kAllowedUp "model:graphs/Graphics.h")
# The layers whose folder is Qt-free and whose Qt part is its ui/ subfolder.
set(kQtFree platform resources solver model graphs calc views export samples)

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "ROOT is not a folder: '${ROOT}'")
endif()

# Sets <out_layer> to the layer of folder <dir> (project-relative), its rank
# times two plus one for a ui/ folder in <out_rank>; empty when none.
function(tavo_layer_of dir out_layer out_rank)
  set(best "")
  set(best_rank "")
  foreach(entry IN LISTS kLayers)
    string(REPLACE ":" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 rank)
    string(LENGTH "${name}" n)
    string(LENGTH "${best}" nBest)
    if((dir STREQUAL name OR dir MATCHES "^${name}/") AND n GREATER nBest)
      set(best "${name}")
      math(EXPR best_rank "${rank} * 2")
    endif()
  endforeach()
  if(best AND dir MATCHES "(^|/)ui(/|$)")
    math(EXPR best_rank "${best_rank} + 1")
  endif()
  set(${out_layer} "${best}" PARENT_SCOPE)
  set(${out_rank} "${best_rank}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}"
  "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.c" "${ROOT}/*.cpp" "${ROOT}/*.inc")
set(offenders "")
set(nIncludes 0)
foreach(file IN LISTS files)
  if(file MATCHES "^(tests|bench|fuzz|build[^/]*)/")
    continue()
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  tavo_layer_of("${dir}" layer rank)
  if(NOT layer)
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    if(inc MATCHES "^\\.\\.?/")
      get_filename_component(inc "${ROOT}/${dir}/${inc}" ABSOLUTE)
      file(RELATIVE_PATH inc "${ROOT}" "${inc}")
    endif()
    get_filename_component(incDir "${inc}" DIRECTORY)
    if(NOT incDir)
      continue()
    endif()
    tavo_layer_of("${incDir}" incLayer incRank)
    if(NOT incLayer)
      continue()
    endif()
    math(EXPR nIncludes "${nIncludes} + 1")
    math(EXPR coreRank "${rank} / 2 * 2")
    math(EXPR incCoreRank "${incRank} / 2 * 2")
    set(why "")
    if(NOT incLayer STREQUAL layer AND incCoreRank GREATER coreRank)
      set(why "includes a higher layer")
    elseif(NOT incLayer STREQUAL layer AND incCoreRank EQUAL coreRank)
      set(why "includes a folder of its own rank")
    elseif(layer IN_LIST kQtFree AND rank EQUAL coreRank AND NOT incRank EQUAL incCoreRank)
      set(why "a Qt-free folder includes a ui/ folder")
    endif()
    if(why AND "${layer}:${inc}" IN_LIST kAllowedUp)
      set(why "")
    endif()
    if(why)
      string(APPEND offenders "\n  ${file}: \"${inc}\": ${why}")
    endif()
  endforeach()
endforeach()
if(nIncludes EQUAL 0)
  message(FATAL_ERROR "no include between layers under ${ROOT}")
endif()
if(offenders)
  message(FATAL_ERROR "Includes against the layers:${offenders}")
endif()
message(STATUS "${nIncludes} includes between layers, none upward")
