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
