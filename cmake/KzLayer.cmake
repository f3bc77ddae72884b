# Layers of the system. Each layer is an OBJECT library built from every .cpp
# below its folder (tests excluded), so that self-registering globals are always
# linked. A layer's headers are reachable as "<layer>/<module>/<file>.h" only by
# the layer itself and by the layers above it: each layer gets an include root of
# its own in the build tree holding a single link to its source folder.
#
# The game's layers (KZ_GAME_LAYERS, set before any layer is declared) form one
# link unit: each sees the headers of every other game layer, and whatever links
# one of them links them all. The engine layers below never see game headers.

set(KZ_LAYERS "" CACHE INTERNAL "layers in order of dependence")
option(KZ_PCH_TESTS "precompile the test framework's header for each layer's test executable" ON)
# A batch of sources compiled as one unit parses their common headers once and
# emits their common inline code once: a full build costs about a third less.
# Batched files share one scope, so file-local names must be distinctive
# (prefixed by the file's subject, or in a namespace of the file's own); a file
# that cannot be batched sets SKIP_UNITY_BUILD_INCLUSION (kz_skip_unity_build).
# Every file still compiles alone: the default build does not batch.
option(KZ_UNITY_BUILD "compile each layer's sources and tests in batches" OFF)
set(KZ_UNITY_BATCH_SIZE 8 CACHE STRING "sources per batch when KZ_UNITY_BUILD is on")

include(${CMAKE_CURRENT_LIST_DIR}/KzEmbed.cmake)

