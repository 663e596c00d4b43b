# Fails when a source includes a folder above its own: the folders of src/ are layers, and an
# include may only name the folder it is in or one below it. Run by the tests as
#   cmake -DSOURCE_DIR=<src> -P check-layers.cmake
# The order, from the top down; a folder not listed here is refused, so a new one gets its place.
set(LAYERS app screens shell widgets report readouts guards press records disk base)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" folder "${source}")
  list(FIND LAYERS "${folder}" rank)
  if(rank EQUAL -1)
    string(APPEND faults "\n  ${source}: src/${folder}/ has no place among the layers")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[^/\"]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" included "${line}")
    list(FIND LAYERS "${included}" includedRank)
    if(includedRank EQUAL -1)
      string(APPEND faults "\n  ${source}: includes ${included}/, which has no place among the layers")
    elseif(includedRank LESS rank)
      string(APPEND faults "\n  ${source}: ${folder}/ includes ${included}/, which lies above it")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers (${LAYERS}):${faults}")
endif()
