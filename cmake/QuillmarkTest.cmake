# quillmark_add_test(<name> SOURCES <files...> LIBS <targets...> [XVFB])
#
# One QtTest executable, registered with CTest. Tests run headless on the
# offscreen platform; XVFB runs the binary under a real X server instead.
function(quillmark_add_test name)
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    QUILLMARK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a $<TARGET_FILE:${name}>)
    # xvfb-run -a picks a free display number, but two starting at once can pick the same one.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK xvfb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