# kz_layer(NAME [LIBS lib...] [SOURCES extra...])
# Depends on every layer declared before it.
function(kz_layer NAME)
    cmake_parse_arguments(L "" "" "LIBS;SOURCES" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)

    set(inc ${CMAKE_BINARY_DIR}/include/${NAME})
    file(MAKE_DIRECTORY ${inc})
    file(CREATE_LINK ${dir} ${inc}/${NAME} SYMBOLIC)

    add_library(kz_${NAME} OBJECT ${sources} ${L_SOURCES})
    kz_unity_build(kz_${NAME})
    kz_embedded_library(${NAME})
    target_include_directories(kz_${NAME} PUBLIC ${inc})
    if(NAME IN_LIST KZ_GAME_LAYERS)
        foreach(game IN LISTS KZ_GAME_LAYERS)
            file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include/${game})
            target_include_directories(kz_${NAME} PUBLIC ${CMAKE_BINARY_DIR}/include/${game})
        endforeach()
    endif()
    foreach(lower IN LISTS KZ_LAYERS)
        target_link_libraries(kz_${NAME} PUBLIC kz_${lower})
    endforeach()
    target_link_libraries(kz_${NAME} PUBLIC ${L_LIBS} Threads::Threads)

    set(below ${KZ_LAYERS})
    list(APPEND below ${NAME})
    set(KZ_LAYERS ${below} CACHE INTERNAL "layers in order of dependence")

    if(KZ_TESTS AND tests)
        add_executable(${NAME}_tests ${tests})
        kz_unity_build(${NAME}_tests)
        kz_link_layers(${NAME}_tests ${NAME})
        target_link_libraries(${NAME}_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
        # Test bodies are mostly assertion macros: optimising them and carrying
        # full debug types costs about two thirds of their compile time and buys
        # nothing; line tables are enough for sanitizer reports.
        target_compile_options(${NAME}_tests PRIVATE $<$<CONFIG:Debug>:-O0 -g1>)
        # Every test source parses the test framework; parsed once per
        # executable it costs a fifth less. KZ_PCH_TESTS=OFF compiles each
        # source on its own includes (each still names the headers it uses).
        if(KZ_PCH_TESTS)
            target_precompile_headers(${NAME}_tests PRIVATE <gtest/gtest.h> <cstdint> <cstring> <string> <vector>)
        endif()
        kz_register_tests(${NAME}_tests FILES ${tests})
    endif()
endfunction()

# kz_unity_build(TARGET): when KZ_UNITY_BUILD is on, compiles TARGET's sources
# in batches of at most KZ_UNITY_BATCH_SIZE, each batch from one module folder.
# A file added to a folder moves only that folder's batches, so names must be
# distinct within a folder, never across the whole layer. Sources outside the
# layer's folder (generated tables) compile alone.
function(kz_unity_build TARGET)
    if(NOT KZ_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${TARGET} SOURCES)
    list(SORT sources)
    foreach(source IN LISTS sources)
        cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${source}" NORMALIZE inside)
        if(NOT inside)
            continue()
        endif()
        cmake_path(GET source PARENT_PATH folder)
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER "${folder}" folder)
        if(NOT DEFINED count_${folder})
            set(count_${folder} 0)
        endif()
        math(EXPR batch "${count_${folder}} / ${KZ_UNITY_BATCH_SIZE}")
        math(EXPR count_${folder} "${count_${folder}} + 1")
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${folder}_${batch})
    endforeach()
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # GCC takes every batched file for a header and warns when a class of it
    # uses a type of its anonymous namespace; in one unit that is harmless.
    target_compile_options(${TARGET} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# kz_skip_unity_build(source...): compiles these sources (paths relative to the
# calling folder) alone even in a batched build, for a file whose names or
# macros cannot share a scope with others. Call it in the layer's folder after
# kz_layer().
function(kz_skip_unity_build)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# kz_link_layers(TARGET TOP [NO_EMBEDDED]): links TARGET with the objects of
# every layer up to and including TOP, and with their embedded packages unless
# NO_EMBEDDED (the tool that makes those packages). Object files of object
# libraries are linked only through a direct link, so every layer is named.
# A game layer as TOP links every game layer, declared yet or not.
function(kz_link_layers TARGET TOP)
    cmake_parse_arguments(K "NO_EMBEDDED" "" "" ${ARGN})
    set(layers ${KZ_LAYERS})
    if(TOP IN_LIST KZ_GAME_LAYERS)
        list(REMOVE_ITEM layers ${KZ_GAME_LAYERS})
        list(APPEND layers ${KZ_GAME_LAYERS})
        list(GET KZ_GAME_LAYERS -1 TOP)
    endif()
    foreach(layer IN LISTS layers)
        target_link_libraries(${TARGET} PRIVATE kz_${layer})
        if(NOT K_NO_EMBEDDED)
            target_link_libraries(${TARGET} PRIVATE kz_${layer}_embedded)
        endif()
        if(layer STREQUAL TOP)
            break()
        endif()
    endforeach()
endfunction()

# How the cases of a layer's test executable reach CTest.
#
# A process per case would pay the sanitizers' and the engine's start-up some
# two thousand times; instead the executable runs as a few shards, each one
# process over an even share of the cases (GoogleTest's own sharding), so that
# CTest still spreads the work over the cores. A failing case is named in the
# shard's output with its message, and each shard writes a report of its cases
# to test-results/ for the run's summary.
#
# A case that needs a process of its own (it starts threads that outlive it,
# installs signal handlers or leaves process-wide state behind on purpose)
# says so by a suite name ending in "Alone" (TEST(BootAlone, ...)); each such
# case is registered as a CTest test of its own and left out of the shards.
# Every other case must pass whatever ran before it in the same process.
set(KZ_TEST_FILES_PER_SHARD 20 CACHE STRING "test sources per shard of a layer's test executable")
set(KZ_TEST_MAX_SHARDS 8 CACHE STRING "most shards of one test executable")
set(KZ_TEST_RESULTS_DIR ${CMAKE_BINARY_DIR}/test-results)
set(KZ_ALONE_FILTER "*Alone.*:*Alone/*")

# kz_register_tests(TARGET FILES source...)
function(kz_register_tests TARGET)
    cmake_parse_arguments(T "" "" "FILES" ${ARGN})
    list(LENGTH T_FILES file_count)
    math(EXPR shards "(${file_count} + ${KZ_TEST_FILES_PER_SHARD} - 1) / ${KZ_TEST_FILES_PER_SHARD}")
    if(shards GREATER KZ_TEST_MAX_SHARDS)
        set(shards ${KZ_TEST_MAX_SHARDS})
    endif()
    set(environment "KZ_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "KZ_BINARY_DIR=${CMAKE_BINARY_DIR}")

    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        set(test ${TARGET}.shard${index})
        add_test(NAME ${test}
                 COMMAND ${TARGET} --gtest_filter=-${KZ_ALONE_FILTER}
                         --gtest_output=xml:${KZ_TEST_RESULTS_DIR}/${test}.xml
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(${test} PROPERTIES
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
            LABELS "shard")
    endforeach()

    gtest_discover_tests(${TARGET}
        TEST_FILTER ${KZ_ALONE_FILTER}
        TEST_PREFIX "${TARGET}."
        XML_OUTPUT_DIR ${KZ_TEST_RESULTS_DIR}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}" LABELS "alone")
endfunction()
