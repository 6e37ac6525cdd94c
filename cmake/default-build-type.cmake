# Release unless the user chose a build type (single-config generators only).
get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT multi_config AND NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
    set_property(CACHE CMAKE_BUILD_TYPE PROPERTY STRINGS
        Debug Release RelWithDebInfo MinSizeRel)
endif()

# codexplain_given_flags: the C++ flags that the user or packager gave for
# this build type, which the build's own choices leave standing.
string(TOUPPER "${CMAKE_BUILD_TYPE}" codexplain_config)
set(codexplain_given_flags
    "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${codexplain_config}}")
