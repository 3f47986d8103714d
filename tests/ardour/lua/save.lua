-- ardour7-lua save.lua <common.lua> <session folder> <values file> <program>
-- A new session with the plug-in on a MIDI track: the program is chosen from Ardour's preset
-- list, eight parameters are changed on top of it, every value is written to <values file> as
-- Ardour reads it, and the session is saved.
dofile (arg[1])
local folder, values_file, program = arg[2], arg[3], arg[4]

-- None of these is at the new value in the factory programs the test chooses.
local EDITS = {
	{ "Chorus Rate", 0.625 }, { "Reverb Room Size", 0.875 }, { "Reverb No Tail", 1.0 },
	{ "Distortion Drive", 0.4375 }, { "Delay Time", 0.125 }, { "Glide", 0.75 },
	{ "Master Volume", 0.5 }, { "Monophonic", 1.0 },
}

start_engine ()
if not create_session (folder, "state", 48000) then fail ("create_session failed") end
local info = ARDOUR.LuaAPI.new_plugin_info (PLUGIN_NAME, ARDOUR.PluginType.VST3)
if info:isnil () then fail ("Ardour does not know the VST3 plug-in (scan missing?)") end
local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, info, nil, nil, 1, TRACK_NAME,
	ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
if tracks:size () ~= 1 then fail ("no track") end
local proc, plug = synth_on (tracks:front ())

local preset = plug:preset_by_label (program)
if not preset then fail ("Ardour lists no preset '" .. program .. "'") end
if not plug:load_preset (preset) then fail ("Ardour could not load '" .. program .. "'") end
if not ARDOUR.LuaAPI.wait_for_process_callback (8, 2000) then fail ("the engine does not run") end

for _, edit in ipairs (EDITS) do
	local i = parameter_index (plug, edit[1])
	if math.abs (value_of (proc, i) - edit[2]) < 1e-3 then fail (edit[1] .. " already has the new value") end
	if not ARDOUR.LuaAPI.set_processor_param (proc, i, edit[2]) then fail ("cannot set " .. edit[1]) end
	if math.abs (value_of (proc, i) - edit[2]) > 1e-4 then fail (edit[1] .. " does not read back") end
end
if not ARDOUR.LuaAPI.wait_for_process_callback (4, 2000) then fail ("the engine does not run") end

local f = io.open (values_file, "w")
for i = 0, plug:parameter_count () - 1 do
	local cid = plug:nth_parameter (i, false)
	f:write (string.format ("%d %.9g %s\n", i, value_of (proc, i), plug:parameter_label (cid)))
end
f:close ()
if Session:save_state ("", false, false, false, false, false) ~= 0 then fail ("save_state failed") end
print ("SAVED")
