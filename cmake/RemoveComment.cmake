# Run by CPack on the staged files before it packs them, as Debian's dh_strip
# does: drops the .comment section of each ELF file, the compiler's note that
# the C runtime's start files bring in (the program's own objects are built
# without it, -fno-ident).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_SYMLINK "${path}")
        continue()
    endif()
    file(READ "${path}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${CPACK_PHOTOMETER_OBJCOPY}" --remove-section=.comment "${path}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
