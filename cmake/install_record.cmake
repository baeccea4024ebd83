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
# Only the data files (documents, knowledge files, word lists: the files
# the user may keep copies of their own of in the program folder) are kept
# in this way while the install goes on. A file of the program's own in the
# way (the program, its messages, its help pages, its desktop files) would
# leave another program where this build's was asked for, so the install
# then writes nothing, names those files and fails, saying how to take them
# over: run with VORNPAD_TAKE_OVER=1 in its environment, it replaces them
# (a symbolic link in the way is replaced, never written through) and still
# keeps the user's data files. The one file of the program's own that is
# kept without failing is the menu entry the program's desktop registration
# made for the very program the install writes (with the prefix ~/.local it
# lies where the install's own does): it starts the installed program, and
# the uninstall takes the registration back through it. A folder on the
# install's way below the prefix's own folders (bin, share, lib) that holds
# nothing but files the install writes (an earlier install that no record
# names made it) becomes the install's, so that its uninstall leaves nothing
# the install wrote.
#
# The install script includes this file and calls vornpad_install_begin with
# the folders it installs into (relative to the prefix) before it installs
# anything, vornpad_install_file or vornpad_install_tree for each file it
# installs, and vornpad_install_end, which writes them, when it has named
# them all.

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
  foreach(part IN ITEMS TO FOLDER TYPE SOURCE NAME)
    set_property(GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_${part} "")
  endforeach()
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

# Names the file source for the install, into the folder destination
# (relative to the prefix) under name; vornpad_install_end writes it. type:
# EXECUTABLE for the program, FILE for another file of the program's own,
# DATA for a data file (one the user may keep a copy of their own of in
# that place, which the install keeps without failing).
function(vornpad_install_file destination type source name)
  set(to "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}/${name}")
  set(parts TO FOLDER TYPE SOURCE NAME)
  set(values to destination type source name)
  foreach(part value IN ZIP_LISTS parts values)
    set_property(GLOBAL APPEND PROPERTY VORNPAD_INSTALL_PLANNED_${part} "${${value}}")
  endforeach()
endfunction()

