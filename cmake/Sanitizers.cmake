# Sanitizer builds of the whole project (JUCE included), for the thread and memory checks and the
# fuzzers in CI.
set(QUORLSYNTH_FUZZING OFF)
if(QUORLSYNTH_SANITIZER STREQUAL "address" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Built with clang, the AddressSanitizer build is also the fuzzing build: everything of ours
    # and the plug-in's JUCE carries libFuzzer's coverage instrumentation, and the fuzzers are
    # built and run beside the tests, from the same objects.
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
elseif(QUORLSYNTH_SANITIZER STREQUAL "fuzzer")
    # libFuzzer's coverage instrumentation everywhere, with AddressSanitizer and UBSan; the fuzz
    # executables add libFuzzer's driver when they link.
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUORLSYNTH_SANITIZER=fuzzer needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    set(QUORLSYNTH_FUZZING ON)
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
