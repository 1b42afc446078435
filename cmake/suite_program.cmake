# suite_program(NAME MAIN <file> [SOURCES <kernel files>...] PLAIN|OPTIMISED [NO_IF_CONVERSION]
#               [CLOCK DIVIDE|MULTIPLY|SINGLE_DIVIDE|SINGLE_MULTIPLY]
#               [DEFINES <macro>...] [LIBRARIES <target>...])
#
# NO_IF_CONVERSION (optimised builds only) keeps the kernels' well-predicted branches as
# branches: a conditional move or a minimum instruction in a branch's place puts the loads and
# divisions behind it on a loop-carried chain (a minimum search, clamps of a value fed back into
# the next iteration), and such loops ran at a fifth to two thirds of the unoptimised build's
# speed. The other optimised programs ran as fast or slightly faster with if-conversion.
#
# Builds one deliverable:
#   NAME_kernels  object library: the kernels, the build description, the shared helpers
#   NAME          the program, with the real clock, sleep and CPU check (installed)
#   NAME_quick    under BUILD_TESTING: the same objects with the quick clock of tests/support
# The optimisation flags and the build description come from one list, so they cannot drift.

set(SUITE_BUILD_DESCRIPTION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/build_description.cpp.in)

if(SUITE_GENERIC_X86_64)
  set(_suite_target_flags -march=x86-64 -mtune=generic)
else()
  set(_suite_target_flags -march=native)
endif()
set(SUITE_OPTIMISED_FLAGS -O2 ${_suite_target_flags} -ffp-contract=off)
set(SUITE_NO_IF_CONVERSION_FLAGS -O2 ${_suite_target_flags} -fno-if-conversion -fno-if-conversion2 -ffp-contract=off)
set(SUITE_PLAIN_FLAGS -O0)

string(TOLOWER "${CMAKE_SYSTEM_NAME}" _suite_os)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_suite_compiler "GCC")
else()
  set(_suite_compiler "${CMAKE_CXX_COMPILER_ID}")
endif()
string(REPLACE "_" "-" _suite_cpu "${CMAKE_SYSTEM_PROCESSOR}")
set(SUITE_COMPILER_TEXT "${_suite_compiler} ${CMAKE_CXX_COMPILER_VERSION} ${_suite_cpu} ${CMAKE_SYSTEM_NAME}")

function(suite_program NAME)
  cmake_parse_arguments(P "PLAIN;OPTIMISED;NO_IF_CONVERSION" "MAIN;CLOCK" "SOURCES;DEFINES;LIBRARIES" ${ARGN})
  if(NOT P_MAIN)
    message(FATAL_ERROR "suite_program(${NAME}): MAIN is required")
  endif()
  if(P_PLAIN AND NOT P_OPTIMISED)
    set(flags ${SUITE_PLAIN_FLAGS})
    set(optimisation_text "   No optimisation")
  elseif(P_OPTIMISED AND NOT P_PLAIN)
    if(P_NO_IF_CONVERSION)
      set(flags ${SUITE_NO_IF_CONVERSION_FLAGS})
    else()
      set(flags ${SUITE_OPTIMISED_FLAGS})
    endif()
    list(JOIN flags " " optimisation_text)
  else()
    message(FATAL_ERROR "suite_program(${NAME}): give exactly one of PLAIN and OPTIMISED")
  endif()
  if(P_NO_IF_CONVERSION AND NOT P_OPTIMISED)
    message(FATAL_ERROR "suite_program(${NAME}): NO_IF_CONVERSION is for an OPTIMISED build")
  endif()
  set(clock_define "")
  if(P_CLOCK)
    if(NOT P_CLOCK MATCHES "^(DIVIDE|MULTIPLY|SINGLE_DIVIDE|SINGLE_MULTIPLY)$")
      message(FATAL_ERROR "suite_program(${NAME}): CLOCK must be DIVIDE, MULTIPLY, SINGLE_DIVIDE or SINGLE_MULTIPLY")
    endif()
    set(clock_define SUITE_CLOCK_${P_CLOCK})
  endif()

  set(compiler_text "${SUITE_COMPILER_TEXT}")
  set(description ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_build_description.cpp)
  configure_file(${SUITE_BUILD_DESCRIPTION_TEMPLATE} ${description} @ONLY)

  add_library(${NAME}_kernels OBJECT ${P_SOURCES} ${description})
  target_compile_options(${NAME}_kernels PUBLIC ${flags})
  target_compile_definitions(${NAME}_kernels PUBLIC ${clock_define} ${P_DEFINES})
  target_include_directories(${NAME}_kernels PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${NAME}_kernels PUBLIC ${P_LIBRARIES} suite_shared suite_platform)

  add_executable(${NAME} ${P_MAIN})
  target_link_libraries(${NAME} PRIVATE ${NAME}_kernels suite_platform_seams)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  install(TARGETS ${NAME} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${NAME})

  if(BUILD_TESTING)
    add_executable(${NAME}_quick ${P_MAIN})
    target_link_libraries(${NAME}_quick PRIVATE ${NAME}_kernels suite_quick_seams)
    set_target_properties(${NAME}_quick PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/quick-bin OUTPUT_NAME ${NAME})
    set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${NAME}_quick)
  endif()
endfunction()
