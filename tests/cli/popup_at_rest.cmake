# A popup at rest over its blurred still, offscreen: once it has come in, its frames are neither
# drawn nor presented (the summary's presented_frames), and a screenshot asked for at rest is still
# drawn and shows the same picture as one taken earlier at rest.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{LP_NUM_THREADS} 2)
execute_process(COMMAND ${RINGLEAP} --offscreen --size 180x320 --scene popup-settings --frames 180
                        --store ${OUT}/s.db --summary ${OUT}/s.json --log ${OUT}/log.txt
                        --screenshot 90:${OUT}/early.png --screenshot 179:${OUT}/late.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the popup run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}/s.json summary)
string(JSON frames GET "${summary}" frames)
string(JSON presented GET "${summary}" presented_frames)
# The entrance, the still's capture and the two screenshots: a few dozen frames at most.
if(NOT frames EQUAL 180 OR presented GREATER 40 OR presented LESS 2)
    message(FATAL_ERROR "${presented} of ${frames} frames presented; a popup at rest should "
                        "draw almost none\n${summary}")
endif()
file(SHA256 ${OUT}/early.png early)
file(SHA256 ${OUT}/late.png late)
if(NOT early STREQUAL late)
    message(FATAL_ERROR "the screenshots at rest differ: ${OUT}/early.png, ${OUT}/late.png")
endif()
