# Refuses an include that climbs out of its folder ("../"): it would reach a
# header by its relative path, past the include root that keeps each library
# to its own layer. Run as a script:
#   cmake -DROOTS=dir,dir [-DEXCLUDE=regex] [-DSTAMP=file] -P cmake/IncludeCheck.cmake
# It names every such line and fails; otherwise it touches STAMP, if given.
if(NOT ROOTS)
    message(FATAL_ERROR "IncludeCheck: no ROOTS given")
endif()
string(REPLACE "," ";" ROOTS "${ROOTS}")
set(offences)
foreach(root IN LISTS ROOTS)
    file(GLOB_RECURSE files ${root}/*.cpp ${root}/*.h ${root}/*.hpp ${root}/*.cxx)
    if(EXCLUDE)
        list(FILTER files EXCLUDE REGEX "${EXCLUDE}")
    endif()
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
        foreach(line IN LISTS lines)
            list(APPEND offences "${file}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(offences)
    list(JOIN offences "\n  " shown)
    message(FATAL_ERROR "An include climbs out of its folder with \"../\"; include the header by its path "
                        "from src (\"engine/DeckFilter.h\") so the layers' roots decide what it may see:\n  ${shown}")
endif()
if(STAMP)
    file(TOUCH ${STAMP})
endif()
