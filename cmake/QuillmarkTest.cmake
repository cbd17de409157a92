# quillmark_add_test(<name> SOURCES <files...> LIBS <targets...> [XVFB] [UNPRIVILEGED])
#
# One QtTest executable, registered with CTest. Tests run headless on the
# offscreen platform; XVFB runs the binary under a real X server instead.
# Labels: "offscreen" or "xvfb" after the platform, and "unprivileged" for the tests
# that run cases again as an ordinary user when started as root
# (ctest -LE xvfb skips the X-server tests).
function(quillmark_add_test name)
  cmake_parse_arguments(ARG "XVFB;UNPRIVILEGED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  # Only the folders that have fixtures get their path, so a test cannot read from one that is missing.
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    target_compile_definitions(${name} PRIVATE
      QUILLMARK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a $<TARGET_FILE:${name}>)
    # xvfb-run -a picks a free display number, but two starting at once can pick the same one.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK xvfb LABELS xvfb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS offscreen)
  endif()
  if(ARG_UNPRIVILEGED)
    set_property(TEST ${name} APPEND PROPERTY LABELS unprivileged)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
