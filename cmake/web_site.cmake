# Run after the page is linked: the site folder keeps the page's own files
# and nothing else (a build tree or an old file there would be served too).
#   cmake -DSITE=DIR -DFILES=a,b,c -P web_site.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" keep "${FILES}")
foreach(name IN LISTS keep)
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "${SITE}/${name} is missing: the page is not whole")
  endif()
endforeach()
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SITE} ${SITE}/* ${SITE}/.*)
foreach(entry IN LISTS entries)
  if(NOT entry IN_LIST keep AND NOT entry MATCHES "^\\.\\.?$")
    message(STATUS "Removing ${SITE}/${entry}: not a file of the page")
    file(REMOVE_RECURSE ${SITE}/${entry})
  endif()
endforeach()
