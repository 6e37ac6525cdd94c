# Fields of a PE file (a Windows program or DLL), read from its headers,
# for the tests that hold a build's programs to what their route says.
#
# pe_read(FILE OFFSET LENGTH VAR): the little-endian number of LENGTH
# bytes at OFFSET.
function(pe_read file offset length var)
    file(READ "${file}" bytes OFFSET ${offset} LIMIT ${length} HEX)
    string(REGEX MATCHALL ".." bytes "${bytes}")
    list(REVERSE bytes)
    string(JOIN "" bytes ${bytes})
    math(EXPR value "0x${bytes}")
    set(${var} ${value} PARENT_SCOPE)
endfunction()

# pe_arch(FILE VAR): the processor of FILE's COFF header (its Machine, at
# the offset that the DOS header's e_lfanew gives, past "PE\0\0"), as
# Windows downloads name it: x64, arm64 or x86; else "machine N".
function(pe_arch file var)
    pe_read("${file}" 60 4 header)
    math(EXPR at "${header} + 4")
    pe_read("${file}" ${at} 2 machine)
    if(machine EQUAL 34404)      # IMAGE_FILE_MACHINE_AMD64, 0x8664
        set(${var} x64 PARENT_SCOPE)
    elseif(machine EQUAL 43620)  # IMAGE_FILE_MACHINE_ARM64, 0xAA64
        set(${var} arm64 PARENT_SCOPE)
    elseif(machine EQUAL 332)    # IMAGE_FILE_MACHINE_I386, 0x14C
        set(${var} x86 PARENT_SCOPE)
    else()
        set(${var} "machine ${machine}" PARENT_SCOPE)
    endif()
endfunction()

# pe_debug_directory(FILE VAR): the size of FILE's debug directory (the
# optional header's data directory 6: a linker's /DEBUG, a PDB's
# record); 0 where it has none.
function(pe_debug_directory file var)
    pe_read("${file}" 60 4 header)
    math(EXPR optional "${header} + 24")
    pe_read("${file}" ${optional} 2 magic)
    if(magic EQUAL 523)          # PE32+, 0x20B
        math(EXPR at "${optional} + 112 + 6 * 8 + 4")
    else()
        math(EXPR at "${optional} + 96 + 6 * 8 + 4")
    endif()
    pe_read("${file}" ${at} 4 size)
    set(${var} ${size} PARENT_SCOPE)
endfunction()
