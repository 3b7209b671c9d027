# Started from an empty working folder with no --data or --assets, the game finds its files (the
# install next to it, else the source tree it was built from) and plays.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/work)
include(${CMAKE_CURRENT_LIST_DIR}/play_300_frames.cmake)
play_300_frames("${RINGLEAP}" ${OUT}/work err)
file(GLOB left ${OUT}/work/*)
if(left)
    message(FATAL_ERROR "the run wrote into its working folder: ${left}")
endif()
