# One seed and one tap give the same run at 30, 60 and 144 fps: the ball, sent straight down the
# road by a single tap, passes, misses or hits the same rings whatever the frame rate, because
# contacts are swept along each frame's movement; and the run lasts as long in simulated seconds,
# with as many frames as that time holds at the rate asked for (so a clock that ignored the rate
# fails here too). Seed 6 passes two rings, misses three and dies; seed 13 passes two, misses four
# and lands on the finish platform. (A change to the road's layout or the bounce moves these
# outcomes: pick seeds that show passes and misses again.)
#
# The tap comes at the same simulated time at each rate (down at 0.5 s, up at 2/3 s), since the
# ball sets off at its first landing after the touch. The run's length still differs by the frames
# at which its waits end: measured with a fresh store, at most 65 ms between 30 and 144 fps, hence the bound.
set(sim_tolerance_ms 150)
set(fields runs deaths perfects misses levels_completed bonus_stages bonus_rings_collected score)

# Seconds as JSON writes them ("23.9", "15.8333") to whole milliseconds, since CMake's math knows
# whole numbers only.
function(to_ms seconds out)
    if(NOT seconds MATCHES "^([0-9]+)(\\.([0-9]*))?$")
        message(FATAL_ERROR "cannot read '${seconds}' as seconds")
    endif()
    set(whole ${CMAKE_MATCH_1})
    string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 fraction)
    math(EXPR ms "${whole} * 1000 + 1${fraction} - 1000")
    set(${out} ${ms} PARENT_SCOPE)
endfunction()

foreach(seed 6 13)
set(sims)
foreach(fps 30 60 144)
    math(EXPR down "${fps} / 2")
    math(EXPR up "${fps} * 2 / 3")
    file(WRITE ${OUT}-${fps}.input "${down} 360 600 began\n${up} 360 600 ended\n")
    file(REMOVE ${OUT}-${fps}.json ${OUT}-${fps}.db)
    # Consent is decided up front: the replayed touches are no answer to a first launch's dialog.
    execute_process(COMMAND ${RINGLEAP} --headless --seed ${seed} --fps ${fps} --runs 1
                            --consent accept --input ${OUT}-${fps}.input --store ${OUT}-${fps}.db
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
    string(JSON sim GET "${summary}" sim_seconds)
    string(JSON frames GET "${summary}" frames)
    set(outcome_${fps} "${line}")
    string(APPEND sim_line "${fps} fps: ${frames} frames, ${sim} s\n")
    # As many frames as the simulated time holds at this rate, give or take one.
    to_ms(${sim} sim_ms)
    math(EXPR drift "${frames} * 1000 - ${sim_ms} * ${fps}")
    math(EXPR one_frame "1000 + ${fps}")  # a frame, and the rounding of sim_ms
    if(drift GREATER one_frame OR drift LESS -${one_frame})
        message(FATAL_ERROR "at ${fps} fps ${frames} frames took ${sim} simulated seconds")
    endif()
    list(APPEND sims ${sim_ms})
endforeach()
if(NOT outcome_30 STREQUAL outcome_60 OR NOT outcome_60 STREQUAL outcome_144)
    message(FATAL_ERROR "the same run differs with the frame rate:\n 30 fps: ${outcome_30}\n"
                        " 60 fps: ${outcome_60}\n144 fps: ${outcome_144}")
endif()
list(SORT sims COMPARE NATURAL)
list(GET sims 0 shortest)
list(GET sims -1 longest)
math(EXPR spread "${longest} - ${shortest}")
if(spread GREATER sim_tolerance_ms)
    message(FATAL_ERROR "seed ${seed}: the run's simulated length differs by ${spread} ms with the "
                        "frame rate:\n${sim_line}")
endif()
string(JSON runs GET "${summary}" runs)
string(JSON perfects GET "${summary}" perfects)
string(JSON misses GET "${summary}" misses)
if(NOT runs EQUAL 1 OR perfects EQUAL 0 OR misses EQUAL 0)
    message(FATAL_ERROR "seed ${seed} no longer plays a run with passes and misses: ${outcome_60}")
endif()
message(STATUS "seed ${seed}: ${outcome_60}, simulated lengths within ${spread} ms")
set(sim_line "")
endforeach()
