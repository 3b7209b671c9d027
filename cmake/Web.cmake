# The browser build's libraries and page (emcmake cmake, from scripts/web).
#
# The libraries emscripten does not bring are in RINGLEAP_WEB_PREFIX, built there by scripts/web
# from Debian's source packages; the header-only ones are linked into its include/ from the
# system's, so that no host include folder (with the host's C library) is ever searched.

set(RINGLEAP_WEB_PREFIX "" CACHE PATH "The libraries scripts/web built for the browser")
if(NOT IS_DIRECTORY "${RINGLEAP_WEB_PREFIX}/lib")
    message(FATAL_ERROR "RINGLEAP_WEB_PREFIX is not a prefix of built libraries: run scripts/web")
endif()
# Emscripten's toolchain looks for libraries only under its own root paths.
list(APPEND CMAKE_FIND_ROOT_PATH "${RINGLEAP_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${RINGLEAP_WEB_PREFIX}")

# The game works on threads (texture decoding, the desktop host, picture downloads): the browser
# runs them as web workers over shared memory, which asks the page to be cross-origin isolated
# (scripts/web --serve sends the two headers that do it).
add_compile_options(-pthread)
add_link_options(-pthread)
add_library(Threads::Threads INTERFACE IMPORTED)
# This clang finds the coroutine traits in std::experimental, where this libc++ keeps them
# (engine/util/Coroutine.h), and says each time that a later clang will not; EM_ASM's arguments
# are named $0, $1.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${RINGLEAP_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE
                           "${RINGLEAP_WEB_PREFIX}/include")

# Emscripten's sysroot has an SDL2 package of its own that asks for its port, which downloads.
find_package(SDL2 CONFIG REQUIRED PATHS "${RINGLEAP_WEB_PREFIX}/lib/cmake/SDL2" NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(SQLite3 REQUIRED)

# Emscripten's own OpenAL, over Web Audio.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# Dear ImGui, as scripts/web builds it (the developer panel).
add_library(PkgConfig::IMGUI STATIC IMPORTED)
set_target_properties(PkgConfig::IMGUI PROPERTIES
                      IMPORTED_LOCATION "${RINGLEAP_WEB_PREFIX}/lib/libimgui.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${RINGLEAP_WEB_PREFIX}/include/imgui")

# Desktop sources that engine/platform/web/ replaces.
set(RINGLEAP_WEB_REPLACED ${CMAKE_SOURCE_DIR}/engine/platform/Http.cpp)

# The page: our own shell (packaging/web/shell.html), the code, and one data package holding the
# game's files under /assets, where the browser build looks for them.
function(ringleap_web_page target)
    set(shell ${CMAKE_SOURCE_DIR}/packaging/web/shell.html)
    set(data)
    foreach(dir data fonts sounds textures)
        list(APPEND data "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${dir}@/assets/${dir}")
    endforeach()
    # The icon font is the system's on the desktop (fonts-font-awesome); the page brings it along,
    # at the same path. The CJK system font behind the shipped subset stays out: it weighs 20 MB.
    set(icons /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
    if(NOT EXISTS ${icons})
        message(FATAL_ERROR "${icons} is missing: apt-get install fonts-font-awesome")
    endif()
    list(APPEND data "SHELL:--preload-file ${icons}@${icons}")
    set_target_properties(${target} PROPERTIES SUFFIX ".html"
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                          LINK_DEPENDS ${shell})
    target_link_options(${target} PRIVATE
        "SHELL:--shell-file ${shell}" ${data}
        # One frame per animation frame of the browser: engine/app/MainLoop.
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
        # Workers made before main, so that a thread started and waited for in one frame runs.
        -sPTHREAD_POOL_SIZE=6
        -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
        # emscripten 3.1.6's HTML minifier fails on its own output at -O2.
        -sMINIFY_HTML=0)
    # A change in the game's files repacks the data.
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()
