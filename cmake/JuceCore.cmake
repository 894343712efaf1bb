# Debian's JUCE: module targets are INTERFACE libraries that inject their .cpp
# files into whoever links them. They are compiled into two libraries of our own:
# twh_juce_base, the modules the engine may use (core, events, data structures,
# audio and dsp), and twh_juce_gui, the ones that draw (graphics, the GUI
# modules and the audio modules built on them). What a consumer needs to include
# the headers (an include root, the module switches, the configuration) comes
# with each; the engine links the first alone and cannot include a GUI header.

set(TWH_JUCE_BASE_MODULES
    juce_core juce_events juce_data_structures juce_audio_basics juce_audio_devices juce_audio_formats juce_dsp)
set(TWH_JUCE_GUI_MODULES
    juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors juce_audio_utils)
set(TWH_JUCE_MODULES ${TWH_JUCE_BASE_MODULES} ${TWH_JUCE_GUI_MODULES})

pkg_check_modules(TWH_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib)
pkg_check_modules(TWH_JACK REQUIRED IMPORTED_TARGET jack)
# FFmpeg decodes the formats and streams JUCE has no reader for (AAC, ALAC, WMA, radio).
pkg_check_modules(TWH_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswresample libavutil)
# Single-precision FFTW under juce::dsp::FFT: several times faster than the
# framework's own transform. Linked at build time, so it is always the one chosen.
# Its plans are made when an FFT object is built; the audio thread uses only the
# complex transforms, whose plans never allocate while they run (the real-only
# ones, planned in place and unaligned, allocate a buffer on every call).
pkg_check_modules(TWH_FFTW REQUIRED IMPORTED_TARGET fftw3f)

# The configuration every compile of the framework's headers shares.
add_library(twh_juce_defs INTERFACE)
target_include_directories(twh_juce_defs SYSTEM INTERFACE ${TWH_JACK_INCLUDE_DIRS})
target_compile_definitions(twh_juce_defs INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    LINUX=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_ALSA=1
    JUCE_JACK=1
    # MP3 is decoded by FFmpeg: the framework's decoder writes past its buffers on
    # some intensity-stereo frames, so it is not built at all.
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_DSP_USE_STATIC_FFTW=1
    # Tests pump the message loop to let asynchronous calls and timers run.
    JUCE_MODAL_LOOPS_PERMITTED=1)

# Every module's headers at once, for the fuzz targets (cmake/Fuzz.cmake), which
# compile the few modules they need themselves.
add_library(twh_juce_config INTERFACE)
target_include_directories(twh_juce_config SYSTEM INTERFACE ${JUCE_MODULES_DIR})
foreach(module IN LISTS TWH_JUCE_MODULES)
    target_compile_definitions(twh_juce_config INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_link_libraries(twh_juce_config INTERFACE twh_juce_defs)

# An include root in the build tree per part, holding links to that part's
# module folders only: a header of a module outside it is not found.
function(twh_juce_include_root target part)
    set(root ${CMAKE_BINARY_DIR}/include/${part})
    file(MAKE_DIRECTORY ${root})
    foreach(module IN LISTS ARGN)
        file(CREATE_LINK ${JUCE_MODULES_DIR}/${module} ${root}/${module} SYMBOLIC)
        # A module whose header is missing is one a consumer must not test for either.
        target_compile_definitions(${target} INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
    endforeach()
    # INTERFACE only: the framework's own sources compile exactly as in every
    # other build folder, so a second tree takes them from the compiler cache.
    target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()

# twh_juce_base: the modules without a GUI, compiled once for every target of the tree.
set(TWH_JUCE_BASE_TARGETS)
foreach(module IN LISTS TWH_JUCE_BASE_MODULES)
    list(APPEND TWH_JUCE_BASE_TARGETS juce::${module})
endforeach()
add_library(twh_juce_base STATIC)
target_link_libraries(twh_juce_base
    PUBLIC twh_juce_defs PkgConfig::TWH_CODECS PkgConfig::TWH_FFMPEG PkgConfig::TWH_FFTW Threads::Threads ${CMAKE_DL_LIBS}
    PRIVATE ${TWH_JUCE_BASE_TARGETS} juce::pkgconfig_JUCE_CURL_LINUX_DEPS)
twh_juce_include_root(twh_juce_base juce-base ${TWH_JUCE_BASE_MODULES})
# The program's JACK client carries the program's name on the JACK graph, where a
# patchbay shows it, instead of the framework's "JUCEJack". Only the module that
# opens the client reads the setting.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp
    PROPERTIES COMPILE_DEFINITIONS "JUCE_JACK_CLIENT_NAME=\"${PROJECT_NAME}\"")

# twh_juce_gui: the modules that draw. Linking their targets would compile the
# base modules they depend on a second time, so each module's own sources and
# system libraries are taken from its target instead.
add_library(twh_juce_gui STATIC)
foreach(module IN LISTS TWH_JUCE_GUI_MODULES)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    target_sources(twh_juce_gui PRIVATE ${sources})
    get_target_property(libraries ${module} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(library AND NOT library MATCHES "^(juce::)?juce_")
            target_link_libraries(twh_juce_gui PRIVATE ${library})
        endif()
    endforeach()
endforeach()
target_include_directories(twh_juce_gui SYSTEM PRIVATE ${JUCE_MODULES_DIR})
foreach(module IN LISTS TWH_JUCE_MODULES)
    target_compile_definitions(twh_juce_gui PRIVATE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_link_libraries(twh_juce_gui PRIVATE twh_juce_defs PkgConfig::TWH_CODECS INTERFACE twh_juce_base)
twh_juce_include_root(twh_juce_gui juce-gui ${TWH_JUCE_GUI_MODULES})

# Under AddressSanitizer the framework's own sources are compiled plain: its
# allocations are still tracked (the sanitizer replaces malloc), so our code's
# misuse of framework memory is still caught, and the sanitised tree builds much
# faster. (ThreadSanitizer needs every line instrumented, so it keeps them.) This
# also keeps UBSan off JUCE's FLAC reader, which left-shifts negative samples.
# Plain means with none of the sanitised tree's options at all: with the same
# build type (test.sh builds both as Release) the modules then compile exactly
# as in the normal tree, and a sanitised build after a normal one takes them
# from the compiler cache instead of compiling them again.
#
# A fuzz build is the exception: the framework's parsers and readers are what the
# fuzz targets drive, so they keep AddressSanitizer and libFuzzer's coverage (which
# guides the fuzzer into them); only UBSan stays off them, for the FLAC reader.
foreach(part IN ITEMS twh_juce_base twh_juce_gui)
    if(TWH_FUZZ)
        target_compile_options(${part} PRIVATE -fno-sanitize=undefined)
    elseif(TWH_SANITIZE STREQUAL "address")
        set_property(TARGET ${part} PROPERTY COMPILE_OPTIONS "")
    endif()
endforeach()
