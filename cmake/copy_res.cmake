# Run by `cmake -P` at every build of a copy of res/ (cmake/resources.cmake):
# copies each file named in LIST (a path below SRC a line) to the same path
# below DST when the copy is missing or its source is newer, so a file the
# program rewrote stays as the program left it until its source changes.
# FACTORY names files below SRC (separated by "|") that also go, as they
# ship, into DST/conf/factory/ under the same rule.
if(NOT DEFINED SRC OR NOT DEFINED DST OR NOT DEFINED LIST)
  message(FATAL_ERROR "copy_res.cmake: SRC, DST and LIST must be set")
endif()

function(copy_when_newer from to)
  # IS_NEWER_THAN is also true when either file is missing or the two times
  # are equal; file(COPY) keeps the source's time and skips an equal one.
  if(NOT EXISTS "${to}" OR "${from}" IS_NEWER_THAN "${to}")
    get_filename_component(dir "${to}" DIRECTORY)
    get_filename_component(name "${to}" NAME)
    get_filename_component(from_name "${from}" NAME)
    if(NOT name STREQUAL from_name)
      message(FATAL_ERROR "copy_res.cmake: ${from} cannot be copied as ${to}")
    endif()
    file(COPY "${from}" DESTINATION "${dir}")
  endif()
endfunction()

file(STRINGS "${LIST}" files)
foreach(file IN LISTS files)
  copy_when_newer("${SRC}/${file}" "${DST}/${file}")
endforeach()
string(REPLACE "|" ";" factory "${FACTORY}")
foreach(file IN LISTS factory)
  get_filename_component(name "${file}" NAME)
  copy_when_newer("${SRC}/${file}" "${DST}/conf/factory/${name}")
endforeach()
