# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program into a temporary prefix, builds the example plug-in from
# the installed header alone, and lets the installed kestrovin-cli find it in
# <prefix>/lib/kestrovin/plugins.
#   cmake -DBUILD_DIR=... -DEXAMPLE_DIR=... -DWORK_DIR=... -DGENERATOR=... [-DLAUNCHER=...] -P installed_header_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(example_source ${WORK_DIR}/example)
set(example_build ${WORK_DIR}/example-build)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
if(NOT EXISTS ${prefix}/include/kestrovin_plugin.h)
  message(FATAL_ERROR "the header was not installed")
endif()

# A copy of the example outside the source tree, configured against the prefix only.
file(COPY ${EXAMPLE_DIR}/ DESTINATION ${example_source})
set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} -S ${example_source} -B ${example_build} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} ${launcher})
file(STRINGS ${example_build}/CMakeCache.txt include_dir REGEX "^KESTROVIN_PLUGIN_INCLUDE_DIR:")
if(NOT include_dir STREQUAL "KESTROVIN_PLUGIN_INCLUDE_DIR:PATH=${prefix}/include")
  message(FATAL_ERROR "the header was not taken from the install: ${include_dir}")
endif()
run(${CMAKE_COMMAND} --build ${example_build})

file(COPY ${example_build}/example_plugin.so DESTINATION ${prefix}/lib/kestrovin/plugins)
set(ENV{KESTROVIN_PLUGIN_DIR} "")
run(${prefix}/bin/kestrovin-cli plugins)
if(NOT output MATCHES "example_plugin.so\tloaded\tПример модуля")
  message(FATAL_ERROR "the installed program did not load the example:\n${output}")
endif()
message(STATUS "${output}")
