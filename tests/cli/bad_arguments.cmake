# Every malformed command line prints a usage line and exits with status 2. A case is one command
# line, its arguments separated by "|".
set(cases
    "--frames"
    "--frames|abc"
    "--frames|-5"
    "--frames|10x"
    "--seed|1.5"
    "--fps|0"
    "--no-such-flag"
    "stray"
    "--summary"
    "--assets"
    "--trace"
    "--record"
    "--screenshot|deaht+40:a.png"
    "--screenshot|death+-1:a.png"
    "--autoplay|--panel-wait|-2"
    "--consent|maybe"
    "--gems|-5"
    "--gems|abc"
    "--gems|inf"
    "--gems"
    "--host|maybe"
    "--host"
    "--host-replies")
foreach(case IN LISTS cases)
    string(REPLACE "|" " " shown "${case}")
    string(REPLACE "|" ";" args "${case}")
    execute_process(COMMAND ${RINGLEAP} --headless ${args}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2)
        message(FATAL_ERROR "'${shown}' exited with ${rc}, expected 2\n${out}${err}")
    endif()
    if(NOT err MATCHES "usage: ringleap")
        message(FATAL_ERROR "'${shown}' printed no usage line:\n${err}")
    endif()
endforeach()
