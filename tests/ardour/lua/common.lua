-- Helpers shared by the Lua scripts ardour7-lua runs for the Ardour state test.
-- A failure raises a Lua error; ardour7-lua then exits non-zero.

PLUGIN_NAME = "QuorlSynthV-3-1"
TRACK_NAME = "Synth"

function fail (msg) error ("ARDOUR-TEST-FAIL " .. msg, 0) end

function start_engine ()
	if not AudioEngine:set_backend ("None (Dummy)", "", "") then fail ("no dummy backend") end
end

-- The plug-in of the track named TRACK_NAME: processor and plug-in.
function synth_on (route)
	local proc = route:nth_plugin (0)
	if proc:isnil () then fail ("the track holds no plug-in") end
	local plug = proc:to_insert ():plugin (0)
	if plug:name () ~= PLUGIN_NAME then fail ("the first plug-in is '" .. plug:name () .. "'") end
	return proc, plug
end

-- Index of the parameter whose label (blanks around it ignored) is `label`.
function parameter_index (plug, label)
	for i = 0, plug:parameter_count () - 1 do
		local cid, ok = plug:nth_parameter (i, false)
		if ok[2] and plug:parameter_label (cid):match ("^%s*(.-)%s*$") == label then return i end
	end
	fail ("no parameter labelled '" .. label .. "'")
end

function value_of (proc, i)
	local v, ok = ARDOUR.LuaAPI.get_processor_param (proc, i, false)
	if not ok[3] then fail ("cannot read parameter #" .. i) end
	return v
end
