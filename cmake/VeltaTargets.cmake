# velta_library(<name> [SOURCES ...] [DEPENDS ...])
# One static library per folder under src/, named velta_<name>. Without
# SOURCES it takes every .cpp of the folder. Headers are included as
# "folder/file.h" relative to src/.
function(velta_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(velta_${name} STATIC ${ARG_SOURCES})
    target_include_directories(velta_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(velta_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# velta_test(<name> [SOURCES ...] [DEPENDS ...])
# One GoogleTest executable per folder under tests/, registered with CTest.
# Without SOURCES it takes every .cpp of the folder. Tests run headless (Qt
# offscreen) with a private Firebird lock folder and a private temporary
# folder, so that suites of other builds running at the same time never see
# each other's temporary files.
function(velta_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_executable(test_${name} ${ARG_SOURCES})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} velta_testsupport GTest::gtest GTest::gmock)
    target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND test_${name})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tmp/${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/fblock/${name};TMPDIR=${CMAKE_BINARY_DIR}/tmp/${name};VELTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELTA_BINARY_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT 900)
endfunction()
