# One seed and one input script give the same run at 30, 60 and 144 fps: the ball, sent straight
# down the road by a single tap, passes, misses or hits the same rings whatever the frame rate,
# because contacts are swept along each frame's movement. Seed 6 passes two rings, misses three and
# dies on a frame; seed 13 passes two, misses four and lands on the finish platform. (A change to
# the road's layout or the bounce moves these outcomes: pick seeds that show passes and misses again.)
file(WRITE ${OUT}.input "2 360 600 began\n3 360 600 ended\n")
set(fields runs deaths perfects misses levels_completed bonus_stages bonus_rings_collected score)
foreach(seed 6 13)
foreach(fps 30 60 144)
    file(REMOVE ${OUT}-${fps}.json ${OUT}-${fps}.db)
    execute_process(COMMAND ${RINGLEAP} --headless --seed ${seed} --fps ${fps} --runs 1
                            --input ${OUT}.input --store ${OUT}-${fps}.db
                            --summary ${OUT}-${fps}.json
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the run at ${fps} fps exited with ${rc}\n${err}")
    endif()
    file(READ ${OUT}-${fps}.json summary)
    set(line "")
    foreach(field IN LISTS fields)
        string(JSON value GET "${summary}" ${field})
        string(APPEND line "${field}=${value} ")
    endforeach()
    set(outcome_${fps} "${line}")
endforeach()
if(NOT outcome_30 STREQUAL outcome_60 OR NOT outcome_60 STREQUAL outcome_144)
    message(FATAL_ERROR "the same run differs with the frame rate:\n 30 fps: ${outcome_30}\n"
                        " 60 fps: ${outcome_60}\n144 fps: ${outcome_144}")
endif()
string(JSON runs GET "${summary}" runs)
string(JSON perfects GET "${summary}" perfects)
string(JSON misses GET "${summary}" misses)
if(NOT runs EQUAL 1 OR perfects EQUAL 0 OR misses EQUAL 0)
    message(FATAL_ERROR "seed ${seed} no longer plays a run with passes and misses: ${outcome_60}")
endif()
message(STATUS "seed ${seed}: ${outcome_60}")
endforeach()
