# The per-frame trace of a bot's play from level 4 over five levels (bonus stages included), in
# four checks that share one run (MODE):
#   run        plays it twice, with --trace and without, for the checks below (a test fixture)
#   format     every line parses and holds the fields; frames are consecutive from 1; the events
#              are known names, the expected ones appear, and as often as the summary counts them
#   continuity no frame step of the ball is longer than twice its speed times that frame's dt
#   unchanged  the play of the run with the trace is the play of the run without it
cmake_policy(VERSION 3.25)
set(run_args --headless --autoplay --level 4 --levels 5 --seed 1)

if(MODE STREQUAL "run")
    file(REMOVE_RECURSE ${OUT})
    file(MAKE_DIRECTORY ${OUT})
    foreach(variant traced plain)
        set(extra "")
        if(variant STREQUAL "traced")
            set(extra --trace ${OUT}/t.jsonl)
        endif()
        execute_process(COMMAND ${RINGLEAP} ${run_args} ${extra} --store ${OUT}/${variant}.db
                                --summary ${OUT}/${variant}.json
                        RESULT_VARIABLE rc ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "the ${variant} run exited with ${rc}\n${err}")
        endif()
    endforeach()
    return()
endif()

file(READ ${OUT}/traced.json summary)

if(MODE STREQUAL "unchanged")
    # Everything but the wall-clock figures.
    file(READ ${OUT}/plain.json plain)
    foreach(field frames sim_seconds runs levels_completed deaths perfects misses bonus_stages
                  bonus_stages_completed bonus_rings_collected continues_used bullseyes score
                  high_score road_level currency)
        string(JSON traced_value GET "${summary}" ${field})
        string(JSON plain_value GET "${plain}" ${field})
        if(NOT traced_value STREQUAL plain_value)
            message(FATAL_ERROR "with --trace the run's ${field} is ${traced_value}, without it "
                                "${plain_value}")
        endif()
    endforeach()
    return()
endif()

file(STRINGS ${OUT}/t.jsonl lines)
list(LENGTH lines count)
string(JSON frames GET "${summary}" frames)
if(NOT count EQUAL frames)
    message(FATAL_ERROR "the trace has ${count} lines for the summary's ${frames} frames")
endif()

if(MODE STREQUAL "format")
    set(known run_start perfect miss death continue_offer continue end_panel segment bonus_start
              bonus_end final_leap landing bullseye finish finish_panel level run_end popup_open
              popup_close start_menu leap bonus_ring revive bounce)
    set(phases none idle travel dead takeoff leap bonus drop final finished)
    foreach(name IN LISTS known)
        set(seen_${name} 0)
    endforeach()
    set(expected_frame 1)
    foreach(line IN LISTS lines)
        string(JSON frame ERROR_VARIABLE bad GET "${line}" frame)
        if(bad)
            message(FATAL_ERROR "line ${expected_frame} is not a trace object (${bad}):\n${line}")
        endif()
        if(NOT frame EQUAL expected_frame)
            message(FATAL_ERROR "frame ${frame} where frame ${expected_frame} was due:\n${line}")
        endif()
        foreach(field t dt frame_ms speed)
            string(JSON type ERROR_VARIABLE bad TYPE "${line}" ${field})
            if(NOT type STREQUAL "NUMBER")
                message(FATAL_ERROR "frame ${frame}: ${field} is not a number:\n${line}")
            endif()
        endforeach()
        string(JSON phase GET "${line}" phase)
        string(JSON ball_type TYPE "${line}" ball)
        # A ball on the road has a phase; none is none.
        set(ball_fits FALSE)
        if(phase STREQUAL "none" AND ball_type STREQUAL "NULL")
            set(ball_fits TRUE)
        elseif(NOT phase STREQUAL "none" AND phase IN_LIST phases AND ball_type STREQUAL "ARRAY")
            set(ball_fits TRUE)
        endif()
        if(NOT ball_fits)
            message(FATAL_ERROR "frame ${frame}: phase '${phase}' with a ball of ${ball_type}:\n"
                                "${line}")
        endif()
        if(ball_type STREQUAL "ARRAY")
            string(JSON axes LENGTH "${line}" ball)
            if(NOT axes EQUAL 3)
                message(FATAL_ERROR "frame ${frame}: the ball has ${axes} coordinates:\n${line}")
            endif()
        endif()
        string(JSON n LENGTH "${line}" events)
        if(n GREATER 0)
            math(EXPR last "${n} - 1")
            foreach(i RANGE ${last})
                string(JSON name GET "${line}" events ${i})
                if(NOT name IN_LIST known)
                    message(FATAL_ERROR "frame ${frame}: unknown event '${name}':\n${line}")
                endif()
                math(EXPR seen_${name} "${seen_${name}} + 1")
            endforeach()
        endif()
        math(EXPR expected_frame "${expected_frame} + 1")
    endforeach()
    set(report "")
    foreach(name IN LISTS known)
        string(APPEND report " ${name}=${seen_${name}}")
    endforeach()
    message(STATUS "events:${report}")
    foreach(name run_start perfect bonus_start bonus_end bonus_ring leap final_leap landing segment
                 finish finish_panel level start_menu run_end bounce)
        if(seen_${name} EQUAL 0)
            message(FATAL_ERROR "no '${name}' event in the trace:${report}")
        endif()
    endforeach()
    # The events are reported where the summary's figures are counted.
    foreach(pair perfect:perfects bonus_ring:bonus_rings_collected bonus_start:bonus_stages
                 finish:levels_completed bullseye:bullseyes run_end:runs miss:misses death:deaths)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 name)
        list(GET pair 1 field)
        string(JSON figure GET "${summary}" ${field})
        if(NOT seen_${name} EQUAL figure)
            message(FATAL_ERROR "${seen_${name}} '${name}' events, but the summary's ${field} is "
                                "${figure}")
        endif()
    endforeach()
    # Each leap ends in a landing: one per bonus stage and one per finished level.
    math(EXPR leaps "${seen_bonus_start} + ${seen_final_leap}")
    if(NOT seen_leap EQUAL leaps OR NOT seen_landing EQUAL leaps)
        message(FATAL_ERROR "leaps and landings do not pair up:${report}")
    endif()
    return()
