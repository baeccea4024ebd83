# Fails, naming one cycle ("a -> b -> c -> a"), when the libraries' uses in
# a graph file (build/layers/graph.txt: "<library>: <uses>...") form a
# cycle. Run as cmake -DGRAPH=<graph.txt> -P this file.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/vornpad_graph.cmake)
vornpad_read_graph(${GRAPH})
vornpad_graph_cycle(cycle ${vornpad_libraries})
if(cycle)
  message(FATAL_ERROR "The libraries' uses form a cycle: ${cycle}")
endif()
list(LENGTH vornpad_libraries count)
message(STATUS "The uses of the ${count} libraries form no cycle")
