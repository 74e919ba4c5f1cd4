# A static library from the given sources, or an interface library while a folder has none yet.
function(zvk_library name sources)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${ARGN})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARGN})
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    endif()
endfunction()

# One platform layer: src/platform/<layer>, library zvk_<layer>.
function(zvk_layer layer)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${layer}/*.cpp
         ${CMAKE_SOURCE_DIR}/src/platform/${layer}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(cpp)
        zvk_library(zvk_${layer} "${sources}" ${ARGN})
    else()
        zvk_library(zvk_${layer} "" ${ARGN})
    endif()
endfunction()

# One layer of the system: src/<folder> with its subfolders, library zvk_<folder>. The program's
# entry (src/app/main.cpp) is left to the program.
function(zvk_system_layer folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "src/app/main\\.cpp$")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(cpp)
        zvk_library(zvk_${folder} "${sources}" ${ARGN})
    else()
        zvk_library(zvk_${folder} "" ${ARGN})
    endif()
endfunction()
