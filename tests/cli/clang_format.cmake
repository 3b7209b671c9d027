# Our sources follow .clang-format.
set(dirs app scenes engine core game ball track economy market ui services tests bench tools)
set(files)
foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE part ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
    list(APPEND files ${part})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clang-format wants changes (run scripts/format):\n${err}")
endif()
