# The browser build's libraries: SDL2, Bullet, SQLite and zlib built for the web by
# scripts/build-web-deps.sh into SIDESLIP_WEB_DEPS (a folder of the build), given here the same
# target names as the desktop build's packages, so the rest of the build reads alike.
set(SIDESLIP_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH
    "Where scripts/build-web-deps.sh put the web copies of SDL2, Bullet, SQLite and zlib")
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3 z)
    if(NOT EXISTS "${SIDESLIP_WEB_DEPS}/lib/lib${lib}.a")
        message(FATAL_ERROR "lib${lib}.a is missing in ${SIDESLIP_WEB_DEPS}/lib: "
            "run scripts/build-web-deps.sh (make web does)")
    endif()
endforeach()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE
    "${SIDESLIP_WEB_DEPS}/include" "${SIDESLIP_WEB_DEPS}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${SIDESLIP_WEB_DEPS}/lib/libSDL2.a")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${SIDESLIP_WEB_DEPS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE
    "${SIDESLIP_WEB_DEPS}/lib/libBulletDynamics.a"
    "${SIDESLIP_WEB_DEPS}/lib/libBulletCollision.a"
    "${SIDESLIP_WEB_DEPS}/lib/libLinearMath.a")

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${SIDESLIP_WEB_DEPS}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${SIDESLIP_WEB_DEPS}/lib/libsqlite3.a")

add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE "${SIDESLIP_WEB_DEPS}/include")
target_link_libraries(ZLIB::ZLIB INTERFACE "${SIDESLIP_WEB_DEPS}/lib/libz.a")

# stb is headers only: Debian's copy serves the browser build as well, seen through a folder of
# its own (the rest of /usr/include is the desktop's C library, not the browser's).
find_path(STB_SYSTEM_DIR stb_truetype.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-include)
file(CREATE_LINK ${STB_SYSTEM_DIR} ${CMAKE_BINARY_DIR}/stb-include/stb SYMBOLIC)
set(STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/stb-include)

# The toolchain's C++ library predates a few C++20 pieces the game uses: web/compat fills them
# in. Its coroutines still carry their old namespace, which the compiler warns about.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
