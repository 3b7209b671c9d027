# The layering check must fail on what it exists to catch: a small tree under the build folder,
# ruled by the real docs/layers.md, gets includes that break the rules beside ones the rules
# allow, and the check has to name exactly the broken ones with file, line and rule.
#
# Usage: cmake -DROOT=<source tree> -DCHECK=<layers.cmake> -DOUT=<scratch folder> -P layers_plant.cmake
file(REMOVE_RECURSE ${OUT})
file(COPY ${ROOT}/docs/layers.md DESTINATION ${OUT}/docs)
file(WRITE ${OUT}/game/GameManager.h "#pragma once\n")
file(WRITE ${OUT}/game/GameManager.cpp "#include \"game/GameManager.h\"\n#include <sqlite3.h>\n")
file(WRITE ${OUT}/engine/app/Loop.h "#pragma once\n#include \"game/GameManager.h\"\n")
file(WRITE ${OUT}/ui/TopBarHandler.h "#pragma once\n")
file(WRITE ${OUT}/track/Level.cpp "#include <vector>\n\n  #  include \"../ui/TopBarHandler.h\"\n")
file(WRITE ${OUT}/core/Helper.cpp "#include \"game/GameManager.h\"\n")
# Allowed: the design's upward arrow, and the engine's own tests using the library directly.
file(WRITE ${OUT}/core/InputDisabler.cpp "#include \"game/GameManager.h\"\n")
file(WRITE ${OUT}/tests/engine/SettingsTest.cpp "#include <sqlite3.h>\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${OUT} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(rc EQUAL 0)
    message(FATAL_ERROR "the layering check passed a tree with planted includes:\n${text}")
endif()
set(expected
    "game/GameManager.cpp:2: #include <sqlite3.h>: SQLite headers belong in engine/"
    "engine/app/Loop.h:2: #include \"game/GameManager.h\": never Engine -> Game"
    "track/Level.cpp:3: #  include \"../ui/TopBarHandler.h\": never Track -> UI"
    "core/Helper.cpp:1: #include \"game/GameManager.h\": Core (floor 2) -> Game (floor 6) runs up"
    "4 include(s) above break the layers")
foreach(line IN LISTS expected)
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the layering check did not say \"${line}\":\n${text}")
    endif()
endforeach()
foreach(allowed core/InputDisabler.cpp tests/engine/SettingsTest.cpp)
    string(FIND "${text}" "${allowed}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the layering check refused ${allowed}, which the rules allow:\n${text}")
    endif()
endforeach()
