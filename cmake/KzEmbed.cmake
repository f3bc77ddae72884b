# Packages carried inside the program. kz_embed (tools/embed) packs files into a
# ZIP archive through the engine's own writer and writes a C++ source holding
# the bytes, which registers itself as an embedded package. The generated
# sources of a layer go into the object library kz_<layer>_embedded, linked
# with the layer everywhere except into kz_embed itself (which links the layer
# to make them).

# kz_embed_package(LAYER layer NAME name [RAW] [DEPENDS target...] INPUTS path...)
# NAME is the package's name (an identifier; the bytes are kzpackage_NAME and
# kzpackage_NAME_size); INPUTS are folders or files.
function(kz_embed_package)
    cmake_parse_arguments(E "RAW" "LAYER;NAME" "INPUTS;DEPENDS" ${ARGN})
    set(work ${CMAKE_BINARY_DIR}/embedded/${E_LAYER})
    set(source ${work}/${E_NAME}.cpp)
    set(input_files)
    foreach(input ${E_INPUTS})
        if(IS_DIRECTORY ${input})
            file(GLOB_RECURSE below CONFIGURE_DEPENDS ${input}/*)
            list(APPEND input_files ${below})
        else()
            list(APPEND input_files ${input})
        endif()
    endforeach()
    set(raw)
    if(E_RAW)
        set(raw --raw)
    endif()
    add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
        COMMAND kz_embed ${raw} --zip ${work}/${E_NAME}.zip --package ${E_NAME} kzpackage_${E_NAME} ${source} ${E_INPUTS}
        DEPENDS kz_embed ${input_files} ${E_DEPENDS}
        COMMENT "Embedding ${E_NAME}")
    # The rule lives in this folder; the layer's library may be declared in
    # another, so it waits for a target of this folder.
    add_custom_target(kz_embed_${E_NAME} DEPENDS ${source})
    target_sources(kz_${E_LAYER}_embedded PRIVATE ${source})
    add_dependencies(kz_${E_LAYER}_embedded kz_embed_${E_NAME})
endfunction()

# Makes the layer's (so far empty) library of embedded packages; its one fixed
# source keeps it valid when the layer embeds nothing.
function(kz_embedded_library LAYER)
    set(anchor ${CMAKE_BINARY_DIR}/embedded/${LAYER}_embedded_anchor.cpp)
    if(NOT EXISTS ${anchor})
        file(WRITE ${anchor} "// The packages of this layer are registered by the other sources here.\n")
    endif()
    add_library(kz_${LAYER}_embedded OBJECT ${anchor})
    target_link_libraries(kz_${LAYER}_embedded PUBLIC kz_${LAYER})
endfunction()
