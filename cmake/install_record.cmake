# The record of what an install wrote, read by the next install and by
# cmake/uninstall.cmake.
#
# Every install into a prefix keeps its record in that prefix, beside what
# it installed, as a package manager keeps its lists: <prefix>/lib/vornpad/
# install-record.txt holds the prefix, the installed program, the folders
# the installs made (so that the uninstall can take them away again once
# they are empty) and every file they wrote with the SHA-256 of what they
# wrote (so that the uninstall leaves a file that was changed since, such as
# a shipped document the user edited in place). So an install from any
# build folder (another clone, a build folder made anew) finds what the
# earlier installs into the prefix wrote, and an uninstall from any build
# folder or checkout takes it back. The record is written after every file
# and taken back after every file. An install into another prefix (a test's
# temporary folder, a second place) has a record of its own there. A staged
# install (DESTDIR set, or cpack's folder VORNPAD_PACKAGE_STAGING in the
# build folder) is not recorded: it is packed, never uninstalled.
#
# The build folder keeps in its "installs/" folder (VORNPAD_INSTALL_RECORDS)
# one note for each prefix it installed into, naming the prefix, for its
# "uninstall" target. A note an earlier version of the install wrote holds
# the record itself; an install into that prefix takes it into the prefix's
# record, and an uninstall takes back what it names.
#
# The install never writes over a file of the user's: a file already at a
# destination that differs from the one the install would write there is
# kept and named, unless it holds exactly what a recorded install wrote
# there (a shipped file nobody changed since, which the install upgrades).
# With the prefix ~/.local the shipped data goes into the user's own program
# folder, where the documents the user edited must survive an install and
# its uninstall. A kept file is not the install's, so it is not recorded and
# the uninstall leaves it. A file an earlier install wrote that this one no
# longer ships is removed when nobody changed it, and kept and named when
# somebody did.
#
# The install script includes this file and calls vornpad_install_begin with
# the folders it installs into (relative to the prefix) before it installs
# anything, vornpad_install_file or vornpad_install_tree for what it
# installs, and vornpad_install_end when it has installed everything.

# The install script sets no policies; the functions below keep those of the
# project's CMake version, which they were defined with.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)

# Where the record lies, below the prefix.
set(VORNPAD_INSTALL_RECORD_FOLDER "lib/vornpad")
set(VORNPAD_INSTALL_RECORD_NAME "install-record.txt")

# The record of the installs into prefix.
function(vornpad_install_record_of prefix out)
  set(${out} "${prefix}/${VORNPAD_INSTALL_RECORD_FOLDER}/${VORNPAD_INSTALL_RECORD_NAME}" PARENT_SCOPE)
endfunction()

# The build folder's note of its installs into prefix, or "" when no folder
# of notes is given.
function(vornpad_install_note_of prefix out)
  set(${out} "" PARENT_SCOPE)
  if(NOT "${VORNPAD_INSTALL_RECORDS}" STREQUAL "")
    string(MD5 key "${prefix}")
    set(${out} "${VORNPAD_INSTALL_RECORDS}/${key}.txt" PARENT_SCOPE)
  endif()
endfunction()

