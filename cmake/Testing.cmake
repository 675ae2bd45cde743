# zelvanor_add_test(name [SERIAL] SOURCES a.cpp b.cpp LIBS lib1 lib2 [ENV VAR=value ...])
# One GoogleTest program; its cases are listed to CTest one by one. SERIAL: cases that start
# processes of their own and race them run alone, not beside the rest of the suite.
function(zelvanor_add_test name)
    cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;ENV" ${ARGN})
    set(serial "")
    if(ARG_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zelvanor_test_support ${ARG_LIBS} zelvanor_allocator)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;METADATA_SERVER_DETECTION=none;${ARG_ENV}"
                   ${serial})
endfunction()
