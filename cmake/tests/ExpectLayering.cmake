# cmake -DCHECK=<CheckLayering.cmake> -DROOT=<tree> -DEXPECT=<text> -P ExpectLayering.cmake
# Runs the layering check on a small tree: with EXPECT empty it must pass, otherwise it must
# fail and say EXPECT word for word.
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${ROOT} -P "${CHECK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(EXPECT STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused a sound tree:\n${out}")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree it should refuse (want: ${EXPECT})")
endif()
# CMake wraps long messages: compare with every run of blanks and line breaks as one blank.
string(REGEX REPLACE "[ \t\n]+" " " flat "${out}")
string(FIND "${flat}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check failed without saying\n  ${EXPECT}\nit said:\n${out}")
endif()
