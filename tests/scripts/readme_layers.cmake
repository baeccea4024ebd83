# Compares the library column of the README's Layers table with the chain of
# layers the build enforces (VORNPAD_LAYERS): the same libraries in the same
# order. Run as cmake -DREADME=<README.md> -DLAYERS=<a;b;...> -P this file.
file(STRINGS ${README} lines)
set(in_table OFF)
set(listed "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\| library \\|")
    set(in_table ON)
  elseif(in_table AND line MATCHES "^\\| `([a-z_]+)` \\|")
    list(APPEND listed ${CMAKE_MATCH_1})
  elseif(in_table AND NOT line MATCHES "^\\|")
    break()
  endif()
endforeach()
if(NOT listed STREQUAL LAYERS)
  message(FATAL_ERROR "The README's Layers table lists\n  ${listed}\nbut the build's layers are\n  ${LAYERS}")
endif()
message(STATUS "The README's Layers table matches the build's layers")
