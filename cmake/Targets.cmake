# Defines a target whose only job is to own a precompiled header that other targets reuse.
function(match3_precompiled name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Empty.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/Empty.cpp)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h ${ARGN})
endfunction()

match3_precompiled(precompiled)

# Sets `out` to the source files below `folder`, less those of its subfolders named after it.
function(match3_sources out folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    foreach(excluded ${ARGN})
        list(FILTER sources EXCLUDE REGEX "/${folder}/${excluded}/")
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Adds a static library, or an interface library when there is nothing to compile.
function(match3_add_library name precompiled)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;LINKS" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_LINKS})
        target_precompile_headers(${name} REUSE_FROM ${precompiled})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_USES})
    endif()
endfunction()

# Makes a folder a library: framework/core becomes framework_core. USES is what its headers show, LINKS what only its
# sources need. Tests, fixtures, fuzz targets and benchmarks of each library are found by its folder and name.
function(match3_library folder)
    cmake_parse_arguments(ARG "" "" "EXCEPT;USES;LINKS" ${ARGN})
    string(REPLACE "/" "_" name ${folder})
    match3_sources(sources ${folder} ${ARG_EXCEPT})
    match3_add_library(${name} precompiled SOURCES ${sources} USES ${ARG_USES} LINKS ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES MATCH3_FOLDER ${folder} MATCH3_EXCEPT "${ARG_EXCEPT}" MATCH3_USES "${ARG_USES}")
    set(MATCH3_LIBRARIES ${MATCH3_LIBRARIES} ${name} PARENT_SCOPE)
endfunction()
