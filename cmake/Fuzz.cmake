# libFuzzer targets: each tests/fuzz/<Name>Fuzzer.cpp defines LLVMFuzzerTestOneInput
# and becomes its own executable twh_fuzz_<Name>, linked against twh_core and
# built with ASan and UBSan. Configure with clang, for example
#   CC=clang CXX=clang++ cmake -B build-fuzz -G Ninja -DTWH_FUZZ=ON -DTWH_SANITIZE=address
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
    target_compile_options(twh_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(twh_fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
