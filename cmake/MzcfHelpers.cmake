# mzcf_add_library(name FOLDERS dir... DEPS target...)
# A static library made of every .cpp, .h and .qrc in the given source folders.
function(mzcf_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h
                                      ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# mzcf_add_test(name FOLDER dir DEPS target... [SERVER])
# One GoogleTest program per test folder; every test in it is registered with CTest.
# SERVER: the program uses the shared PostgreSQL test database, so its tests run one at a time.
function(mzcf_add_test name)
  cmake_parse_arguments(ARG "SERVER" "FOLDER" "DEPS" ${ARGN})
  set(lock)
  if(ARG_SERVER)
    set(lock RESOURCE_LOCK postgres)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.cpp ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mzcf_test_support ${ARG_DEPS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${MZCF_OUTPUT_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()
