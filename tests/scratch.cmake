# scratch_folder(VAR BASE): makes a new, empty folder named BASE and a
# suffix of this run's own, and sets VAR to it, so that two runs of one
# test at once (two ctest runs on one build tree) never share a folder.
function(scratch_folder var base)
    string(TIMESTAMP now "%s%f" UTC)
    foreach(attempt RANGE 9)
        string(RANDOM LENGTH 8 salt)
        set(dir "${base}-${now}-${salt}")
        if(NOT EXISTS "${dir}")
            file(MAKE_DIRECTORY "${dir}")
            set(${var} "${dir}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no new folder ${base}-...: ten were taken")
endfunction()
