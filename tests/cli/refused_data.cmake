# Designer data that breaks a rule stops the program with a non-zero status and one line; so
# does an asset root without designer data.
file(REMOVE_RECURSE ${OUT})
file(COPY ${DATA}/ DESTINATION ${OUT})
file(READ ${OUT}/gamesettings.json settings)
string(JSON settings SET "${settings}" BonesPerObstacle 0)
file(WRITE ${OUT}/gamesettings.json "${settings}")
execute_process(COMMAND ${RINGLEAP} --headless --frames 3 --data ${OUT} --store ${OUT}/store.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "refused data ran anyway:\n${err}")
endif()
if(NOT err MATCHES "gamesettings.json: BonesPerObstacle")
    message(FATAL_ERROR "no line names the file and the field:\n${err}")
endif()

# An asset root without data/ is refused too, with one line that names the folder and the fix.
file(MAKE_DIRECTORY ${OUT}/no-assets)
execute_process(COMMAND ${RINGLEAP} --headless --frames 3 --assets ${OUT}/no-assets
                        --store ${OUT}/store.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no game files[^\n]*${OUT}/no-assets[^\n]*--assets DIR")
    message(FATAL_ERROR "an empty --assets folder exited with ${rc} and said:\n${err}")
endif()
