# Formats the man page as man(1) would and fails on any warning groff gives (a bad macro, a line
# it cannot break), and on a page that lacks its sections.
execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${PAGE}
    RESULT_VARIABLE rc ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff: ${rc}\n${warnings}")
endif()
file(READ ${PAGE} page)
foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS FILES)
    if(NOT page MATCHES "\\.SH ${section}")
        message(FATAL_ERROR "the man page has no ${section} section")
    endif()
endforeach()
