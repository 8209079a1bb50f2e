# Installs the built library into a scratch prefix, then builds and runs a consumer against it,
# once through the CMake package and once through pkg-config.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})

# The installed headers are exactly the umbrella header and what it includes.
file(GLOB_RECURSE installed RELATIVE ${prefix}/include ${prefix}/include/*)
file(STRINGS ${prefix}/include/vorlen/vorlen.h lines REGEX "^#include \"")
set(expected vorlen/vorlen.h)
foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    list(APPEND expected ${header})
endforeach()
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed headers: ${installed}\nvorlen/vorlen.h includes: ${expected}")
endif()

# The library exports the native entry points and nothing of its own C++ classes.
file(GLOB_RECURSE library ${prefix}/lib*/libvorlen.so)
execute_process(COMMAND ${NM} -D --defined-only ${library} OUTPUT_VARIABLE symbols
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${library}")
endif()
string(REGEX MATCHALL "[^ \n]*6vorlen[^ \n]*" internal "${symbols}")
if(internal)
    string(REPLACE ";" "\n" internal "${internal}")
    message(FATAL_ERROR "libvorlen.so exports internal symbols:\n${internal}")
endif()
foreach(entry JNI_OnLoad Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus
        Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeRender)
    if(NOT symbols MATCHES " ${entry}\n")
        message(FATAL_ERROR "libvorlen.so does not export ${entry}")
    endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${CMAKE_GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
file(GLOB_RECURSE libdirs LIST_DIRECTORIES true ${prefix}/lib*)
set(ENV{LD_LIBRARY_PATH} "${prefix}/lib:${prefix}/lib64:${prefix}/lib/x86_64-linux-gnu")
run(${WORK_DIR}/build/consumer)

# pkg-config: compile and link the same program by hand.
file(GLOB_RECURSE pcfile ${prefix}/*/vorlen.pc)
get_filename_component(pcdir ${pcfile} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
execute_process(COMMAND pkg-config --cflags --libs vorlen OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know vorlen")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++20 ${SOURCE_DIR}/main.cpp ${flags} -o ${WORK_DIR}/consumer-pc)
run(${WORK_DIR}/consumer-pc)
