# Sanitizer builds of the whole project (JUCE included), for the thread and memory checks and the
# fuzzers in CI.
set(QUORLSYNTH_FUZZING OFF)
if(QUORLSYNTH_SANITIZER STREQUAL "fuzzer" AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORLSYNTH_SANITIZER=fuzzer needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
if(QUORLSYNTH_SANITIZER STREQUAL "fuzzer" OR (QUORLSYNTH_SANITIZER STREQUAL "address" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    # The fuzzing build; built with clang, the AddressSanitizer build is one too. Everything of ours
    # and the plug-in's JUCE carries libFuzzer's coverage instrumentation besides AddressSanitizer
    # and UBSan, and the fuzzers are built from the same objects ("address" builds and runs them
    # beside the tests; "fuzzer" is for fuzzing by hand).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    # The bundles are shared objects that JUCE links with --no-undefined, and clang links its
    # static runtime into executables only: everything shares clang's shared runtime instead (as
    # g++ does by default), found through an rpath since it lies outside the loader's paths.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
                    OUTPUT_VARIABLE QUORLSYNTH_CLANG_RUNTIME_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-fsanitize=address,undefined -shared-libasan "-Wl,-rpath,${QUORLSYNTH_CLANG_RUNTIME_DIR}")
    set(QUORLSYNTH_FUZZING ON)
elseif(QUORLSYNTH_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(QUORLSYNTH_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT QUORLSYNTH_SANITIZER STREQUAL "")
    message(FATAL_ERROR "QUORLSYNTH_SANITIZER must be empty, address, thread or fuzzer")
endif()

# Sanitizer builds compile at -O1: several times faster to build than JUCE's -O3, and the checks
# see the code much as written.
if(QUORLSYNTH_SANITIZER STREQUAL "")
    set(QUORLSYNTH_OPTIMISATION_FLAGS juce::juce_recommended_config_flags)
else()
    add_compile_options(-O1 -g1)
    set(QUORLSYNTH_OPTIMISATION_FLAGS "")
endif()
