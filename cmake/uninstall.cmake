# Removes the files an install wrote, as its manifest lists them, and then
# the folders of the program's own data that are left empty. Nothing the
# install did not write is touched.
#     cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest at '${MANIFEST}': nothing was installed from this build.")
endif()
file(STRINGS "${MANIFEST}" files)
set(dirs "")
foreach(f ${files})
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  get_filename_component(d "${f}" DIRECTORY)
  list(APPEND dirs "${d}")
endforeach()
# The program's data folder and the folders below it, deepest first, when
# nothing is left in them.
list(REMOVE_DUPLICATES dirs)
list(SORT dirs ORDER DESCENDING)
foreach(d ${dirs})
  if(d MATCHES "/share/vornpad(/|$)" AND IS_DIRECTORY "${d}")
    file(GLOB left "${d}/*" "${d}/.*")
    if(NOT left)
      message(STATUS "Removing ${d}")
      file(REMOVE_RECURSE "${d}")
    endif()
  endif()
endforeach()
