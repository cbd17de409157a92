# The layering check runs in every build, after any source or the README changed, and once
# more in the test suite; its own tests show that it catches what it is for.
file(GLOB_RECURSE _layering_inputs CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/*.h" "${PROJECT_SOURCE_DIR}/*.cpp")
list(FILTER _layering_inputs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/(build[^/]*|\\.[^/]*)/")
list(FILTER _layering_inputs EXCLUDE REGEX "^${PROJECT_BINARY_DIR}/")
add_custom_command(
  OUTPUT "${PROJECT_BINARY_DIR}/layering.stamp"
  COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR} -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${PROJECT_BINARY_DIR}/layering.stamp"
  DEPENDS ${_layering_inputs} "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake"
  COMMENT "Checking that includes follow the layers of README.md"
  VERBATIM)
add_custom_target(layering ALL DEPENDS "${PROJECT_BINARY_DIR}/layering.stamp")

add_test(NAME layering COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR} -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake")
set_tests_properties(layering PROPERTIES LABELS offscreen)

# name | small tree under cmake/tests/data/layering | what the check must say ("" = it must pass)
set(_layering_cases
  "wrong_way_include|wrong_way|low/Low.cpp: includes \"high/High.h\", but low/ may not use high/"
  "wrong_way_include_in_a_test|wrong_way_test|low/tests/tst_low.cpp: includes <high/High.h>, but low/ may not use high/"
  "folder_missing_from_the_graph|unlisted_folder|stray/Stray.cpp: folder stray/ has no line in the README's layers block"
  "use_through_a_middle_layer|transitive|"
  "folders_using_each_other|cycle|README.md: a and b use each other"
  "build_folder_inside_the_checkout|build_folder|"
  "wrong_way_include_between_sub_folders|sub_wrong_way|base/two/Two.cpp: includes \"base/one/One.h\", but base/two/ may not use base/one/"
  "sub_folder_missing_from_the_graph|sub_unlisted|base/three/Three.cpp: folder base/three/ has no line in the README's layers block"
  "sub_folders_and_a_test_helper_layer|sub_sound|")
foreach(_case IN LISTS _layering_cases)
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _name)
  list(GET _case 1 _tree)
  list(GET _case 2 _expect)
  add_test(NAME layering_${_name} COMMAND "${CMAKE_COMMAND}"
    -DROOT=${PROJECT_SOURCE_DIR}/cmake/tests/data/layering/${_tree} "-DEXPECT=${_expect}"
    -DCHECK=${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake
    -P "${PROJECT_SOURCE_DIR}/cmake/tests/ExpectLayering.cmake")
  set_tests_properties(layering_${_name} PROPERTIES LABELS offscreen)
endforeach()
