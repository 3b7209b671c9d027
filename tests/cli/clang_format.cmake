# Our sources follow .clang-format, in the folders of scripts/source-folders.txt. The house style
# is checked with clang-format 14 (Debian 12's); another version may format a few constructs
# differently, and says so here rather than leaving a puzzling diff.
set(expected_major 14)
file(STRINGS ${ROOT}/scripts/source-folders.txt dirs REGEX "^[a-z]")
set(files)
foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE part ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
    list(APPEND files ${part})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version_text)
string(REGEX MATCH "version ([0-9]+)" _ "${version_text}")
set(major "${CMAKE_MATCH_1}")
set(version_note "")
if(NOT major STREQUAL expected_major)
    string(STRIP "${version_text}" version_text)
    string(CONCAT version_note "the style is checked with clang-format ${expected_major} "
                               "(Debian 12); this is ${version_text}, which may format some "
                               "lines differently")
    message(STATUS "${version_note}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clang-format wants changes (run scripts/format):\n${err}\n${version_note}")
endif()
