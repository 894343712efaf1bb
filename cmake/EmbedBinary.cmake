# Turns a file into a C++ byte array linked into a target, without JUCE's
# juceaide tool (Debian's JUCE package does not ship it).
#   twh_embed_binary(<target> <input file> <C++ name>)
# defines `extern const unsigned char <name>[]` and `extern const int <name>Size`
# in namespace BinaryResources.
# Run as a script (-P) it writes the source: INPUT, OUTPUT and NAME are given.

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" bytes HEX)
    string(LENGTH "${bytes}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${bytes}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" array "${array}")
    file(WRITE "${OUTPUT}"
        "// Generated from ${INPUT}; do not edit.\n"
        "namespace BinaryResources\n{\n"
        "extern const unsigned char ${NAME}[] = {\n${array}\n};\n"
        "extern const int ${NAME}Size = ${size};\n}\n")
    return()
endif()

set(TWH_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(twh_embed_binary target input name)
    set(output "${CMAKE_BINARY_DIR}/generated/${name}.cpp")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name} -P ${TWH_EMBED_SCRIPT}
        DEPENDS "${input}" "${TWH_EMBED_SCRIPT}"
        COMMENT "Embedding ${name}")
    target_sources(${target} PRIVATE "${output}")
    # A byte array needs no framework header.
    set_source_files_properties("${output}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