# What the installs into prefix recorded: the files they wrote (<out>_FILES)
# with what they wrote (<out>_HASHES, in the same order), the folders they
# made (<out>_FOLDERS) and the program (<out>_PROGRAMS), from the prefix's
# record and from the build folder's note, when an earlier version of the
# install kept the record there. <out>_FOUND says whether either held one.
function(vornpad_install_read_record prefix out)
  vornpad_install_record_of("${prefix}" record)
  vornpad_install_note_of("${prefix}" note)
  set(files "")
  set(hashes "")
  set(folders "")
  set(programs "")
  set(found FALSE)
  foreach(source IN ITEMS "${record}" "${note}")
    if(source STREQUAL "" OR NOT EXISTS "${source}")
      continue()
    endif()
    file(STRINGS "${source}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^file ([0-9a-f]+) (.*)$")
        set(found TRUE)
        if(NOT CMAKE_MATCH_2 IN_LIST files)
          list(APPEND hashes "${CMAKE_MATCH_1}")
          list(APPEND files "${CMAKE_MATCH_2}")
        endif()
      elseif(line MATCHES "^folder (.*)$")
        set(found TRUE)
        list(APPEND folders "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^program (.*)$")
        list(APPEND programs "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(REMOVE_DUPLICATES programs)
  set(${out}_FILES "${files}" PARENT_SCOPE)
  set(${out}_HASHES "${hashes}" PARENT_SCOPE)
  set(${out}_FOLDERS "${folders}" PARENT_SCOPE)
  set(${out}_PROGRAMS "${programs}" PARENT_SCOPE)
  set(${out}_FOUND ${found} PARENT_SCOPE)
endfunction()

# Removes each of the folders (full paths) that is empty, deepest first;
# those that are left stay in <out>.
function(vornpad_install_remove_empty_folders folders out)
  set(left "")
  list(SORT folders ORDER DESCENDING)
  foreach(d IN LISTS folders)
    if(IS_DIRECTORY "${d}" AND NOT IS_SYMLINK "${d}")
      file(GLOB inside "${d}/*" "${d}/.*")
      if(NOT inside)
        message(STATUS "Removing ${d}")
        file(REMOVE_RECURSE "${d}")
        continue()
      endif()
      list(APPEND left "${d}")
    endif()
  endforeach()
  set(${out} "${left}" PARENT_SCOPE)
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

# Notes which of the folders (the record's own among them) and of the
# folders above them (below the prefix) do not exist yet: those the install
# is about to make; and what the earlier installs into the prefix wrote.
function(vornpad_install_begin folders)
  set(made "")
  vornpad_install_staged(staged)
  if(NOT staged)
    foreach(rel IN LISTS folders ITEMS "${VORNPAD_INSTALL_RECORD_FOLDER}")
      set(d "${CMAKE_INSTALL_PREFIX}/${rel}")
      while(NOT d STREQUAL CMAKE_INSTALL_PREFIX AND NOT IS_DIRECTORY "${d}")
        list(APPEND made "${d}")
        get_filename_component(d "${d}" DIRECTORY)
      endwhile()
    endforeach()
    list(REMOVE_DUPLICATES made)
    vornpad_install_read_record("${CMAKE_INSTALL_PREFIX}" earlier)
  endif()
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_MADE_FOLDERS "${made}")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PATHS "${earlier_FILES}")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_HASHES "${earlier_HASHES}")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_FOLDERS "${earlier_FOLDERS}")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PROGRAMS "${earlier_PROGRAMS}")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_KEPT "")
  set_property(GLOBAL PROPERTY VORNPAD_INSTALL_PROGRAMS "")
endfunction()

# Why the install keeps the file at destination instead of writing source
# there, or "" when it writes it: the file there is the user's when it
# differs from source and is not what a recorded install wrote. A staged
# install writes everything: its folder is a package's, nobody's own.
# <out>_DIFFERS: TRUE when the file there, to be written over, is known to
# differ from source.
function(vornpad_install_keeps destination source out)
  set(${out} "" PARENT_SCOPE)
  set(${out}_DIFFERS FALSE PARENT_SCOPE)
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
      set(${out}_DIFFERS TRUE PARENT_SCOPE)
      return()
    endif()
    set(${out} "it was changed after the earlier install" PARENT_SCOPE)
  else()
    set(${out} "it differs from the file the install would write there, and no recorded install wrote it"
      PARENT_SCOPE)
  endif()
endfunction()

