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
# The install never writes over a file of the user's: a file already at a
# destination that differs from the one the install would write there is
# kept and named, unless it holds exactly what an earlier recorded install
# into the same prefix wrote there (a shipped file nobody changed since,
# which the install upgrades). With the prefix ~/.local the shipped data
# goes into the user's own program folder, where the documents the user
# edited must survive an install and its uninstall. A kept file is not the
# install's, so it is not recorded and the uninstall leaves it.
#
# The install script includes this file and calls vornpad_install_begin with
# the folders it installs into (relative to the prefix) before it installs
# anything, vornpad_install_file or vornpad_install_tree for what it
# installs, and vornpad_install_end when it has installed everything.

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
  # The files earlier installs into this prefix wrote, and what they wrote.
  set(paths "")
  set(hashes "")
  vornpad_install_record_of("${CMAKE_INSTALL_PREFIX}" record)
  if(NOT staged AND EXISTS "${record}")
    file(STRINGS "${record}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^file ([0-9a-f]+) (.*)$")
        list(APPEND hashes "${CMAKE_MATCH_1}")
        list(APPEND paths "${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PATHS "${paths}")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_HASHES "${hashes}")
endfunction()

# Why the install keeps the file at destination instead of writing source
# there, or "" when it writes it: the file there is the user's when it
# differs from source and is not what an earlier install wrote. A staged
# install writes everything: its folder is a package's, nobody's own.
function(vornpad_install_keeps destination source out)
  set(${out} "" PARENT_SCOPE)
  vornpad_install_staged(staged)
  if(staged OR (NOT EXISTS "${destination}" AND NOT IS_SYMLINK "${destination}"))
    return()
  endif()
  if(IS_SYMLINK "${destination}")
    # Writing would go through the link into a file of the user's elsewhere.
    set(${out} "it is a symbolic link, which the install does not write through" PARENT_SCOPE)
    return()
  endif()
  if(IS_DIRECTORY "${destination}")
    return()  # file(INSTALL) refuses it, and the install stops
  endif()
  file(SHA256 "${destination}" now)
  file(SHA256 "${source}" shipped)
  if(now STREQUAL shipped)
    return()
  endif()
  get_property(paths GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PATHS)
  get_property(hashes GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_HASHES)
  list(FIND paths "${destination}" at)
  if(at GREATER -1)
    list(GET hashes ${at} written)
    if(now STREQUAL written)
      return()
    endif()
    set(${out} "it was changed after the earlier install" PARENT_SCOPE)
  else()
    set(${out} "it differs from the file the install would write there, and no install recorded in this build wrote it"
      PARENT_SCOPE)
  endif()
endfunction()

# Installs the file source into the folder destination (relative to the
# prefix) under name, as file(INSTALL) of type (FILE or EXECUTABLE) does,
# unless the file there is the user's: that one is kept, and named with the
# reason. An executable is stripped when the install is asked to strip.
function(vornpad_install_file destination type source name)
  set(to "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}/${name}")
  vornpad_install_keeps("${to}" "${source}" reason)
  if(NOT reason STREQUAL "")
    message(STATUS "Keeping ${to}: ${reason}")
    return()
  endif()
  set(rename "")
  get_filename_component(source_name "${source}" NAME)
  if(NOT name STREQUAL source_name)
    set(rename RENAME "${name}")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}" TYPE ${type} ${rename} FILES "${source}")
  if(type STREQUAL "EXECUTABLE" AND CMAKE_INSTALL_DO_STRIP AND VORNPAD_STRIP)
    execute_process(COMMAND "${VORNPAD_STRIP}" "${to}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Installs every file below the folder source into the same folders below
# destination, each as vornpad_install_file does.
function(vornpad_install_tree destination source)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${source}" "${source}/*")
  list(SORT files)
  foreach(rel IN LISTS files)
    get_filename_component(folder "${destination}/${rel}" DIRECTORY)
    get_filename_component(name "${rel}" NAME)
    vornpad_install_file("${folder}" FILE "${source}/${rel}" "${name}")
  endforeach()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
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
