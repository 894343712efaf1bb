# Debian's JUCE: module targets are INTERFACE libraries that inject their .cpp
# files into whoever links them. They are linked PRIVATE into twh_juce alone, and
# what consumers need to include the headers (include path, module switches,
# configuration) is re-exported through twh_juce_config.

set(TWH_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors
    juce_audio_utils juce_dsp)

# Debian strips JUCE's bundled codecs; the system ones are linked instead.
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

add_library(twh_juce_config INTERFACE)
target_include_directories(twh_juce_config SYSTEM INTERFACE ${JUCE_MODULES_DIR} ${TWH_JACK_INCLUDE_DIRS})
foreach(module IN LISTS TWH_JUCE_MODULES)
    target_compile_definitions(twh_juce_config INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(twh_juce_config INTERFACE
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
    JUCE_USE_MP3AUDIOFORMAT=1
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

set(TWH_JUCE_TARGETS)
foreach(module IN LISTS TWH_JUCE_MODULES)
    list(APPEND TWH_JUCE_TARGETS juce::${module})
endforeach()

# twh_juce: the modules compiled once, for every target of the tree. What a
# consumer needs to include their headers and link comes with it.
add_library(twh_juce STATIC)
target_link_libraries(twh_juce
    PUBLIC twh_juce_config PkgConfig::TWH_CODECS PkgConfig::TWH_FFMPEG PkgConfig::TWH_FFTW Threads::Threads ${CMAKE_DL_LIBS}
    PRIVATE ${TWH_JUCE_TARGETS} juce::pkgconfig_JUCE_CURL_LINUX_DEPS)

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
if(TWH_FUZZ)
    target_compile_options(twh_juce PRIVATE -fno-sanitize=undefined)
elseif(TWH_SANITIZE STREQUAL "address")
    set_property(TARGET twh_juce PROPERTY COMPILE_OPTIONS "")
endif()
