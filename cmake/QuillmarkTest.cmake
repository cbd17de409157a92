# quillmark_add_test(<name> SOURCES <files...> LIBS <targets...> [XVFB] [UNPRIVILEGED]
#                    [PLATFORM <QT_QPA_PLATFORM value>])
#
# One QtTest executable, registered with CTest. Tests run headless on the
# offscreen platform (PLATFORM gives another value, such as a screen of another
# size); XVFB runs the binary under a real X server instead.
# Labels: "offscreen" or "xvfb" after the platform, and "unprivileged" for the tests
# that run cases again as an ordinary user when started as root
# (ctest -LE xvfb skips the X-server tests).
# Does nothing when BUILD_TESTING is OFF.

# The X server of a test: xvfb-run's own screen, and -noreset, since a server resets when
# its last client leaves, and a client that connects meanwhile fails (Qt aborts).
set(QUILLMARK_XVFB_RUN xvfb-run -a -s "-noreset -screen 0 1280x1024x24")

function(quillmark_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "XVFB;UNPRIVILEGED" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  # Only the folders that have fixtures get their path, so a test cannot read from one that is missing.
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    target_compile_definitions(${name} PRIVATE
      QUILLMARK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND ${QUILLMARK_XVFB_RUN} $<TARGET_FILE:${name}>)
    # xvfb-run -a picks a free display number, but two starting at once can pick the same one.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK xvfb LABELS xvfb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}" LABELS offscreen)
  endif()
  if(ARG_UNPRIVILEGED)
    set_property(TEST ${name} APPEND PROPERTY LABELS unprivileged)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# quillmark_add_script_test(<name> <script> [XVFB])
#
# A shell script of the folder's tests/, run by bash with the top of the checkout as
# QUILLMARK_SOURCE and the build folder as QUILLMARK_BUILD. Labelled like the QtTest ones.
function(quillmark_add_script_test name script)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "XVFB" "" "" ${ARGN})
  set(environment QUILLMARK_SOURCE=${PROJECT_SOURCE_DIR} QUILLMARK_BUILD=${PROJECT_BINARY_DIR})
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND ${QUILLMARK_XVFB_RUN} bash ${CMAKE_CURRENT_SOURCE_DIR}/${script})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;${environment}"
                         RESOURCE_LOCK xvfb LABELS xvfb)
  else()
    add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${environment}"
                         LABELS offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
