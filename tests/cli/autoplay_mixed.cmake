# A headless bot plays RUNS runs from LEVEL at SKILL with seed SEED (and a panel wait of WAIT
# seconds), and every run goes through its screens to the next one: no stuck state. The summary
# counts the runs asked for, each run ends once (finished, or lost with its end panel), and the
# trace shows every screen as often as the figures say. A stuck bot would end at the frame guard
# with too few runs.
cmake_policy(VERSION 3.25)
set(guard 100000)
file(REMOVE ${OUT}.json ${OUT}.db ${OUT}.jsonl)
execute_process(COMMAND ${RINGLEAP} --headless --autoplay=${SKILL} --panel-wait ${WAIT}
                        --level ${LEVEL} --runs ${RUNS} --seed ${SEED} --frames ${guard}
                        --store ${OUT}.db --summary ${OUT}.json --trace ${OUT}.jsonl
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the bot's run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}.json summary)
foreach(field frames runs levels_completed deaths continues_used)
    string(JSON ${field} GET "${summary}" ${field})
endforeach()
foreach(event start_menu run_start run_end finish_panel continue_offer continue end_panel)
    file(STRINGS ${OUT}.jsonl lines REGEX "\"${event}\"")
    list(LENGTH lines ${event})
endforeach()
set(said "skill ${SKILL}, seed ${SEED}, wait ${WAIT} s: ${runs} runs in ${frames} frames, "
         "${levels_completed} levels, ${deaths} deaths, ${continues_used} continues; trace: "
         "${start_menu} menus, ${run_start} starts, ${run_end} ends, ${finish_panel} finish "
         "panels, ${continue_offer} offers, ${continue} continues, ${end_panel} end panels")
math(EXPR lost "${deaths} - ${continues_used}")
math(EXPR ended "${levels_completed} + ${lost}")
if(NOT runs EQUAL RUNS OR NOT frames LESS guard)
    message(FATAL_ERROR "a stuck state: ${RUNS} runs were asked for\n${said}")
endif()
if(NOT ended EQUAL runs OR NOT start_menu EQUAL runs OR NOT run_start EQUAL runs
   OR NOT run_end EQUAL runs OR NOT finish_panel EQUAL levels_completed
   OR NOT end_panel EQUAL lost OR NOT continue EQUAL continues_used)
    message(FATAL_ERROR "the runs' screens do not add up to the figures\n${said}")
endif()
# Waiting longer than the continue's five-second countdown lets every offer run out (the seed is
# one whose runs get an offer).
if(WAIT GREATER 5 AND (NOT continues_used EQUAL 0 OR continue_offer EQUAL 0))
    message(FATAL_ERROR "with a wait past the countdown no offer should be taken\n${said}")
endif()
message(STATUS "${said}")
