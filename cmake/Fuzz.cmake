# libFuzzer targets: each tests/fuzz/<Name>Fuzzer.cpp defines LLVMFuzzerTestOneInput
# and becomes its own executable twh_fuzz_<Name>, built with ASan and UBSan.
# scripts/fuzz.sh NAME SECONDS configures build-fuzz with clang, builds
# twh_fuzz_NAME and runs it on tests/fuzz/corpus/NAME/; scripts/fuzz.sh --seeds
# builds them all and runs each once over its seeds, as CI does.
#
# They link one small library of their own, twh_fuzz_core: the guarded XML reader
# and the safe audio open with the readers beneath them, and only the three
# framework modules those need. So a fuzz build compiles a few dozen files, not
# the whole program and every module, and stays cheap enough for CI to build
# every time.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TWH_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
endif()

set(TWH_FUZZ_CORE_SOURCES
    src/platform/XmlFileReader.cpp src/platform/XmlPreScan.cpp
    src/engine/AudioFileLimits.cpp src/engine/SafeAudioFormat.cpp src/engine/FlacHeader.cpp src/engine/Mp3Header.cpp src/engine/PcmFileLayout.cpp
    src/engine/PcmFileReader.cpp src/engine/SplicedInputStream.cpp
    src/platform/FfmpegAudioFormat.cpp src/platform/FfmpegAudioReader.cpp src/platform/FfmpegHandles.cpp
    src/platform/FfmpegLog.cpp)
list(TRANSFORM TWH_FUZZ_CORE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_library(twh_fuzz_core STATIC ${TWH_FUZZ_CORE_SOURCES})
target_include_directories(twh_fuzz_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(twh_fuzz_core
    PUBLIC twh_juce_config PkgConfig::TWH_CODECS PkgConfig::TWH_FFMPEG Threads::Threads ${CMAKE_DL_LIBS}
    PRIVATE juce::juce_core juce::juce_audio_basics juce::juce_audio_formats juce::pkgconfig_JUCE_CURL_LINUX_DEPS)
twh_own_source_warnings(${TWH_FUZZ_CORE_SOURCES})

file(GLOB TWH_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzzer.cpp)
set(TWH_FUZZ_TARGETS)
foreach(source IN LISTS TWH_FUZZ_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "Fuzzer$" "" name ${name})
    add_executable(twh_fuzz_${name} ${source})
    target_include_directories(twh_fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(twh_fuzz_${name} PRIVATE twh_fuzz_core)
    twh_own_warnings(twh_fuzz_${name})
    target_compile_options(twh_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(twh_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND TWH_FUZZ_TARGETS twh_fuzz_${name})
endforeach()
# Every fuzz target and nothing else: `ninja twh_fuzz_all`.
add_custom_target(twh_fuzz_all DEPENDS ${TWH_FUZZ_TARGETS})
