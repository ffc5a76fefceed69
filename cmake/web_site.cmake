# Run after the page is linked: the service worker is written from its
# template with the build's name (a hash of the page's files) and each file's
# SHA-256, so a browser can tell one build from the next and never mixes
# their files; then the site folder keeps the page's own files and nothing
# else (a build tree or an old file there would be served too).
# With PAGE, the page's own files are first copied from that folder (those of
# FILES that are there), and with LICENSE the licence as LICENSE.txt.
#   cmake -DSITE=DIR -DFILES=a,b,c -DWORKER=sw.js.in [-DPAGE=DIR] [-DLICENSE=FILE] -P web_site.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" keep "${FILES}")
if(PAGE)
  foreach(name IN LISTS keep)
    if(EXISTS ${PAGE}/${name})
      file(COPY_FILE ${PAGE}/${name} ${SITE}/${name} ONLY_IF_DIFFERENT)
    endif()
  endforeach()
endif()
if(LICENSE)
  file(COPY_FILE ${LICENSE} ${SITE}/LICENSE.txt ONLY_IF_DIFFERENT)
endif()
set(listed "")
set(all "")
foreach(name IN LISTS keep)
  if(name STREQUAL "sw.js")
    continue()
  endif()
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "${SITE}/${name} is missing: the page is not whole")
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND listed "  [\"${name}\", \"${hash}\"],\n")
  string(APPEND all "${name}:${hash}\n")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 KOOLL_BUILD)
set(KOOLL_BUILD_FILES "${listed}")
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SITE} ${SITE}/* ${SITE}/.*)
foreach(entry IN LISTS entries)
  if(NOT entry IN_LIST keep AND NOT entry MATCHES "^\\.\\.?$")
    message(STATUS "Removing ${SITE}/${entry}: not a file of the page")
    file(REMOVE_RECURSE ${SITE}/${entry})
  endif()
endforeach()
