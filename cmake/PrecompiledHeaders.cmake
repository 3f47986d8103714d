# JUCE's headers, parsed once per target instead of once per source file: nearly every file of
# ours includes them, and parsing them is most of a small file's compile time (a cold build of the
# plug-in and its unit tests took 886 s of CPU without, 556 s with). ccache caches these builds
# with the sloppiness the top-level launcher sets. g++ only: the clang fuzzing build goes without.
option(QUORLSYNTH_PRECOMPILED_HEADERS "Precompile JUCE's headers for the plug-in's, the tests' and the benchmarks' own sources" ON)

# JUCE's module sources define what their headers should pull in before including them, so they
# must never see the headers included ahead of them.
file(GLOB QUORLSYNTH_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c")
set_source_files_properties(${QUORLSYNTH_JUCE_MODULE_SOURCES} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# Precompiles `headers` for `target`'s own sources.
function(quorlsynth_precompile_headers target)
    if(NOT QUORLSYNTH_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    if(CMAKE_CXX_COMPILER_LAUNCHER)
        target_compile_options(${target} PRIVATE -fpch-preprocess) # lets ccache read what the header held
    endif()
endfunction()

# For targets that link the plug-in's library: the JUCE modules it builds, and any `ARGN` headers.
function(quorlsynth_precompile_juce_headers target)
    quorlsynth_precompile_headers(${target}
        <juce_audio_processors/juce_audio_processors.h>
        <juce_audio_utils/juce_audio_utils.h>
        <juce_dsp/juce_dsp.h>
        <juce_gui_extra/juce_gui_extra.h>
        ${ARGN})
endfunction()

# For targets that link the host library, which has no juce_dsp.
function(quorlsynth_precompile_host_headers target)
    quorlsynth_precompile_headers(${target}
        <juce_audio_processors/juce_audio_processors.h>
        <juce_audio_utils/juce_audio_utils.h>
        ${ARGN})
endfunction()

# Lets `target` use the headers precompiled for `from`, whose options it shares.
function(quorlsynth_reuse_precompiled_headers target from)
    if(NOT QUORLSYNTH_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${from})
    if(CMAKE_CXX_COMPILER_LAUNCHER)
        target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
endfunction()