# Installs the file source into the folder destination (relative to the
# prefix) under name, as file(INSTALL) of type (FILE or EXECUTABLE) does,
# unless the file there is the user's: that one is kept, and named with the
# reason. An executable is stripped when the install is asked to strip, and
# recorded as the program.
function(vornpad_install_file destination type source name)
  set(to "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}/${name}")
  vornpad_install_keeps("${to}" "${source}" reason)
  if(NOT reason STREQUAL "")
    message(STATUS "Keeping ${to}: ${reason}")
    set_property(GLOBAL APPEND PROPERTY VORNPAD_INSTALL_KEPT "${to}")
    return()
  endif()
  # A file that differs is always written, whatever its time stamp: the
  # copy leaves a file alone that seems up to date by its size and time.
  vornpad_install_staged(staged)
  if(reason_DIFFERS)
    file(REMOVE "${to}")
  elseif(staged AND EXISTS "${to}" AND NOT IS_DIRECTORY "${to}")
    file(SHA256 "${to}" now)
    file(SHA256 "${source}" shipped)
    if(NOT now STREQUAL shipped)
      file(REMOVE "${to}")
    endif()
  endif()
  set(rename "")
  get_filename_component(source_name "${source}" NAME)
  if(NOT name STREQUAL source_name)
    set(rename RENAME "${name}")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}" TYPE ${type} ${rename} FILES "${source}")
  if(type STREQUAL "EXECUTABLE")
    if(CMAKE_INSTALL_DO_STRIP AND VORNPAD_STRIP)
      execute_process(COMMAND "${VORNPAD_STRIP}" "${to}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(GLOBAL APPEND PROPERTY VORNPAD_INSTALL_PROGRAMS "${to}")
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

# Removes the file f an install wrote when it still holds what was written
# (its SHA-256 hash), saying so with removed_note after its name; else keeps
# it, named with kept_note. <out>: TRUE when it was removed.
function(vornpad_install_take_back f hash removed_note kept_note out)
  file(SHA256 "${f}" now)
  if(now STREQUAL hash)
    message(STATUS "Removing ${f}${removed_note}")
    file(REMOVE "${f}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    message(STATUS "Keeping ${f}: ${kept_note}")
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The record's lines of the files an earlier install wrote that this one
# did not write again. One that this install kept as changed stays recorded.
# One that this install no longer ships is removed when it still holds what
# was written, and else kept, named and recorded. <out> gets the lines,
# <out>_FILES the files.
function(vornpad_install_earlier_files out)
  get_property(paths GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PATHS)
  get_property(hashes GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_HASHES)
  get_property(kept GLOBAL PROPERTY VORNPAD_INSTALL_KEPT)
  set(lines "")
  set(files "")
  foreach(f hash IN ZIP_LISTS paths hashes)
    if(f IN_LIST CMAKE_INSTALL_MANIFEST_FILES OR IS_SYMLINK "${f}" OR NOT EXISTS "${f}" OR IS_DIRECTORY "${f}")
      continue()
    endif()
    if(NOT f IN_LIST kept)
      vornpad_install_take_back("${f}" "${hash}" ": an earlier install wrote it, and this one does not"
        "it was changed after the earlier install" removed)
      if(removed)
        continue()
      endif()
    endif()
    string(APPEND lines "\nfile ${hash} ${f}")
    list(APPEND files "${f}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
  set(${out}_FILES "${files}" PARENT_SCOPE)
endfunction()

# Writes the prefix's record: the program, the files this install wrote and
# those of the earlier installs that stay, and the folders the installs made
# that are not left empty; then the build folder's note of the prefix.
function(vornpad_install_end)
  vornpad_install_staged(staged)
  if(staged)
    return()
  endif()
  vornpad_install_earlier_files(earlier_lines)
  # The folders of the earlier installs that held only files this one
  # removed go with them; the record's own stays.
  get_property(earlier_folders GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_FOLDERS)
  set(record_folder "${CMAKE_INSTALL_PREFIX}/${VORNPAD_INSTALL_RECORD_FOLDER}")
  set(folders "")
  if(record_folder IN_LIST earlier_folders)
    list(REMOVE_ITEM earlier_folders "${record_folder}")
    list(APPEND folders "${record_folder}")
  endif()
  vornpad_install_remove_empty_folders("${earlier_folders}" left)
  list(APPEND folders ${left})
  set(lines "prefix ${CMAKE_INSTALL_PREFIX}")
  # The program this install wrote, or the earlier one it kept.
  get_property(programs GLOBAL PROPERTY VORNPAD_INSTALL_PROGRAMS)
  get_property(earlier_programs GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PROGRAMS)
  foreach(program IN LISTS earlier_programs)
    if(program IN_LIST earlier_lines_FILES)
      list(APPEND programs "${program}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES programs)
  foreach(program IN LISTS programs)
    string(APPEND lines "\nprogram ${program}")
  endforeach()
  foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(SHA256 "${f}" hash)
    string(APPEND lines "\nfile ${hash} ${f}")
  endforeach()
  string(APPEND lines "${earlier_lines}")
  # Written whole under another name and then renamed, so that a record is
  # never found half written; its folder is made on the way.
  vornpad_install_record_of("${CMAKE_INSTALL_PREFIX}" record)
  file(MAKE_DIRECTORY "${record_folder}")
  # Of the folders missing before, those the install made.
  get_property(missing GLOBAL PROPERTY VORNPAD_INSTALL_MADE_FOLDERS)
  foreach(d IN LISTS missing)
    if(IS_DIRECTORY "${d}")
      list(APPEND folders "${d}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(d IN LISTS folders)
    string(APPEND lines "\nfolder ${d}")
  endforeach()
  file(WRITE "${record}.new" "${lines}\n")
  file(RENAME "${record}.new" "${record}")
  vornpad_install_note_of("${CMAKE_INSTALL_PREFIX}" note)
  if(NOT note STREQUAL "")
    file(WRITE "${note}.new" "prefix ${CMAKE_INSTALL_PREFIX}\n")
    file(RENAME "${note}.new" "${note}")
  endif()
endfunction()

cmake_policy(POP)
