# Project-wide compiler settings, carried by one interface target.
add_library(corvanta_settings INTERFACE)
target_compile_features(corvanta_settings INTERFACE cxx_std_20)
target_compile_options(corvanta_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
  -finput-charset=UTF-8 -fexec-charset=UTF-8)
# A program loads only the libraries it calls into: every library loaded at
# start costs each run of the command line its mapping and relocation.
target_link_options(corvanta_settings INTERFACE -Wl,--as-needed)
# GCC 12 reports out-of-bounds copies inside std::string's own operator+ that
# cannot happen (a known false positive of its libstdc++ inlining); which
# files it hits changes with unrelated edits.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(corvanta_settings INTERFACE -Wno-array-bounds)
endif()
if(CORVANTA_WERROR)
  target_compile_options(corvanta_settings INTERFACE -Werror)
endif()
# Text crossing between bytes and QString must always say which encoding it is.
target_compile_definitions(corvanta_settings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER
  SI_NO_CONVERSION)

# CORVANTA_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every
# target, stopping at the first finding. CORVANTA_FUZZ (clang): coverage for
# libFuzzer on every target plus the same sanitizers.
if(CORVANTA_SANITIZE OR CORVANTA_FUZZ)
  # Not the vptr check: it probes memory through a pipe, so in a test that
  # uses up every file descriptor on purpose it reports a valid object as
  # having none.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # GCC's flow analysis under the sanitizers reports uninitialized reads
  # inside Boost.Beast's optional that do not happen.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
if(CORVANTA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Line tables are enough for a backtrace; full debug information more than
# doubles the size of every test program and a good share of the compile.
foreach(lang C CXX)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()

# A fast linker when there is one: some forty programs link the core, the
# window ones WebEngine too.
if(NOT CORVANTA_LINKER)
  find_program(_mold mold)
  find_program(_lld ld.lld)
  if(_mold)
    set(CORVANTA_LINKER mold)
  elseif(_lld)
    set(CORVANTA_LINKER lld)
  else()
    set(CORVANTA_LINKER default)
  endif()
endif()
if(NOT CORVANTA_LINKER STREQUAL "default")
  add_link_options(-fuse-ld=${CORVANTA_LINKER})
endif()