# Names every file below the folder source for the install into the same
# folders below destination, each as vornpad_install_file does: as a data
# file, but for those of the program's own, which own names (paths below
# source; one ending in "/" names a folder, with everything in it).
function(vornpad_install_tree destination source own)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${source}" "${source}/*")
  list(SORT files)
  foreach(rel IN LISTS files)
    set(type DATA)
    foreach(o IN LISTS own)
      string(FIND "${rel}" "${o}" at)
      if(rel STREQUAL o OR (o MATCHES "/$" AND at EQUAL 0))
        set(type FILE)
      endif()
    endforeach()
    get_filename_component(folder "${destination}/${rel}" DIRECTORY)
    get_filename_component(name "${rel}" NAME)
    vornpad_install_file("${folder}" ${type} "${source}/${rel}" "${name}")
  endforeach()
endfunction()

# The program as the Exec line of the desktop entry its desktop
# registration fills names it: quoted, with the quoting's reserved
# characters escaped, then escaped as a string value; a '%' doubled.
function(vornpad_install_exec_argument program out)
  string(REPLACE "\\" "\\\\" quoted "${program}")
  foreach(c IN ITEMS "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" quoted "${quoted}")
  endforeach()
  string(REPLACE "%" "%%" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "\"${quoted}\"")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# Whether the file entry is the menu entry of a desktop registration that
# starts program (by its name or by its real path): a desktop entry in an
# "applications" folder whose Exec line names it as the registration does.
function(vornpad_install_registers entry program out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT entry MATCHES "/applications/[^/]+\\.desktop$" OR IS_DIRECTORY "${entry}" OR NOT EXISTS "${entry}")
    return()
  endif()
  vornpad_install_exec_argument("${program}" named)
  set(names "${named}")
  if(EXISTS "${program}")
    file(REAL_PATH "${program}" real)
    vornpad_install_exec_argument("${real}" real_named)
    list(APPEND names "${real_named}")
  endif()
  file(STRINGS "${entry}" exec REGEX "^Exec=")
  foreach(line IN LISTS exec)
    if(line MATCHES "^Exec=(.*) %f$")
      if(CMAKE_MATCH_1 IN_LIST names)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# What the install does with each file named for it, in the order named:
# <out> holds, for each, "write" (the file there, if any, is the same or
# what a recorded install wrote; <out>_REMOVE names those that differ, to be
# removed first), "keep" (a data file of the user's, or the registration's
# menu entry for the program the install writes), "replace" (a file of the
# program's own in the way, with VORNPAD_TAKE_OVER set) or "refuse" (the
# same without it); <out>_REASONS, in the same order, why a file there is
# not written as it is ("-" for the others).
function(vornpad_install_decide out)
  get_property(tos GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_TO)
  get_property(types GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_TYPE)
  get_property(sources GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_SOURCE)
  set(program "")
  foreach(to type IN ZIP_LISTS tos types)
    if(type STREQUAL "EXECUTABLE")
      set(program "${to}")
    endif()
  endforeach()
  vornpad_install_staged(staged)
  set(actions "")
  set(reasons "")
  set(remove "")
  foreach(to type source IN ZIP_LISTS tos types sources)
    vornpad_install_keeps("${to}" "${source}" reason)
    # A file that differs is always written, whatever its time stamp: the
    # copy leaves a file alone that seems up to date by its size and time.
    if(reason_DIFFERS)
      list(APPEND remove "${to}")
    elseif(staged AND EXISTS "${to}" AND NOT IS_DIRECTORY "${to}")
      file(SHA256 "${to}" now)
      file(SHA256 "${source}" shipped)
      if(NOT now STREQUAL shipped)
        list(APPEND remove "${to}")
      endif()
    endif()
    set(action write)
    if(NOT reason STREQUAL "")
      vornpad_install_registers("${to}" "${program}" registration)
      if(type STREQUAL "DATA" OR registration)
        set(action keep)
      elseif("$ENV{VORNPAD_TAKE_OVER}")
        set(action replace)
        list(APPEND remove "${to}")
      else()
        set(action refuse)
      endif()
    endif()
    list(APPEND actions ${action})
    # (A list cannot start with an empty item: a file written has a dash.)
    if(reason STREQUAL "")
      set(reason "-")
    endif()
    list(APPEND reasons "${reason}")
  endforeach()
  set(${out} "${actions}" PARENT_SCOPE)
  set(${out}_REASONS "${reasons}" PARENT_SCOPE)
  set(${out}_REMOVE "${remove}" PARENT_SCOPE)
endfunction()

# text as one word of the shell: as it is when it holds nothing the shell
# reads otherwise, else in single quotes.
function(vornpad_install_shell_word text out)
  if(text MATCHES "^[-A-Za-z0-9_./+,:=@%]+$")
    set(${out} "${text}" PARENT_SCOPE)
  else()
    string(REPLACE "'" "'\\''" quoted "${text}")
    set(${out} "'${quoted}'" PARENT_SCOPE)
  endif()
endfunction()

# Stops the install, which has written nothing, because the files of the
# program's own named with their reasons (full paths) are in its way: it
# names them and says how to take them over, and cmake ends with an error.
function(vornpad_install_refuse files reasons)
  foreach(f reason IN ZIP_LISTS files reasons)
    message(STATUS "Keeping ${f}: ${reason}")
  endforeach()
  vornpad_install_shell_word("${CMAKE_INSTALL_PREFIX}" prefix)
  set(build "<build folder>")
  if(NOT "${VORNPAD_BUILD_FOLDER}" STREQUAL "")
    vornpad_install_shell_word("${VORNPAD_BUILD_FOLDER}" build)
  endif()
  message(NOTICE "The install wrote nothing: the files kept above are Vornpad's own (its program, messages, help "
    "pages or desktop files), and an install around them would leave another program than this build's in "
    "${CMAKE_INSTALL_PREFIX}.\n"
    "To replace them with this build's files, install with VORNPAD_TAKE_OVER=1; your documents and other data files "
    "that differ from the shipped ones are kept even so:\n"
    "  VORNPAD_TAKE_OVER=1 cmake --install ${build} --prefix ${prefix}\n"
    "Vornpad was not installed into ${CMAKE_INSTALL_PREFIX}: files of its own are in the way.")
  # cmake wraps the text of an error at its own width, which would break a long folder's name, so the
  # sentence that names the folder stands above as it is and the error says only that the install failed.
  message(FATAL_ERROR "Vornpad was not installed.")
endfunction()

# The folders on the install's way (those of the files it writes, written
# names them, and the folders above them) that exist and hold nothing but
# files it writes or the recorded installs wrote, and such folders: an
# earlier install that no record names made them. An empty folder, or one
# that holds anything else, is not the install's, nor is a folder of the
# prefix's own (bin, share, lib: its hierarchy, which the system or the user
# made for every program, unless the install itself made it).
function(vornpad_install_found_folders written out)
  get_property(earlier GLOBAL PROPERTY VORNPAD_INSTALL_EARLIER_PATHS)
  set(ours ${written} ${earlier})
  set(candidates "")
  foreach(f IN LISTS written)
    get_filename_component(d "${f}" DIRECTORY)
    get_filename_component(up "${d}" DIRECTORY)
    string(FIND "${up}" "${CMAKE_INSTALL_PREFIX}/" at)
    while(at EQUAL 0)
      list(APPEND candidates "${d}")
      set(d "${up}")
      get_filename_component(up "${d}" DIRECTORY)
      string(FIND "${up}" "${CMAKE_INSTALL_PREFIX}/" at)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES candidates)
  # Deepest first: a folder's own folders are judged before it.
  list(SORT candidates ORDER DESCENDING)
  set(found "")
  foreach(d IN LISTS candidates)
    if(NOT IS_DIRECTORY "${d}" OR IS_SYMLINK "${d}")
      continue()
    endif()
    file(GLOB inside LIST_DIRECTORIES true "${d}/*" "${d}/.*")
    set(all_ours TRUE)
    foreach(entry IN LISTS inside)
      if(NOT entry IN_LIST ours)
        set(all_ours FALSE)
        break()
      endif()
    endforeach()
    if(inside AND all_ours)
      list(APPEND found "${d}")
      list(APPEND ours "${d}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Writes the file source into the folder destination (relative to the
# prefix) under name, as file(INSTALL) of type does (a data file as a
# FILE). An executable is stripped when the install is asked to strip, and
# recorded as the program.
function(vornpad_install_write to destination type source name)
  set(rename "")
  get_filename_component(source_name "${source}" NAME)
  if(NOT name STREQUAL source_name)
    set(rename RENAME "${name}")
  endif()
  set(as ${type})
  if(type STREQUAL "DATA")
    set(as FILE)
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}" TYPE ${as} ${rename} FILES "${source}")
  if(type STREQUAL "EXECUTABLE")
    if(CMAKE_INSTALL_DO_STRIP AND VORNPAD_STRIP)
      execute_process(COMMAND "${VORNPAD_STRIP}" "${to}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(GLOBAL APPEND PROPERTY VORNPAD_INSTALL_PROGRAMS "${to}")
  endif()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Writes the files named for the install, as vornpad_install_decide says:
# none when a file of the program's own is in the way without
# VORNPAD_TAKE_OVER (then the install stops); else each, but for the kept
# ones, which are named. <out>: the folders found on the install's way
# (vornpad_install_found_folders), judged before anything was written.
function(vornpad_install_write_planned out)
  vornpad_install_decide(action)
  get_property(tos GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_TO)
  set(refused "")
  set(refused_reasons "")
  set(written "")
  foreach(to action reason IN ZIP_LISTS tos action action_REASONS)
    if(action STREQUAL "refuse")
      list(APPEND refused "${to}")
      list(APPEND refused_reasons "${reason}")
    elseif(NOT action STREQUAL "keep")
      list(APPEND written "${to}")
    endif()
  endforeach()
  if(refused)
    vornpad_install_refuse("${refused}" "${refused_reasons}")
  endif()
  set(${out} "" PARENT_SCOPE)
  vornpad_install_staged(staged)
  if(NOT staged)
    vornpad_install_found_folders("${written}" found)
    set(${out} "${found}" PARENT_SCOPE)
  endif()
  get_property(folders GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_FOLDER)
  get_property(types GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_TYPE)
  get_property(sources GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_SOURCE)
  get_property(names GLOBAL PROPERTY VORNPAD_INSTALL_PLANNED_NAME)
  foreach(to folder type source name action reason IN ZIP_LISTS tos folders types sources names action action_REASONS)
    if(action STREQUAL "keep")
      message(STATUS "Keeping ${to}: ${reason}")
      set_property(GLOBAL APPEND PROPERTY VORNPAD_INSTALL_KEPT "${to}")
      continue()
    endif()
    if(action STREQUAL "replace")
      message(STATUS "Taking over ${to}: ${reason}")
    endif()
    if("${to}" IN_LIST action_REMOVE)
      file(REMOVE "${to}")  # a symbolic link itself, never what it names
    endif()
    vornpad_install_write("${to}" "${folder}" ${type} "${source}" "${name}")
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

# Writes the files named for the install (or stops it, having written
# nothing, when files of the program's own are in its way), then the
# prefix's record.
function(vornpad_install_end)
  vornpad_install_write_planned(found_folders)
  vornpad_install_staged(staged)
  if(NOT staged)
    vornpad_install_write_record("${found_folders}")
  endif()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Writes the prefix's record: the program, the files this install wrote and
# those of the earlier installs that stay, the folders the installs made
# that are not left empty and the folders found on the install's way
# (found_folders); then the build folder's note of the prefix.
function(vornpad_install_write_record found_folders)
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
  list(APPEND folders ${left} ${found_folders})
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
