# The real binary's message log with the desktop host: a headless run the built-in player plays
# through a death after a segment (the continue's video) and a run's end, with --log. Every line
# between the game and its host has its exact form, byte for byte, and each request is followed
# by its answer. Then a replies script whose answers are malformed: each is logged and dropped,
# and the run still ends.
set(forms
    [=[host <- {"cmd":"2","exit":"0"}]=]
    [=[host <- {"cmd":"6"}]=]
    [=[host <- {"cmd":"7","name":"1"}]=]
    [=[host <- {"cmd":"7","name":"native"}]=]
    [=[host -> {"cmd":"8","flag":"1"}]=]
    [=[host -> {"cmd":"9","flag":"1"}]=])

file(REMOVE ${OUT}-play.db ${OUT}-play.log)
execute_process(COMMAND ${RINGLEAP} --headless --autoplay=0.5 --seed 1 --level 4 --runs 2
                        --store ${OUT}-play.db --log ${OUT}-play.log
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run exited with ${rc}\n${err}")
endif()
file(STRINGS ${OUT}-play.log lines REGEX "^\\[info\\] host ")
set(messages)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\\[info\\] " "" message "${line}")
    list(FIND forms "${message}" known)
    if(known LESS 0)
        message(FATAL_ERROR "not a form of the protocol: '${message}'")
    endif()
    list(APPEND messages "${message}")
endforeach()
list(JOIN messages "\n" joined)
foreach(pair [=[host <- {"cmd":"6"}
host -> {"cmd":"8","flag":"1"}]=] [=[host <- {"cmd":"7","name":"1"}
host -> {"cmd":"9","flag":"1"}]=])
    string(FIND "${joined}" "${pair}" at)
    if(at LESS 0)
        message(FATAL_ERROR "no request answered as\n${pair}\nin\n${joined}")
    endif()
endforeach()
list(GET messages 0 first)
if(NOT first STREQUAL [=[host <- {"cmd":"2","exit":"0"}]=])
    message(FATAL_ERROR "the first message is '${first}', not the init command")
endif()

file(WRITE ${OUT}-replies.txt "# malformed answers\n7 not json\n7 {\"flag\":\"1\"}\n7 {\"cmd\":\"nine\"}\n")
file(REMOVE ${OUT}-script.db ${OUT}-script.log)
execute_process(COMMAND ${RINGLEAP} --headless --autoplay=0.3 --seed 2 --runs 3
                        --host-replies ${OUT}-replies.txt --store ${OUT}-script.db
                        --log ${OUT}-script.log
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the scripted run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}-script.log log)
foreach(dropped "ReceiveJavaMessage erro not json" "has no cmd; dropped"
                "has a cmd that is not a number; dropped")
    string(FIND "${log}" "${dropped}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the log does not say '${dropped}'")
    endif()
endforeach()
