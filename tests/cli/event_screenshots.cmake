# Screenshots at run events, offscreen: each lands in its event's frame plus its offset (the log
# names the frame, the trace says when the event came), the run ends once the last is taken, and a
# screenshot whose event never comes fails the run with one line.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{LP_NUM_THREADS} 2)

set(shots "start_menu+30:${OUT}/menu.png" "perfect#2+10:${OUT}/perfect.png"
          "bounce#3+5:${OUT}/bounce.png" "finish_panel+60:${OUT}/finish.png")
set(args)
foreach(shot IN LISTS shots)
    list(APPEND args --screenshot ${shot})
endforeach()
execute_process(COMMAND ${RINGLEAP} --offscreen --size 180x320 --autoplay --panel-wait 1 --seed 1
                        --store ${OUT}/s.db --trace ${OUT}/t.jsonl --summary ${OUT}/s.json
                        --log ${OUT}/log.txt ${args}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
set(log "")
if(EXISTS ${OUT}/log.txt)
    file(READ ${OUT}/log.txt log)
endif()
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run with event screenshots exited with ${rc}\n${err}${log}")
endif()

# The frame of the n-th trace line that lists an event.
function(event_frame event n out)
    file(STRINGS ${OUT}/t.jsonl lines REGEX "\"${event}\"")
    math(EXPR index "${n} - 1")
    list(GET lines ${index} line)
    string(REGEX MATCH "\"frame\":([0-9]+)" _ "${line}")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

set(last 0)
foreach(case "start_menu;1;30;menu" "perfect;2;10;perfect" "bounce;3;5;bounce"
             "finish_panel;1;60;finish")
    list(GET case 0 event)
    list(GET case 1 n)
    list(GET case 2 after)
    list(GET case 3 file)
    event_frame(${event} ${n} at)
    math(EXPR expected "${at} + ${after}")
    set(name ${event})
    if(NOT n EQUAL 1)
        string(APPEND name "#${n}")
    endif()
    string(APPEND name "+${after}")
    set(line "Saved frame ${expected} (${name}) to ${OUT}/${file}.png")
    string(FIND "${log}" "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the log lacks '${line}' (${event} came at frame ${at}):\n${log}")
    endif()
    file(READ ${OUT}/${file}.png magic LIMIT 8 HEX)
    if(NOT magic STREQUAL "89504e470d0a1a0a")
        message(FATAL_ERROR "${OUT}/${file}.png is no PNG (${magic})")
    endif()
    if(expected GREATER last)
        set(last ${expected})
    endif()
endforeach()
# With no --frames, the run went on exactly until its last screenshot.
file(READ ${OUT}/s.json summary)
string(JSON frames GET "${summary}" frames)
if(NOT frames EQUAL last)
    message(FATAL_ERROR "the run lasted ${frames} frames, its last screenshot was frame ${last}")
endif()

# An event that never comes in the frames given: no file, exit 1, one line that says why.
execute_process(COMMAND ${RINGLEAP} --offscreen --size 180x320 --frames 30 --seed 1
                        --store ${OUT}/n.db --screenshot death:${OUT}/never.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(CONCAT line "The screenshot death for ${OUT}/never.png was not taken: no death came in "
       "the run's 30 frames")
string(FIND "${err}" "${line}" found)
if(NOT rc EQUAL 1 OR found EQUAL -1 OR EXISTS ${OUT}/never.png)
    message(FATAL_ERROR "a screenshot at an event that never came: exit ${rc}, expected 1 and "
                        "'${line}':\n${err}")
endif()

# A play counted with --levels ends at its last level, but a screenshot whose event has come is
# still taken: the play runs on to its frame.
execute_process(COMMAND ${RINGLEAP} --offscreen --size 180x320 --autoplay --seed 1 --levels 1
                        --store ${OUT}/l.db --summary ${OUT}/l.json
                        --screenshot finish_panel+60:${OUT}/last.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/last.png)
    message(FATAL_ERROR "a screenshot after the play's last level was not taken: exit ${rc}\n"
                        "${err}")
endif()
