# --record and its replay. The bot plays two levels live (it looks at each screen for a second
# before its tap, as a person does, and closes the host's ads), with its touches recorded; the
# recording, replayed through --input from a store like the first, must play the same run to the
# last bit: the same hash on every frame of the trace. At 30 and 120 fps the replay's touches come
# at the same times, and the run must reach the same outcome. A recording that cannot be written
# fails the run with a message.
cmake_policy(VERSION 3.25)
set(start --headless --level 2 --levels 2 --consent accept)

function(play name)
    file(REMOVE ${OUT}-${name}.db)
    execute_process(COMMAND ${RINGLEAP} ${start} ${ARGN} --store ${OUT}-${name}.db
                            --summary ${OUT}-${name}.json
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the ${name} run exited with ${rc}\n${err}")
    endif()
endfunction()

# The hashes of a trace, one list entry per frame.
function(hashes trace out)
    file(READ ${trace} text)
    string(REGEX MATCHALL "\"hash\":\"[0-9a-f]+\"" found "${text}")
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(outcome runs levels_completed deaths perfects misses)
function(outcome_of name out)
    file(READ ${OUT}-${name}.json summary)
    set(line "")
    foreach(field IN LISTS outcome)
        string(JSON value GET "${summary}" ${field})
        string(APPEND line "${field}=${value} ")
    endforeach()
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

play(live --autoplay --panel-wait 1 --seed 5 --record ${OUT}.rec --trace ${OUT}-live.jsonl)
file(STRINGS ${OUT}.rec header LIMIT_COUNT 1)
if(NOT header STREQUAL "# ringleap --record: fps 60 size 720x1280 seed 5 ads shown")
    message(FATAL_ERROR "the recording starts with '${header}'")
endif()
# The replay takes the seed from the recording.
play(replay --input ${OUT}.rec --trace ${OUT}-replay.jsonl)

hashes(${OUT}-live.jsonl live)
hashes(${OUT}-replay.jsonl replay)
list(LENGTH live frames)
list(LENGTH replay replayed)
if(frames LESS 1000 OR NOT frames EQUAL replayed)
    message(FATAL_ERROR "the live run traced ${frames} frames, its replay ${replayed}")
endif()
if(NOT live STREQUAL replay)
    math(EXPR last "${frames} - 1")
    foreach(i RANGE ${last})
        list(GET live ${i} a)
        list(GET replay ${i} b)
        if(NOT a STREQUAL b)
            math(EXPR frame "${i} + 1")
            message(FATAL_ERROR "the replay parts from the live run at frame ${frame}")
        endif()
    endforeach()
endif()
foreach(name live replay)
    file(READ ${OUT}-${name}.json summary)
    string(JSON trace_hash_${name} GET "${summary}" trace_hash)
endforeach()
if(NOT trace_hash_live STREQUAL trace_hash_replay)
    message(FATAL_ERROR "the run hashes differ: ${trace_hash_live} live, ${trace_hash_replay} "
                        "replayed")
endif()

outcome_of(live expected)
if(NOT expected MATCHES "levels_completed=2 " OR expected MATCHES "perfects=0 ")
    message(FATAL_ERROR "the live run no longer finishes its levels with perfects: ${expected}")
endif()
foreach(fps 30 120)
    play(at${fps} --input ${OUT}.rec --fps ${fps})
    outcome_of(at${fps} got)
    if(NOT got STREQUAL expected)
        message(FATAL_ERROR "replayed at ${fps} fps the run ends ${got}; live ${expected}")
    endif()
endforeach()

execute_process(COMMAND ${RINGLEAP} ${start} --frames 10 --record ${OUT}-missing/folder/r.txt
                        --store ${OUT}-bad.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "cannot write the recording to .*-missing/folder/r.txt")
    message(FATAL_ERROR "a recording into a missing folder exited with ${rc}:\n${err}")
endif()
message(STATUS "${frames} frames replayed alike (${trace_hash_live}); at 30 and 120 fps: "
               "${expected}")
