# SPDX-License-Identifier: GPL-3.0-or-later
# Each library exports only its own folder, so that a layer cannot include upwards by
# accident: "analysis/x.h" is found only by a target that links corvane_analysis.
#
# corvane_headers(TARGET [FOLDER ...]): TARGET's include root is build/include/TARGET,
# holding one symlink per FOLDER (a folder of the source tree, the current one when none
# is named) under the folder's own path. The sources keep their "analysis/x.h" spelling.
function(corvane_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(folders ${ARGN})
  if(NOT folders)
    file(RELATIVE_PATH folders ${CORVANE_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  foreach(folder ${folders})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CORVANE_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
