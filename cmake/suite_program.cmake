# suite_program(NAME MAIN <file> [SOURCES <kernel files>...] PLAIN|OPTIMISED
#               [NO_IF_CONVERSION <kernel files>...] [NO_VECTORISATION <kernel files>...]
#               [CLOCK DIVIDE|MULTIPLY|SINGLE_DIVIDE|SINGLE_MULTIPLY]
#               [DEFINES <macro>...] [LIBRARIES <target>...])
#
# Builds one deliverable:
#   NAME_kernels  object library: the kernels, the build description, the shared helpers
#   NAME          the program, with the real clock, sleep and CPU check (installed)
#   NAME_quick    under BUILD_TESTING: the same objects with the quick clock of tests/support
# The optimisation flags and the build description come from one list, so they cannot drift.
#
# What the build description covers: every source of this suite that goes into the program.
# The program's own sources, and the libraries that its timed code calls (platform/,
# shared/, trials/common/, speed/common/ and the seams), made with suite_library() below, are
# all compiled with the program's flag set: "   No optimisation" is true of all of them in a
# plain build, the printed option list in an optimised one. Not covered: the system's C and
# C++ libraries (the maths functions among them), which come compiled.
#
# NO_IF_CONVERSION and NO_VECTORISATION (optimised builds only) name kernel files that this
# program compiles with more options: -fno-if-conversion -fno-if-conversion2 keep their
# well-predicted branches as branches, -fno-tree-vectorize -fno-tree-slp-vectorize keep every
# element a load of its own. The build description then ends in "; <files> also <options>".
# Each is used only where the generated code and measures show that it matters (the calls say
# why).

set(SUITE_BUILD_DESCRIPTION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/build_description.cpp.in)

if(SUITE_GENERIC_X86_64)
  set(_suite_target_flags -march=x86-64 -mtune=generic)
else()
  set(_suite_target_flags -march=native)
endif()
# The flag sets, by name: each program and each library build it links uses one of them.
set(SUITE_FLAG_SETS plain optimised)
set(SUITE_PLAIN_FLAGS -O0)
set(SUITE_OPTIMISED_FLAGS -O2 ${_suite_target_flags} -ffp-contract=off)
# Options that some kernel files of an optimised program add (suite_program's keywords).
set(SUITE_FILE_OPTION_GROUPS NO_IF_CONVERSION NO_VECTORISATION)
set(SUITE_NO_IF_CONVERSION_FLAGS -fno-if-conversion -fno-if-conversion2)
set(SUITE_NO_VECTORISATION_FLAGS -fno-tree-vectorize -fno-tree-slp-vectorize)

# suite_library(NAME STATIC|OBJECT <sources>... [INCLUDES <dirs>...] [LIBRARIES <targets>...])
#
# A library of the programs, built once with each flag set: NAME_plain and NAME_optimised,
# each built only when something links it. NAME itself chooses between them: a target that
# links NAME gets the build of its own flag set (its SUITE_FLAG_SET property, which
# suite_program sets on the programs), and the plain build when it has none (the tests).
# INCLUDES and LIBRARIES are the usage requirements; LIBRARIES may name other suite
# libraries, which then come in the same flag set.
function(suite_library NAME KIND)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBRARIES" ${ARGN})
  if(NOT KIND MATCHES "^(STATIC|OBJECT)$")
    message(FATAL_ERROR "suite_library(${NAME}): STATIC or OBJECT")
  endif()
  foreach(set IN LISTS SUITE_FLAG_SETS)
    string(TOUPPER ${set} SET)
    add_library(${NAME}_${set} ${KIND} EXCLUDE_FROM_ALL ${L_UNPARSED_ARGUMENTS})
    set_target_properties(${NAME}_${set} PROPERTIES SUITE_FLAG_SET ${set})
    target_compile_options(${NAME}_${set} PRIVATE ${SUITE_${SET}_FLAGS})
    target_include_directories(${NAME}_${set} PUBLIC ${L_INCLUDES})
    target_link_libraries(${NAME}_${set} PUBLIC ${L_LIBRARIES})
  endforeach()
  set(optimised "$<STREQUAL:$<TARGET_PROPERTY:SUITE_FLAG_SET>,optimised>")
  add_library(${NAME} INTERFACE)
  target_link_libraries(${NAME} INTERFACE "$<IF:${optimised},${NAME}_optimised,${NAME}_plain>")
  if(KIND STREQUAL "OBJECT")
    # The objects of an object library reach only the targets that link it directly.
    target_link_libraries(${NAME} INTERFACE
      "$<IF:${optimised},$<TARGET_OBJECTS:${NAME}_optimised>,$<TARGET_OBJECTS:${NAME}_plain>>")
  endif()
