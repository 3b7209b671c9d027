# cmake --install into a fresh prefix gives a tree that plays on its own: the program, its files
# under share/ringleap, a desktop entry and an icon. Run from / with no --data, it reads its files
# from the prefix (the log names the folder) and no path of the source tree shows up.
set(prefix ${OUT}/prefix)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with ${rc}\n${out}${err}")
endif()
foreach(file bin/ringleap share/ringleap/data/gamesettings.json
             share/ringleap/sounds/RingPass.wav share/ringleap/textures/road.png
             share/applications/ringleap.desktop share/icons/hicolor/256x256/apps/ringleap.png)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the install has no ${file}:\n${out}")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/play_300_frames.cmake)
# EMULATOR, empty but in a cross build, starts the installed program.
set(program ${EMULATOR} ${prefix}/bin/ringleap)
play_300_frames("${program}" / err)
# The program names its folder as the kernel resolves it.
file(REAL_PATH ${prefix} real_prefix)
string(FIND "${err}" "Game files from ${real_prefix}/share/ringleap" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not take its files from the prefix:\n${err}")
endif()
string(FIND "${err}" "${SOURCE}/assets" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "the installed game names the source tree:\n${err}")
endif()
