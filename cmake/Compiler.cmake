if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR "GCC before 13 destroys temporaries of a co_yield expression twice. "
                        "Use ./run or 'cmake --preset release', which choose Clang 19.")
endif()

set(MATCH3_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
set(MATCH3_LOG "" CACHE STRING "The most detailed level that the framework logs: ERROR, WARNING, INFO, DEBUG or VERBOSE")
option(MATCH3_FUZZ "Link the fuzz targets with libFuzzer instead of the corpus player" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(GLM_FORCE_CTOR_INIT)
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -pthread)
# A fused multiply-add rounds differently, and a seed must give the same game in every build.
add_compile_options(-ffp-contract=off)

if(MATCH3_LOG)
    add_compile_definitions(VANTOR_LOG_${MATCH3_LOG})
endif()
if(MATCH3_SANITIZE)
    add_compile_options(-fsanitize=${MATCH3_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MATCH3_SANITIZE})
endif()
if(MATCH3_FUZZ)
    add_compile_options(-O1 -fsanitize=fuzzer-no-link)
endif()

# Much of a frame's time goes to small calls between files and through interfaces (cells, pieces, scene objects),
# which only the linker can inline, and turn into direct calls where it sees every class that overrides them. That
# holds for our classes, which no library outside the program derives from; hidden visibility says so. mold cannot
# optimise at link time, so an optimised build links with lld.
option(MATCH3_LTO "Optimise across files at link time, linking with lld" OFF)
if(MATCH3_LTO)
    add_compile_options(-flto=thin -fwhole-program-vtables -fvisibility=hidden)
    add_link_options(-flto=thin -fwhole-program-vtables -fuse-ld=lld)
else()
    find_program(MOLD mold)
    if(MOLD)
        # Unless segments start on a page, mold 1.10 now and then protects an unmapped one, and the program fails to
        # load.
        add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)
    endif()
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # What ccache needs in order to cache files that use a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_DEPEND=1 ${CCACHE})
    add_compile_options("$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