endif()

if(MODE STREQUAL "continuity")
    # A step is held against the larger of this frame's speed and the last one's: a frame that
    # changes phase (the take-off, the landing) moves partly at the old phase's speed. Frames
    # with no ball on the road (phase "none": the loader scene, and the first frame of each
    # reloaded scene, before its objects start) have no step; the frame after one puts the ball
    # at the start of a new road, which is a new run, not a step either. Nor is a revive: the
    # continued ball is put back two bounces behind its death by design (this run has none).
    # CMake has no floating point: the fixed decimals of the trace are read as integers
    # (positions in 1e-4 units, speed in 1e-3 units per second, dt in 1e-9 seconds).
    function(units tenthousandths out)  # 1e-4 units as a decimal text
        math(EXPR whole "${tenthousandths} / 10000")
        math(EXPR part "10000 + ${tenthousandths} % 10000")
        string(SUBSTRING "${part}" 1 4 part)
        set(${out} "${whole}.${part}" PARENT_SCOPE)
    endfunction()
    string(CONCAT pattern
           "^{\"frame\":([0-9]+),\"t\":[^,]*,\"dt\":([0-9]+)\\.([0-9]+),\"frame_ms\":[^,]*,"
           "\"ball\":\\[(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+)\\],\"speed\":([0-9.]+),"
           "\"phase\":\"([a-z]+)\",\"events\":\\[([^]]*)\\]")
    # A speed that overstates the motion would let any jump through: over the run, the ball must
    # also cover at least half the distance its speeds claim. (Summed as the largest of each
    # step's three axes, which is never longer than the step.)
    set(moved 0)
    set(claimed 0)
    set(has_last FALSE)
    set(failures "")
    set(failed 0)
    set(checked 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "\"ball\":null")
            set(has_last FALSE)
            continue()
        endif()
        if(NOT line MATCHES "${pattern}")
            message(FATAL_ERROR "not a trace line:\n${line}")
        endif()
        set(frame ${CMAKE_MATCH_1})
        set(phase ${CMAKE_MATCH_8})
        set(events "${CMAKE_MATCH_9}")
        set(at "[${CMAKE_MATCH_4},${CMAKE_MATCH_5},${CMAKE_MATCH_6}]")
        string(REPLACE "." "" x "${CMAKE_MATCH_4}")
        string(REPLACE "." "" y "${CMAKE_MATCH_5}")
        string(REPLACE "." "" z "${CMAKE_MATCH_6}")
        string(REPLACE "." "" speed "${CMAKE_MATCH_7}")
        set(dt "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
        # math() reads the leading zeros as decimal.
        foreach(v x y z speed dt)
            math(EXPR ${v} "${${v}}")
        endforeach()
        if(has_last AND NOT events MATCHES "\"revive\"")
            set(fastest ${speed})
            if(last_speed GREATER speed)
                set(fastest ${last_speed})
            endif()
            # 2 * speed * dt: 1e-3 * 1e-9 = 1e-12, in 1e-4 units.
            math(EXPR limit "2 * ${fastest} * ${dt} / 100000000")
            math(EXPR step2 "(${x} - ${last_x}) * (${x} - ${last_x}) + (${y} - ${last_y}) * (${y} - ${last_y}) + (${z} - ${last_z}) * (${z} - ${last_z})")
            math(EXPR limit2 "${limit} * ${limit}")
            math(EXPR claimed "${claimed} + ${speed} * ${dt} / 100000000")
            set(axis_max 0)
            foreach(v x y z)
                math(EXPR d "${${v}} - ${last_${v}}")
                if(d LESS 0)
                    math(EXPR d "-${d}")
                endif()
                if(d GREATER axis_max)
                    set(axis_max ${d})
                endif()
            endforeach()
            math(EXPR moved "${moved} + ${axis_max}")
            math(EXPR checked "${checked} + 1")
            if(step2 GREATER limit2)
                math(EXPR failed "${failed} + 1")
                set(step ${step2})  # its square root, by Newton's steps
                foreach(i RANGE 60)
                    math(EXPR step "(${step} + ${step2} / ${step}) / 2")
                endforeach()
                units(${step} step)
                units(${limit} limit)
                string(APPEND failures "\n  frame ${frame} (${last_phase} to ${phase}, events "
                       "[${events}]): ${last_at} to ${at}, a step of ${step} > ${limit}")
            endif()
        endif()
        set(has_last TRUE)
        foreach(v x y z speed at phase)
            set(last_${v} ${${v}})
        endforeach()
    endforeach()
    math(EXPR half_claimed "${claimed} / 2")
    if(moved LESS half_claimed)
        units(${moved} moved)
        units(${claimed} claimed)
        message(FATAL_ERROR "the ball's speeds claim ${claimed} units of travel, but it moved no "
                            "more than ${moved}")
    endif()
    if(failed GREATER 0)
        message(FATAL_ERROR "${failed} of ${checked} frame steps of the ball are longer than twice "
                            "its speed times dt:${failures}")
    endif()
    units(${moved} moved)
    units(${claimed} claimed)
    message(STATUS "${checked} frame steps of the ball, none longer than twice its speed times dt; "
                   "it moved at least ${moved} units of the ${claimed} its speeds claim")
    return()
endif()

message(FATAL_ERROR "unknown MODE '${MODE}'")
