# cmake -DSOURCE=<tree> -DLAYERS=<name=folder,...> -P K4IncludeLayers.cmake
#
# Fails when a file of a library includes a header of a library above it in
# LAYERS (bottom up; the order of K4_LAYERS), and when a library's folder lies
# inside another's: the folders stand beside each other as the layers do. A
# file belongs to the library of the longest folder that holds it. The tests/
# folders are not read: a test program is a program on top of its library,
# and links what it names (the framework tests start the PC link through the
# application object, the device tests keep the settings profile clean).
# Quoted and angle-bracket includes are read; those of folders that are no
# library (test support, simulators, Qt's and the system's headers) are not
# looked at.

string(REPLACE "," ";" layers "${LAYERS}")
set(names "")
set(folders "")
foreach(layer IN LISTS layers)
  string(REGEX MATCH "^([^=]+)=(.+)$" matched "${layer}")
  if(NOT matched)
    message(FATAL_ERROR "Bad layer \"${layer}\": expected name=folder")
  endif()
  list(APPEND names ${CMAKE_MATCH_1})
  list(APPEND folders ${CMAKE_MATCH_2})
endforeach()
list(LENGTH names count)
if(count LESS 2)
  message(FATAL_ERROR "No layers given")
endif()
math(EXPR last "${count} - 1")

# level_of(path var): the index of the library holding path (relative to the
# tree), -1 for none. Most headers are included many times: each folder's
# answer is kept.
macro(level_of path var)
  get_filename_component(level_folder "${path}" DIRECTORY)
  if(NOT DEFINED "level_of_${level_folder}")
    folder_level("${level_folder}/x" "level_of_${level_folder}")
  endif()
  set(${var} ${level_of_${level_folder}})
endmacro()

function(folder_level path var)
  set(best -1)
  set(best_length 0)
  foreach(i RANGE ${last})
    list(GET folders ${i} folder)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${i})
      set(best_length ${length})
    endif()
  endforeach()
  set(${var} ${best} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(i RANGE ${last})
  list(GET folders ${i} folder)
  folder_level("${folder}" outer)
  if(outer GREATER_EQUAL 0)
    list(GET names ${i} name)
    list(GET names ${outer} outer_name)
    list(GET folders ${outer} outer_folder)
    list(APPEND failures "${folder}/: library ${name} lies inside the folder of ${outer_name} (${outer_folder}/)")
  endif()
endforeach()

set(files_read 0)
foreach(i RANGE ${last})
  list(GET folders ${i} folder)
  list(GET names ${i} name)
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp
    ${SOURCE}/${folder}/*.c)
  foreach(file IN LISTS files)
    if(file MATCHES "(^|/)tests/")
      continue()
    endif()
    level_of("${file}" own)
    if(NOT own EQUAL i)
      continue() # a library nested in this folder reads it
    endif()
    math(EXPR files_read "${files_read} + 1")
    # Quoted and angle-bracket includes alike: both find the tree's headers
    # through the same include path.
    file(STRINGS ${SOURCE}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "include[ \t]*[\"<]([^\">]+)[\">]" named "${line}")
      level_of("${CMAKE_MATCH_1}" used)
      if(used GREATER i)
        list(GET names ${used} above)
        list(APPEND failures "${file}: ${CMAKE_MATCH_1} (${name} must not use ${above}, which is above it)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "No files found below ${SOURCE}")
endif()
if(failures)
  list(LENGTH failures failed)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "${failed} includes up the library order or library folders inside another's:\n  ${text}")
endif()
message(STATUS "${files_read} files include only their own library and those below it")
