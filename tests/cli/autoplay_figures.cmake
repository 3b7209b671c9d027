# The built-in player's figures, one bot a test (-DBOT=skilled or clumsy). The skilled bot plays
# ten levels from the first, takes every ring and every bonus stage and loses nothing; the clumsy
# bot misses often and loses most of ten runs. A drop here means the road, the bounce or the rings'
# bands no longer fit together.
# The clumsy bot's bounds keep a margin: over seeds 1 to 12 it lost 7 to 9 of its ten runs and
# missed 16 to 40 rings, so at least 4 deaths and 8 misses hold for any seed like those, while a
# bot that stopped dying or missing still fails.
file(REMOVE ${OUT}.json ${OUT}.db)
if(BOT STREQUAL "skilled")
    set(args --autoplay --levels 10)
elseif(BOT STREQUAL "clumsy")
    set(args --autoplay=0.3 --runs 10)
else()
    message(FATAL_ERROR "BOT is skilled or clumsy, not '${BOT}'")
endif()
execute_process(COMMAND ${RINGLEAP} --headless ${args} --seed 1 --store ${OUT}.db
                        --summary ${OUT}.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${BOT} bot's run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}.json summary)
foreach(field levels_completed deaths perfects misses bonus_stages bonus_stages_completed)
    string(JSON ${field} GET "${summary}" ${field})
endforeach()

if(BOT STREQUAL "skilled")
    math(EXPR passed "${perfects} + ${misses}")
    math(EXPR perfect_share "100 * ${perfects} / ${passed}")
    if(NOT levels_completed EQUAL 10 OR NOT deaths EQUAL 0 OR perfect_share LESS 95
       OR bonus_stages LESS 7 OR NOT bonus_stages EQUAL bonus_stages_completed)
        message(FATAL_ERROR "skill 1 fell below its goal (10 levels, no death, 95 % perfect, "
                            "every bonus stage from level 4 on):\n${summary}")
    endif()
    message(STATUS "skill 1: ${perfects} perfect, ${misses} missed, ${bonus_stages_completed} "
                   "bonus stages")
else()
    if(deaths LESS 4 OR misses LESS 8)
        message(FATAL_ERROR "skill 0.3 should miss often and lose runs:\n${summary}")
    endif()
    message(STATUS "skill 0.3: ${deaths} deaths, ${misses} misses")
endif()
