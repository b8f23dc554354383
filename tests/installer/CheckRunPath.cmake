# cmake -DFILES=a|b -P CheckRunPath.cmake: fails when a program's RUNPATH or
# RPATH has an empty entry, which the loader would take for the current folder.
string(REPLACE "|" ";" FILES "${FILES}")
foreach(f IN LISTS FILES)
  file(READ_ELF "${f}" RUNPATH runpath RPATH rpath)
  # READ_ELF gives the entries as a list: an empty entry is an empty element.
  set(paths "${runpath}|${rpath}")
  if(paths MATCHES "(^[:;]|[:;][:;]|[:;]\\||\\|[:;]|[:;]$)")
    message(FATAL_ERROR "${f}: empty entry in its library path [${runpath}] [${rpath}]")
  endif()
  message(STATUS "${f}: [${runpath}]")
endforeach()