endfunction()

string(TOLOWER "${CMAKE_SYSTEM_NAME}" _suite_os)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_suite_compiler "GCC")
else()
  set(_suite_compiler "${CMAKE_CXX_COMPILER_ID}")
endif()
string(REPLACE "_" "-" _suite_cpu "${CMAKE_SYSTEM_PROCESSOR}")
set(SUITE_COMPILER_TEXT "${_suite_compiler} ${CMAKE_CXX_COMPILER_VERSION} ${_suite_cpu} ${CMAKE_SYSTEM_NAME}")

function(suite_program NAME)
  cmake_parse_arguments(P "PLAIN;OPTIMISED" "MAIN;CLOCK"
    "SOURCES;${SUITE_FILE_OPTION_GROUPS};DEFINES;LIBRARIES" ${ARGN})
  if(NOT P_MAIN)
    message(FATAL_ERROR "suite_program(${NAME}): MAIN is required")
  endif()
  if(P_PLAIN AND NOT P_OPTIMISED)
    set(flag_set plain)
    set(flags ${SUITE_PLAIN_FLAGS})
    set(optimisation_text "   No optimisation")
  elseif(P_OPTIMISED AND NOT P_PLAIN)
    set(flag_set optimised)
    set(flags ${SUITE_OPTIMISED_FLAGS})
    list(JOIN flags " " optimisation_text)
  else()
    message(FATAL_ERROR "suite_program(${NAME}): give exactly one of PLAIN and OPTIMISED")
  endif()
  foreach(group IN LISTS SUITE_FILE_OPTION_GROUPS)
    if(NOT P_${group})
      continue()
    endif()
    if(NOT P_OPTIMISED)
      message(FATAL_ERROR "suite_program(${NAME}): ${group} is for an OPTIMISED build")
    endif()
    foreach(file IN LISTS P_${group})
      if(NOT file IN_LIST P_SOURCES)
        message(FATAL_ERROR "suite_program(${NAME}): ${group} ${file} is not one of its SOURCES")
      endif()
      # The sources are shared with the program's other builds: the options apply to this one.
      foreach(option IN LISTS SUITE_${group}_FLAGS)
        set_property(SOURCE ${file} APPEND PROPERTY COMPILE_OPTIONS
          "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${NAME}_kernels>:${option}>")
      endforeach()
    endforeach()
    list(JOIN P_${group} " " files)
    list(JOIN SUITE_${group}_FLAGS " " options)
    string(APPEND optimisation_text "; ${files} also ${options}")
  endforeach()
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
  set_target_properties(${NAME}_kernels PROPERTIES SUITE_FLAG_SET ${flag_set})
  target_compile_definitions(${NAME}_kernels PUBLIC ${clock_define} ${P_DEFINES})
  target_include_directories(${NAME}_kernels PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${NAME}_kernels PUBLIC ${P_LIBRARIES} suite_shared suite_platform)

  add_executable(${NAME} ${P_MAIN})
  target_link_libraries(${NAME} PRIVATE ${NAME}_kernels suite_platform_seams)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    SUITE_FLAG_SET ${flag_set})
  install(TARGETS ${NAME} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${NAME})

  if(BUILD_TESTING)
    add_executable(${NAME}_quick ${P_MAIN})
    target_link_libraries(${NAME}_quick PRIVATE ${NAME}_kernels suite_quick_seams)
    set_target_properties(${NAME}_quick PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/quick-bin OUTPUT_NAME ${NAME} SUITE_FLAG_SET ${flag_set})
    set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${NAME}_quick)
  endif()
endfunction()
