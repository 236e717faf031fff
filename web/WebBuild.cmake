# The browser build, configured by scripts/web.sh under emcmake with CMAKE_PREFIX_PATH and
# CMAKE_FIND_ROOT_PATH at its own prefix of libraries (the sysroot's SDL2 package would pull in
# the compiler's SDL port, which needs the network). Makes skyleap.js and skyleap.wasm; the page
# and the asset bundle are put beside them by the script.

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
# The prefix holds static libraries only; the engine links them by their usual names.
foreach(library SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${library}::${library})
    add_library(${library}::${library} INTERFACE IMPORTED)
    target_link_libraries(${library}::${library} INTERFACE ${library}::${library}-static)
  endif()
endforeach()

set(SKYLEAP_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
# The asset bundle is mounted at /assets in the browser's file system.
add_compile_definitions(SKYLEAP_VERSION="${PROJECT_VERSION}" SKYLEAP_ASSET_DIR="/assets")

# In the browser build a source in a web/ folder replaces its namesake one folder up, and
# nothing of the Secret Service is built (there is no session bus in a browser).
function(skyleap_use_web_sources list_var)
  set(sources ${${list_var}})
  foreach(source IN LISTS sources)
    if(source MATCHES "^(.*)/web/([^/]+)$")
      list(REMOVE_ITEM sources "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    endif()
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/SecretServiceCredentialStore\\.cpp$")
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

# Everything compiles with exceptions (bad input is caught as such, not an abort) and with our
# <coroutine>, which this standard library lacks.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/engine/scene/web)

add_subdirectory(protocol)
add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(apps/skyleap)

set_target_properties(skyleap PROPERTIES SUFFIX ".js")
target_link_options(skyleap PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  -lidbfs.js
  -sFETCH=1
  # SDL's audio resumes the browser's audio context on the first touch through
  # autoResumeAudioContext; storage.js sets the environment (a file: "$" means a shell variable).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=[\"addRunDependency\",\"removeRunDependency\"]"
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/storage.js)
set_property(TARGET skyleap APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/storage.js)
