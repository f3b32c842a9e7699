# SPDX-License-Identifier: GPL-3.0-or-later
# Every target of the project compiles with the same strict warnings, made errors unless a
# distribution's build turns that off.
option(RUNEPRINT_WARNINGS_AS_ERRORS "Make compiler warnings errors" ON)

function(runeprint_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(RUNEPRINT_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
        if(RUNEPRINT_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()
