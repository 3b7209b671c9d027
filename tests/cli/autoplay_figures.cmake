# The skilled bot's figures: ten levels from the first, every ring and every bonus stage taken,
# nothing lost; and a clumsy bot loses runs. A drop here means the road, the bounce or the rings'
# bands no longer fit together.
file(REMOVE ${OUT}-1.json ${OUT}-1.db ${OUT}-low.json ${OUT}-low.db)
execute_process(COMMAND ${RINGLEAP} --headless --autoplay --levels 10 --seed 1 --store ${OUT}-1.db
                        --summary ${OUT}-1.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the skill 1 run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}-1.json summary)
foreach(field levels_completed deaths perfects misses bonus_stages bonus_stages_completed)
    string(JSON ${field} GET "${summary}" ${field})
endforeach()
math(EXPR passed "${perfects} + ${misses}")
math(EXPR perfect_share "100 * ${perfects} / ${passed}")
if(NOT levels_completed EQUAL 10 OR NOT deaths EQUAL 0 OR perfect_share LESS 95
   OR bonus_stages LESS 7 OR NOT bonus_stages EQUAL bonus_stages_completed)
    message(FATAL_ERROR "skill 1 fell below its goal (10 levels, no death, 95 % perfect, every "
                        "bonus stage from level 4 on):\n${summary}")
endif()

execute_process(COMMAND ${RINGLEAP} --headless --autoplay=0.3 --runs 6 --seed 1
                        --store ${OUT}-low.db --summary ${OUT}-low.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the skill 0.3 run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}-low.json low)
string(JSON low_deaths GET "${low}" deaths)
string(JSON low_misses GET "${low}" misses)
if(low_deaths LESS 3 OR low_misses LESS 5)
    message(FATAL_ERROR "skill 0.3 should miss often and lose runs:\n${low}")
endif()
message(STATUS "skill 1: ${perfects} perfect, ${misses} missed, ${bonus_stages_completed} bonus "
               "stages; skill 0.3: ${low_deaths} deaths, ${low_misses} misses")
