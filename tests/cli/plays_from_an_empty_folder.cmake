# Started from an empty working folder with no --data or --assets, the game finds its files (the
# install next to it, else the source tree it was built from) and plays.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/work)
execute_process(COMMAND ${RINGLEAP} --headless --autoplay --frames 300 --seed 1
                        --store ${OUT}/store.db --summary ${OUT}/summary.json
                WORKING_DIRECTORY ${OUT}/work
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run from an empty folder exited with ${rc}\n${err}")
endif()
file(READ ${OUT}/summary.json summary)
string(JSON frames GET "${summary}" frames)
if(NOT frames EQUAL 300)
    message(FATAL_ERROR "summary says ${frames} frames, expected 300:\n${summary}")
endif()
file(GLOB left ${OUT}/work/*)
if(left)
    message(FATAL_ERROR "the run wrote into its working folder: ${left}")
endif()
