# Shared by the checks that the game plays wherever it is started: runs PROGRAM (a list, the
# command that starts the game: an emulator may come before it) headless for 300
# frames with the bot from WORKDIR and fails unless it exits 0 with a summary of 300 frames. The
# run's standard error is left in the variable named by ERR_VAR.
function(play_300_frames program workdir err_var)
    execute_process(COMMAND ${program} --headless --autoplay --frames 300 --seed 1
                            --store ${OUT}/store.db --summary ${OUT}/summary.json
                    WORKING_DIRECTORY ${workdir}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${program} run from ${workdir} exited with ${rc}\n${err}")
    endif()
    file(READ ${OUT}/summary.json summary)
    string(JSON frames GET "${summary}" frames)
    if(NOT frames EQUAL 300)
        message(FATAL_ERROR "summary says ${frames} frames, expected 300:\n${summary}")
    endif()
    set(${err_var} "${err}" PARENT_SCOPE)
endfunction()
