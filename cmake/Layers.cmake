# The plug-in's own code is built as layers, each an object library that the plug-in's library
# (QuorlSynth, which also holds JUCE) takes in whole:
#
#   support     small helpers of no layer of their own (text repair, hand-over buffers)
#   parameters  the parameter catalogue and the raw-value registry the engine reads
#   engine      voice, effects and their network, tuning: DSP units that know no files or editor
#   model       presets, programs, state, MIDI control, undo and the processor that wires it all
#   editor      the editor and everything drawn in it
#
# A layer is compiled against its own folders and those of the layers below it only: each gets an
# include root in the build tree that links just those folders of `source`, so an include of a
# higher layer's header does not compile. That keeps the voice from ever including the editor.

set(QUORLSYNTH_LAYERS "")

# Adds layer `name` over the `FOLDERS` of `source`, built on the layers named in `BELOW` (and
# theirs).
function(quorlsynth_add_layer name)
    cmake_parse_arguments(layer "" "" "FOLDERS;BELOW" ${ARGN})
    set(sources "")
    foreach(folder IN LISTS layer_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${PROJECT_SOURCE_DIR}/source/${folder}/*.cpp
            ${PROJECT_SOURCE_DIR}/source/${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    set(visible ${layer_FOLDERS})
    foreach(lower IN LISTS layer_BELOW)
        list(APPEND visible ${QUORLSYNTH_LAYER_FOLDERS_${lower}})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set(QUORLSYNTH_LAYER_FOLDERS_${name} ${visible} PARENT_SCOPE)

    set(root ${PROJECT_BINARY_DIR}/layers/${name})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS visible)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/source/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()

    add_library(quorlsynth_${name} OBJECT ${sources})
    target_include_directories(quorlsynth_${name} PRIVATE ${root} $<TARGET_PROPERTY:QuorlSynth,INCLUDE_DIRECTORIES>)
    target_compile_definitions(quorlsynth_${name} PRIVATE $<TARGET_PROPERTY:QuorlSynth,COMPILE_DEFINITIONS>)
    target_link_libraries(quorlsynth_${name} PRIVATE ${QUORLSYNTH_OPTIMISATION_FLAGS} juce::juce_recommended_warning_flags)
    # They end up in the VST3's and LV2's shared objects, hidden as JUCE's own code there is: a host
    # that loads both bundles would otherwise bind one bundle's functions and statics to the other's.
    set_target_properties(quorlsynth_${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    foreach(lower IN LISTS layer_BELOW)
        add_dependencies(quorlsynth_${name} quorlsynth_${lower})
    endforeach()
    set(QUORLSYNTH_LAYERS ${QUORLSYNTH_LAYERS} ${name} PARENT_SCOPE)
endfunction()

quorlsynth_add_layer(support FOLDERS support)
quorlsynth_add_layer(parameters FOLDERS parameters BELOW support)
quorlsynth_add_layer(engine FOLDERS voice effects tuning BELOW parameters support)
quorlsynth_add_layer(model FOLDERS core presets BELOW engine parameters support)
quorlsynth_add_layer(editor FOLDERS editor BELOW model engine parameters support)
