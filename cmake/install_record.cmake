# The record of each install, read by cmake/uninstall.cmake.
#
# Every install from a build folder into a prefix leaves one record in the
# build folder's "installs/" folder, named after the prefix: the prefix, the
# folders the install made (so that the uninstall can take them away again
# once they are empty) and every file it wrote with the SHA-256 of what it
# wrote (so that the uninstall leaves a file that was changed since, such as
# a shipped document the user edited in place). A later install into the
# same prefix adds to that prefix's record; an install into another prefix
# (a test's temporary folder, a second place) has a record of its own and
# leaves this one alone. A staged install (DESTDIR set, or cpack's folder
# VORNPAD_PACKAGE_STAGING in the build folder) is not recorded: it is
# packed, never uninstalled.
#
# The install script includes this file and calls vornpad_install_begin with
# the folders it installs into (relative to the prefix) before it installs
# anything, and vornpad_install_end when it has installed everything.

# The install script sets no policies; the functions below keep those of the
# project's CMake version, which they were defined with.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)

# The record of an install into prefix: ${VORNPAD_INSTALL_RECORDS}/<key>.txt.
function(vornpad_install_record_of prefix out)
  string(MD5 key "${prefix}")
  set(${out} "${VORNPAD_INSTALL_RECORDS}/${key}.txt" PARENT_SCOPE)
endfunction()

# Whether this install is staged for a package rather than installed.
function(vornpad_install_staged out)
  string(FIND "${CMAKE_INSTALL_PREFIX}/" "${VORNPAD_PACKAGE_STAGING}/" at)
  if(NOT "$ENV{DESTDIR}" STREQUAL "" OR at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Notes which of the folders and of the folders above them (below the
# prefix) do not exist yet: those the install is about to make.
function(vornpad_install_begin folders)
  set(made "")
  vornpad_install_staged(staged)
  if(NOT staged)
    foreach(rel IN LISTS folders)
      set(d "${CMAKE_INSTALL_PREFIX}/${rel}")
      while(NOT d STREQUAL CMAKE_INSTALL_PREFIX AND NOT IS_DIRECTORY "${d}")
        list(APPEND made "${d}")
        get_filename_component(d "${d}" DIRECTORY)
      endwhile()
    endforeach()
    list(REMOVE_DUPLICATES made)
  endif()
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_MADE_FOLDERS "${made}")
endfunction()

# Writes the prefix's record: the folders this install made and the files it
# wrote, with what an earlier record of the same prefix held and this
# install did not write again.
function(vornpad_install_end)
  vornpad_install_staged(staged)
  if(staged)
    return()
  endif()
  vornpad_install_record_of("${CMAKE_INSTALL_PREFIX}" record)
  # Of the folders missing before, those the install made.
  get_property(missing GLOBAL PROPERTY VORNPAD_INSTALL_MADE_FOLDERS)
  set(folders "")
  foreach(d IN LISTS missing)
    if(IS_DIRECTORY "${d}")
      list(APPEND folders "${d}")
    endif()
  endforeach()
  set(lines "prefix ${CMAKE_INSTALL_PREFIX}")
  foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(SHA256 "${f}" hash)
    string(APPEND lines "\nfile ${hash} ${f}")
  endforeach()
  if(EXISTS "${record}")
    file(STRINGS "${record}" earlier)
    foreach(line IN LISTS earlier)
      if(line MATCHES "^folder (.*)$")
        list(APPEND folders "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^file [0-9a-f]+ (.*)$" AND NOT CMAKE_MATCH_1 IN_LIST CMAKE_INSTALL_MANIFEST_FILES)
        string(APPEND lines "\n${line}")
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES folders)
  foreach(d IN LISTS folders)
    string(APPEND lines "\nfolder ${d}")
  endforeach()
  # Written whole under another name and then renamed, so that a record is
  # never found half written.
  file(WRITE "${record}.new" "${lines}\n")
  file(RENAME "${record}.new" "${record}")
endfunction()

cmake_policy(POP)
