# The program's libraries: one static library per folder of src/, each
# declaring in its own src/<name>/CMakeLists.txt the libraries its sources
# use. The build then enforces the declared graph: a library's sources find
# on their include path only its own folder and the folders of the libraries
# it declares and of those they declare in turn, so that an #include of any
# other library does not compile.

include(${CMAKE_CURRENT_LIST_DIR}/vornpad_graph.cmake)

# vornpad_library(<name> USES <library>... [QT <module>...] [QT_PRIVATE <module>...])
#   USES        the libraries of src/ whose headers the sources include
#   QT          the Qt modules the library's own headers need, passed on to
#               its users
#   QT_PRIVATE  the Qt modules only its sources use
function(vornpad_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;QT;QT_PRIVATE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vornpad_library(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  add_library(vornpad_${name} STATIC ${sources})
  target_compile_options(vornpad_${name} PRIVATE ${VORNPAD_WARNINGS})
  target_link_libraries(vornpad_${name} PUBLIC ${arg_QT})
  if(arg_QT_PRIVATE)
    target_link_libraries(vornpad_${name} PRIVATE ${arg_QT_PRIVATE})
  endif()
  set_property(GLOBAL PROPERTY VORNPAD_USES_${name} "${arg_USES}")
  set_property(GLOBAL PROPERTY VORNPAD_QT_${name} "${arg_QT}")
  set_property(GLOBAL PROPERTY VORNPAD_QT_PRIVATE_${name} "${arg_QT_PRIVATE}")
  set_property(GLOBAL APPEND PROPERTY VORNPAD_DECLARED ${name})
endfunction()

# Called once every library of VORNPAD_LAYERS is declared, in that order:
#  1. checks the graph: each library declared by its own folder, every use
#     a library, no cycle, and the list of layers in an order in which each
#     library comes after those it uses;
#  2. links each library to those it uses and makes its include root,
#     build/layers/<name>/, of links to its own folder and to the folders
#     of the libraries it reaches through its uses (its closure);
#  3. writes build/layers/graph.txt (each library with its uses, read by the
#     layer tests) and build/layers/graph.mmd (the picture of the graph
#     without the uses that a longer path already gives, as a Mermaid
#     flowchart);
#  4. gives each library its precompiled header (VORNPAD_PCH).
# For the test programs it sets, for each library, VORNPAD_CLOSURE_<name>
# and the Qt modules and definitions its users see (pch_qt_public_<name>,
# pch_public_defs_<name>).
function(vornpad_finish_libraries)
  get_property(declared GLOBAL PROPERTY VORNPAD_DECLARED)
  set(seen "")
  foreach(lib IN LISTS VORNPAD_LAYERS)
    if(NOT lib IN_LIST declared)
      message(FATAL_ERROR "src/${lib}/CMakeLists.txt must declare the library: vornpad_library(${lib} USES ...)")
    endif()
    get_property(vornpad_uses_${lib} GLOBAL PROPERTY VORNPAD_USES_${lib})
    foreach(use IN LISTS vornpad_uses_${lib})
      if(NOT use IN_LIST VORNPAD_LAYERS)
        message(FATAL_ERROR "src/${lib}/CMakeLists.txt: ${use} is not a library of VORNPAD_LAYERS")
      endif()
    endforeach()
  endforeach()
  foreach(lib IN LISTS declared)
    if(NOT lib IN_LIST VORNPAD_LAYERS)
      message(FATAL_ERROR "src/${lib}/CMakeLists.txt declares a library that VORNPAD_LAYERS does not list")
    endif()
  endforeach()
  vornpad_graph_cycle(cycle ${VORNPAD_LAYERS})
  if(cycle)
    message(FATAL_ERROR "The libraries' uses form a cycle: ${cycle}")
  endif()
  foreach(lib IN LISTS VORNPAD_LAYERS)
    foreach(use IN LISTS vornpad_uses_${lib})
      if(NOT use IN_LIST seen)
        message(FATAL_ERROR "VORNPAD_LAYERS lists ${lib} before ${use}, which it uses: list each library after those it uses")
      endif()
    endforeach()
    list(APPEND seen ${lib})
  endforeach()

  # The closures, bottom first, and the include roots.
  set(graph_text "")
  foreach(lib IN LISTS VORNPAD_LAYERS)
    set(closure "")
    foreach(use IN LISTS vornpad_uses_${lib})
      list(APPEND closure ${use} ${closure_${use}})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    # In the order of the layers, so that every file written is stable.
    set(ordered "")
    foreach(other IN LISTS VORNPAD_LAYERS)
      if(other IN_LIST closure)
        list(APPEND ordered ${other})
      endif()
    endforeach()
    set(closure_${lib} ${ordered})
    set(VORNPAD_CLOSURE_${lib} ${ordered} PARENT_SCOPE)

    set(root ${CMAKE_BINARY_DIR}/layers/${lib})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(folder ${lib} ${ordered})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(vornpad_${lib} PUBLIC ${root})
    foreach(use IN LISTS vornpad_uses_${lib})
      target_link_libraries(vornpad_${lib} PUBLIC vornpad_${use})
    endforeach()
    list(JOIN vornpad_uses_${lib} " " uses_text)
    string(APPEND graph_text "${lib}: ${uses_text}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers/graph.txt "${graph_text}")

  # The picture: an edge only where no other use leads to the same library.
  set(mermaid "flowchart BT\n")
  foreach(lib IN LISTS VORNPAD_LAYERS)
    foreach(use IN LISTS vornpad_uses_${lib})
      set(through_other FALSE)
      foreach(other IN LISTS vornpad_uses_${lib})
        if(NOT other STREQUAL use AND use IN_LIST closure_${other})
          set(through_other TRUE)
          break()
        endif()
      endforeach()
      if(NOT through_other)
        string(APPEND mermaid "  ${lib} --> ${use}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers/graph.mmd "${mermaid}")

  # The Qt modules and definitions each library's sources see: its own and
  # those its closure passes on.
  foreach(lib IN LISTS VORNPAD_LAYERS)
    get_property(qt GLOBAL PROPERTY VORNPAD_QT_${lib})
    get_property(qt_private GLOBAL PROPERTY VORNPAD_QT_PRIVATE_${lib})
    set(inherited "")
    foreach(other IN LISTS closure_${lib})
      get_property(other_qt GLOBAL PROPERTY VORNPAD_QT_${other})
      list(APPEND qt ${other_qt})
      get_target_property(other_defs vornpad_${other} INTERFACE_COMPILE_DEFINITIONS)
      if(other_defs)
        list(APPEND inherited ${other_defs})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES qt)
    set(pch_qt_${lib} ${qt} ${qt_private})
    get_target_property(own_public_defs vornpad_${lib} INTERFACE_COMPILE_DEFINITIONS)
    set(public_defs ${inherited})
    if(own_public_defs)
      list(APPEND public_defs ${own_public_defs})
    endif()
    set(pch_qt_public_${lib} ${qt} PARENT_SCOPE)
    set(pch_public_defs_${lib} ${public_defs} PARENT_SCOPE)
    set(pch_inherited_${lib} ${inherited})
  endforeach()

  # The precompiled headers. The compiler uses one only where the same
  # macros are defined as where it was made, and Qt defines a macro for each
  # module a target links: so a library reuses the header of the first
  # library with the same Qt modules and definitions, and makes its own
  # otherwise. The libraries on QtCore alone get QtCore's headers.
  if(VORNPAD_PCH)
    foreach(lib IN LISTS VORNPAD_LAYERS)
      get_target_property(defs vornpad_${lib} COMPILE_DEFINITIONS)
      if(NOT defs)
        set(defs "")
      endif()
      set(key ${pch_qt_${lib}} ${pch_inherited_${lib}} ${defs})
      list(SORT key)
      list(REMOVE_DUPLICATES key)
      string(MD5 key "${key}")
      if(DEFINED pch_donor_${key})
        target_precompile_headers(vornpad_${lib} REUSE_FROM ${pch_donor_${key}})
      elseif(Qt6::Widgets IN_LIST pch_qt_${lib})
        target_precompile_headers(vornpad_${lib} PRIVATE ${VORNPAD_PCH_GUI})
        set(pch_donor_${key} vornpad_${lib})
      else()
        target_precompile_headers(vornpad_${lib} PRIVATE ${VORNPAD_PCH_CORE})
        set(pch_donor_${key} vornpad_${lib})
      endif()
    endforeach()
  endif()
endfunction()
