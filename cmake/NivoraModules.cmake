# Adds each listed folder; a listed folder without a CMakeLists.txt stops the
# configuration, so a folder that went missing never drops out of the build unseen.
function(nivora_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "Listed module folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# A system module (model/, scene/, ...) is a static library of position-independent
# code with hidden symbols: each extension that links it gets its own private copy,
# so two extensions in one process keep separate singletons.
function(nivora_system_module name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# One GoogleTest executable; its tests are registered with CTest one by one.
function(nivora_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE nivora_test_support GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NIVORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# One Google Benchmark executable.
function(nivora_benchmark name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE nivora_test_support benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# The programs a device runs (its supervisor, its host applications, its killall)
# live together in one folder of the build, where the device finds them by name.
set(NIVORA_DEVICE_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/device-programs)
function(nivora_device_program target output_name)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name}
    RUNTIME_OUTPUT_DIRECTORY ${NIVORA_DEVICE_PROGRAMS_DIR})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# An extension's filter property list goes beside its shared library in the build,
# named after it ("libname.so", "libname.plist"): `nivoractl device install` takes
# such pairs into a device.
function(nivora_extension_filter target filter)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${filter}
            $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_PREFIX:${target}>$<TARGET_FILE_BASE_NAME:${target}>.plist
    VERBATIM)
endfunction()
