# One CTest test per GoogleTest suite of a test program: the suite's tests run in one process, each on
# its own database copy, so the program, Qt and the embedded engine start once a suite rather than
# once a test (most of a single test's cost). The suites are listed after each link, as
# gtest_discover_tests does for single tests.
#
#   zvk_add_test_suites(test_fiscal_forms fiscal/forms ENVIRONMENT "A=1;B=2")
#
# A test is named <folder>.<suite> (fiscal/forms.MdfeFormTest) and runs
# "test_fiscal_forms --gtest_filter=MdfeFormTest.*"; the cases that read today's date are labelled
# "dates" (cmake/ListTestSuites.cmake tells how).
set(ZVK_LIST_TEST_SUITES ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(zvk_add_test_suites target folder)
    cmake_parse_arguments(arg "" "" "ENVIRONMENT" ${ARGN})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    get_target_property(sources ${target} SOURCES)
    set(absolute "")
    foreach(source ${sources})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND absolute ${path})
    endforeach()
    string(REPLACE ";" "\n" lines "${absolute}")
    file(WRITE ${base}_sources.txt "${lines}\n")
    string(REPLACE ";" "\n" environment_lines "${arg_ENVIRONMENT}")
    file(WRITE ${base}_environment.txt "${environment_lines}\n")
    add_custom_command(TARGET ${target} POST_BUILD
        BYPRODUCTS ${base}_suites.cmake
        COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D FOLDER=${folder}
                -D SOURCES=${base}_sources.txt
                -D ENVIRONMENT=${base}_environment.txt -D OUTPUT=${base}_suites.cmake -P ${ZVK_LIST_TEST_SUITES}
        VERBATIM)
    file(WRITE ${base}_include.cmake
        "if(EXISTS \"${base}_suites.cmake\")\n"
        "  include(\"${base}_suites.cmake\")\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
