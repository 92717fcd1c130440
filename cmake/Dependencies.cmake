# Every dependency is a Debian package; scripts/bootstrap.sh installs them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
# SDL's targets define _REENTRANT for their users; defined everywhere, every target can reuse
# the shared precompiled headers (a header compiled without it is refused where it is set).
add_compile_definitions(_REENTRANT)
find_package(OpenGL REQUIRED)
find_package(PNG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
# cpp-httplib ships a compiled library and a pkg-config file, no CMake config.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(NOT TARGET glm::glm AND TARGET glm)
  add_library(glm::glm ALIAS glm)
endif()

# Bullet's CMake config gives variables, not targets.
if(NOT TARGET Lancer::Bullet)
  add_library(Lancer::Bullet INTERFACE IMPORTED)
  target_include_directories(Lancer::Bullet INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(Lancer::Bullet INTERFACE ${BULLET_LIBRARIES})
endif()
