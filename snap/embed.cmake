# embed.cmake: the real clusters' index and members as a C++ source of two string constants, for vevo-snap.
#
# cmake -DINDEX=index.csv -DMEMBERS=real.csv -DOUT=realdata.cpp -P embed.cmake
# Run by the build (CMake alone, as the plain build has no Python). Each table goes in as a raw
# string literal, byte for byte; a table holding the literal's closing delimiter or a NUL byte,
# which a raw literal cannot carry, stops the build rather than being cut short.
set(delim "vevocsv")
set(body "// realdata.cpp: made by snap/embed.cmake from data/clusters/index.csv and real.csv; do not edit.\n")
foreach(pair "realindex;${INDEX}" "realmembers;${MEMBERS}")
  list(GET pair 0 name)
  list(GET pair 1 path)
  file(READ "${path}" text)
  file(SIZE "${path}" size)
  string(LENGTH "${text}" length)
  if(NOT length EQUAL size)
    message(FATAL_ERROR "${path}: not all of its ${size} bytes read (a NUL byte?), which a C++ string cannot carry")
  endif()
  string(FIND "${text}" ")${delim}\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${path}: holds )${delim}\", the end of the string it goes into")
  endif()
  string(APPEND body "extern const char ${name}[] = R\"${delim}(${text})${delim}\";\n")
endforeach()
# Written only when it changed, so that an unchanged table compiles nothing again.
file(WRITE "${OUT}.new" "${body}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
