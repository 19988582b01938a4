# Most of a library file's compile under clang is parsing the standard
# headers (<memory> alone brings <ostream> in C++20): clang reads a
# precompiled header lazily, so each target parses them once. GCC loads its
# precompiled headers whole (the window system's came to 56 MB and cost what
# it saved), so its builds, ./run.sh's among them, parse each file's own
# includes as before, which also keeps every file's includes complete.
set(SVT_STD_PCH_HEADERS <algorithm> <array> <atomic> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <memory> <mutex> <span> <string> <string_view> <vector>)

function(svt_precompile_std target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${target} PRIVATE ${SVT_STD_PCH_HEADERS})
  endif()
endfunction()
