# libFuzzer targets: each tests/fuzz/<Name>Fuzzer.cpp defines LLVMFuzzerTestOneInput
# and becomes its own executable twh_fuzz_<Name>, linked against twh_core and
# built with ASan and UBSan. scripts/fuzz.sh NAME SECONDS configures build-fuzz
# with clang, builds twh_fuzz_NAME and runs it on tests/fuzz/corpus/NAME/.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TWH_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
endif()

file(GLOB TWH_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzzer.cpp)
foreach(source IN LISTS TWH_FUZZ_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "Fuzzer$" "" name ${name})
    add_executable(twh_fuzz_${name} ${source})
    target_include_directories(twh_fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(twh_fuzz_${name} PRIVATE twh_core)
    twh_own_warnings(twh_fuzz_${name})
    target_compile_options(twh_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(twh_fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
