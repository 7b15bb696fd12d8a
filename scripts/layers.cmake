# The layers of src/, lowest first, and the check that keeps them in order: a file may include
# headers of its own folder and of folders in lower layers only, never of its own layer's other
# folders or of a layer above. It also writes the picture of the layers in docs/architecture.md
# from the same includes, and fails when the picture there is no longer what the code does.
#
#   cmake -DSOURCE_DIR=. -P scripts/layers.cmake                  check the code and the picture
#   cmake -DSOURCE_DIR=. -DWRITE_DOC=ON -P scripts/layers.cmake   check the code, write the picture

cmake_minimum_required(VERSION 3.25)

set(KORVANE_LAYERS
    "records"
    "datafile settings serial"
    "calc upload"
    "document catalogue sign"
    "print"
    "report qtprint"
    "check"
    "cli"
    "model"
    "ui"
    "app")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layers.cmake: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(folders)
set(level 0)
foreach(layer IN LISTS KORVANE_LAYERS)
  string(REPLACE " " ";" members "${layer}")
  foreach(folder IN LISTS members)
    set(layer_of_${folder} ${level})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# Every folder of src/ must have its place.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
set(faults)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${entry}" AND NOT DEFINED layer_of_${entry})
    list(APPEND faults "src/${entry}/ has no layer: add it to KORVANE_LAYERS in scripts/layers.cmake")
  endif()
endforeach()

# The includes, folder by folder.
foreach(folder IN LISTS folders)
  set(uses_${folder})
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "\"([^\"/]+)/[^\"]*\"")
        list(APPEND faults "${source}: ${line} names no folder of src/")
        continue()
      endif()
      set(target ${CMAKE_MATCH_1})
      if(target STREQUAL folder)
        continue()
      endif()
      if(NOT DEFINED layer_of_${target})
        list(APPEND faults "${source}: ${line} reaches outside the layers")
      elseif(NOT layer_of_${target} LESS layer_of_${folder})
        list(APPEND faults "${source}: ${line} runs from ${folder} (layer ${layer_of_${folder}}) to ${target} (layer ${layer_of_${target}})")
      else()
        list(APPEND uses_${folder} ${target})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES uses_${folder})
  list(SORT uses_${folder})
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes out of layer order:\n  ${text}")
endif()

# The picture: each folder with an arrow to the folders it includes, leaving out an arrow
# another arrow's path already covers, so the drawing stays readable. Folders come lowest
# layer first, so what a folder reaches is known when it is needed.
foreach(folder IN LISTS folders)
  set(reach_${folder})
  foreach(used IN LISTS uses_${folder})
    list(APPEND reach_${folder} ${used} ${reach_${used}})
  endforeach()
  list(REMOVE_DUPLICATES reach_${folder})
endforeach()

set(picture "```mermaid\nflowchart BT\n")
set(level 0)
foreach(layer IN LISTS KORVANE_LAYERS)
  string(REPLACE " " ";" members "${layer}")
  string(APPEND picture "  subgraph L${level}[\"layer ${level}\"]\n")
  foreach(folder IN LISTS members)
    string(APPEND picture "    ${folder}\n")
  endforeach()
  string(APPEND picture "  end\n")
  math(EXPR level "${level} + 1")
endforeach()
foreach(folder IN LISTS folders)
  foreach(used IN LISTS uses_${folder})
    set(covered OFF)
    foreach(other IN LISTS uses_${folder})
      if(NOT other STREQUAL used AND used IN_LIST reach_${other})
        set(covered ON)
      endif()
    endforeach()
    if(NOT covered)
      string(APPEND picture "  ${folder} --> ${used}\n")
    endif()
  endforeach()
endforeach()
string(APPEND picture "```\n")

set(doc "${SOURCE_DIR}/docs/architecture.md")
set(begin_mark "<!-- layers: made by scripts/layers.cmake from the includes; do not edit -->\n")
set(end_mark "<!-- end of layers -->")
if(NOT EXISTS "${doc}")
  message(FATAL_ERROR "docs/architecture.md is missing")
endif()
file(READ "${doc}" text)
string(FIND "${text}" "${begin_mark}" begin_at)
string(FIND "${text}" "${end_mark}" end_at)
if(begin_at LESS 0 OR end_at LESS begin_at)
  message(FATAL_ERROR "docs/architecture.md has no place for the picture of the layers")
endif()
string(LENGTH "${begin_mark}" begin_length)
math(EXPR inside_at "${begin_at} + ${begin_length}")
math(EXPR inside_length "${end_at} - ${inside_at}")
string(SUBSTRING "${text}" ${inside_at} ${inside_length} current)
if(NOT current STREQUAL picture)
  if(WRITE_DOC)
    string(SUBSTRING "${text}" 0 ${inside_at} head)
    string(SUBSTRING "${text}" ${end_at} -1 tail)
    file(WRITE "${doc}" "${head}${picture}${tail}")
    message(STATUS "docs/architecture.md: picture of the layers written")
  else()
    message(FATAL_ERROR "The picture of the layers in docs/architecture.md is not what the includes say; "
                        "write it again with: cmake -DSOURCE_DIR=. -DWRITE_DOC=ON -P scripts/layers.cmake")
  endif()
endif()
