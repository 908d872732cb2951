# corvanta_embed(<target> <symbol> <file>)
# Compiles <file> into <target> as a byte array reachable through
#   std::string_view corvanta::embedded::<symbol>();
# <target> must be defined in the calling directory (an OBJECT library whose
# objects go into corvanta_core, say). The data stays byte for byte as stored (GBK tables are never re-encoded).
function(corvanta_embed target symbol file)
  get_filename_component(abs "${file}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
  set(out "${CMAKE_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS "${abs}" ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()

# corvanta_embed_all(<target> <symbol> <file> [<symbol> <file> ...])
# Creates the OBJECT library <target> in the calling directory, embeds every
# <file> in it as corvanta::embedded::<symbol>() and links its objects into
# corvanta_core.
function(corvanta_embed_all target)
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "corvanta_embed_all(${target}): expects <symbol> <file> pairs")
  endif()
  add_library(${target} OBJECT)
  while(pairs)
    list(POP_FRONT pairs symbol file)
    corvanta_embed(${target} ${symbol} ${file})
  endwhile()
  target_sources(corvanta_core PRIVATE $<TARGET_OBJECTS:${target}>)
endfunction()
