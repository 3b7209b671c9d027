# --gems stores a starting balance before the first scene: the summary of a short headless run
# reports it, a refused value names the option and exits 2, and --help documents it and exits 0.
file(REMOVE ${OUT} ${OUT}.db)
execute_process(COMMAND ${RINGLEAP} --headless --frames 30 --seed 1 --gems 1234.5
                        --store ${OUT}.db --summary ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--gems 1234.5 exited with ${rc}\n${err}")
endif()
file(READ ${OUT} summary)
string(JSON currency GET "${summary}" currency)
if(NOT currency EQUAL 1234.5)
    message(FATAL_ERROR "--gems 1234.5 started with ${currency} gems:\n${summary}")
endif()

# Without --gems the stored balance stands.
execute_process(COMMAND ${RINGLEAP} --headless --frames 30 --seed 1 --store ${OUT}.db
                        --summary ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${OUT} summary)
string(JSON currency GET "${summary}" currency)
if(NOT rc EQUAL 0 OR NOT currency EQUAL 1234.5)
    message(FATAL_ERROR "the stored 1234.5 gems became ${currency} (exit ${rc})\n${err}")
endif()

foreach(bad -3 many nan)
    execute_process(COMMAND ${RINGLEAP} --headless --gems ${bad}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "--gems takes a number of gems from 0")
        message(FATAL_ERROR "--gems ${bad} exited with ${rc}:\n${err}")
    endif()
endforeach()

execute_process(COMMAND ${RINGLEAP} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "usage: ringleap" OR NOT out MATCHES "--gems N")
    message(FATAL_ERROR "--help exited with ${rc} and printed:\n${out}")
endif()
