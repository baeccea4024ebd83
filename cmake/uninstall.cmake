# Takes back the install recorded in the prefix PREFIX, from any build
# folder or checkout, or else the installs into each prefix the build
# folder's notes in RECORDS name (its "installs/" folder, which the build's
# "uninstall" target gives; cmake/install_record.cmake):
#     cmake -DPREFIX=/path -P cmake/uninstall.cmake
#     cmake -DRECORDS=build/installs -P cmake/uninstall.cmake
# Of each install it first takes the program's desktop registration out of
# the desktop of the user who runs it, when the registration names the
# program it removes; then it removes the files the installs wrote that
# still hold what they wrote (a file changed since is kept, and named), the
# record, and the folders the installs made that are left empty, deepest
# first. Nothing the installs did not write is removed; a database of
# document types or of desktop entries built from a file it removes is
# built again without it.
cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED PREFIX AND NOT DEFINED RECORDS)
  message(FATAL_ERROR "usage: cmake -DPREFIX=<prefix> -P uninstall.cmake\n"
                      "   or: cmake -DRECORDS=<build>/installs -P uninstall.cmake")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/install_record.cmake")
set(VORNPAD_INSTALL_RECORDS "${RECORDS}")

# The prefixes to take back.
set(prefixes "")
if(DEFINED PREFIX)
  string(REGEX REPLACE "(.)/+$" "\\1" PREFIX "${PREFIX}")
  list(APPEND prefixes "${PREFIX}")
else()
  file(GLOB notes "${RECORDS}/*.txt")
  foreach(note IN LISTS notes)
    file(STRINGS "${note}" named REGEX "^prefix ")
    foreach(line IN LISTS named)
      string(REGEX REPLACE "^prefix " "" prefix "${line}")
      list(APPEND prefixes "${prefix}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES prefixes)
  if(NOT prefixes)
    message(STATUS "Nothing installed from this build is recorded: nothing to remove.")
    return()
  endif()
endif()

# A database built from the files of a folder (by the desktop's
# registration, or by the desktop itself) is built again when a file it was
# built from is removed: otherwise the desktop goes on calling *.vrn files
# Vornpad documents, with the icon that is gone, or offers a program that is
# gone. A folder without a database is left without one.
function(refresh_database folder built_file tool package)
  if(NOT EXISTS "${folder}/${built_file}")
    return()
  endif()
  find_program(refresh_tool_${tool} ${tool})
  set(refresh_tool "${refresh_tool_${tool}}")
  if(NOT refresh_tool)
    message(STATUS "Keeping the database of ${folder} as it was built: ${tool} "
                   "(package ${package}) is not installed to build it again")
    return()
  endif()
  message(STATUS "Building the database of ${folder} again")
  execute_process(COMMAND "${refresh_tool}" "${folder}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(STATUS "${tool} ${folder} failed: ${said}")
  endif()
endfunction()

# Takes the desktop registration of the program out of the desktop of the
# user who runs the uninstall, when the menu entry of the user's data folder
# ($XDG_DATA_HOME, else ~/.local/share) starts that program: through the
# program itself, as "vornpad --unregister-desktop" does. The registration
# put its document type and menu copies outside the prefix, and with the
# prefix ~/.local its menu entry took the place of the install's own.
function(take_back_desktop_registration program entries)
  if(NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
    return()
  endif()
  set(data "$ENV{XDG_DATA_HOME}")
  if(data STREQUAL "")
    set(data "$ENV{HOME}/.local/share")
  endif()
  foreach(entry IN LISTS entries)
    set(menu_entry "${data}/applications/${entry}")
    vornpad_install_registers("${menu_entry}" "${program}" registered)
    if(registered)
      message(STATUS "Taking ${program} out of the desktop of ${data}: ${program} --unregister-desktop")
      execute_process(COMMAND "${program}" --unregister-desktop RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(SEND_ERROR "${program} --unregister-desktop did not take the desktop registration of ${menu_entry} "
                           "out (${status}); the uninstall goes on")
      endif()
      return()
    endif()
  endforeach()
endfunction()

# Takes back the installs recorded for prefix.
function(uninstall_from prefix)
  vornpad_install_read_record("${prefix}" recorded)
  vornpad_install_record_of("${prefix}" record)
  vornpad_install_note_of("${prefix}" note)
  if(NOT recorded_FOUND)
    message(STATUS "Nothing is recorded as installed in ${prefix}: nothing to remove.")
    if(NOT note STREQUAL "")
      file(REMOVE "${note}")
    endif()
    return()
  endif()
  message(STATUS "Uninstalling from ${prefix}")
  # The desktop entries the install delivered name the registration's.
  set(entries "")
  foreach(f IN LISTS recorded_FILES)
    if(f MATCHES "/applications/([^/]+\\.desktop)$")
      list(APPEND entries "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(program IN LISTS recorded_PROGRAMS)
    take_back_desktop_registration("${program}" "${entries}")
  endforeach()
  set(mime_databases "")
  set(desktop_databases "")
  foreach(f hash IN ZIP_LISTS recorded_FILES recorded_HASHES)
    if(IS_SYMLINK "${f}" OR NOT EXISTS "${f}" OR IS_DIRECTORY "${f}")
      continue()
    endif()
    vornpad_install_take_back("${f}" "${hash}" "" "it was changed after the install" removed)
    if(NOT removed)
      continue()
    endif()
    if(f MATCHES "^(.*/mime)/packages/[^/]+$")
      list(APPEND mime_databases "${CMAKE_MATCH_1}")
    elseif(f MATCHES "^(.*/applications)/[^/]+\\.desktop$")
      list(APPEND desktop_databases "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES mime_databases)
  list(REMOVE_DUPLICATES desktop_databases)
  foreach(mime IN LISTS mime_databases)
    if(IS_DIRECTORY "${mime}/packages")
      refresh_database("${mime}" mime.cache update-mime-database shared-mime-info)
    endif()
  endforeach()
  foreach(applications IN LISTS desktop_databases)
    refresh_database("${applications}" mimeinfo.cache update-desktop-database desktop-file-utils)
  endforeach()
  # The record goes after every file it names; then the folders.
  file(REMOVE "${record}")
  if(NOT note STREQUAL "")
    file(REMOVE "${note}")
  endif()
  vornpad_install_remove_empty_folders("${recorded_FOLDERS}" left)
endfunction()

foreach(prefix IN LISTS prefixes)
  uninstall_from("${prefix}")
endforeach()
