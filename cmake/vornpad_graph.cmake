# The graph of the program's libraries as the build and the layer tests read
# it: for each library the list vornpad_uses_<library> of the libraries it
# declares, and vornpad_libraries, every library in the order of the build.
# The build includes this file to check its graph; the test scripts include
# it to read build/layers/graph.txt, one library a line:
#   <library>: <used library> <used library> ...
# (a line starting with # is a comment).

# Sets out to the lines of a text file, one list item each and each line
# whole: a ";" (which would end a list item) reads as "," and the square
# brackets (which would join list items) read as round ones.
function(vornpad_read_lines out text_file)
  file(READ ${text_file} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Reads a graph file into vornpad_libraries and vornpad_uses_<library>.
macro(vornpad_read_graph graph_file)
  vornpad_read_lines(vornpad_graph_lines ${graph_file})
  set(vornpad_libraries "")
  foreach(vornpad_graph_line IN LISTS vornpad_graph_lines)
    if(vornpad_graph_line MATCHES "^([a-z_0-9]+):(.*)$")
      list(APPEND vornpad_libraries ${CMAKE_MATCH_1})
      string(STRIP "${CMAKE_MATCH_2}" vornpad_graph_uses)
      separate_arguments(vornpad_uses_${CMAKE_MATCH_1} UNIX_COMMAND "${vornpad_graph_uses}")
    elseif(NOT vornpad_graph_line MATCHES "^(#.*)?$")
      message(FATAL_ERROR "${graph_file}: not a line of a graph: ${vornpad_graph_line}")
    endif()
  endforeach()
endmacro()

# Sets out to one cycle of the graph over the libraries given, written
# "a -> b -> c -> a", or to nothing when the graph has none. A library
# whose uses all lie outside every cycle is taken away, again and again;
# what stays lies on a cycle or leads to one, and a walk along the uses
# that stay comes back to a library it met before.
function(vornpad_graph_cycle out)
  set(left ${ARGN})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(lib IN LISTS left)
      set(open FALSE)
      foreach(use IN LISTS vornpad_uses_${lib})
        if(use IN_LIST left)
          set(open TRUE)
          break()
        endif()
      endforeach()
      if(NOT open)
        list(REMOVE_ITEM left ${lib})
        set(changed TRUE)
      endif()
    endforeach()
  endwhile()
  if(NOT left)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET left 0 lib)
  set(path "")
  while(NOT lib IN_LIST path)
    list(APPEND path ${lib})
    foreach(use IN LISTS vornpad_uses_${lib})
      if(use IN_LIST left)
        set(lib ${use})
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND path ${lib} start)
  list(SUBLIST path ${start} -1 cycle)
  list(APPEND cycle ${lib})
  list(JOIN cycle " -> " text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
