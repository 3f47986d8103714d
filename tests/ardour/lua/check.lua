-- ardour7-lua check.lua <common.lua> <session folder> <values file>
-- Opens the saved session in a fresh process and compares every value with the saved ones.
dofile (arg[1])
local folder, values_file = arg[2], arg[3]

start_engine ()
if not load_session (folder, "state") then fail ("load_session failed") end
local route = Session:route_by_name (TRACK_NAME)
if route:isnil () then fail ("the track is gone") end
local proc, plug = synth_on (route)
-- Let the first blocks run: a plug-in hands values it changed itself to Ardour with them.
if not ARDOUR.LuaAPI.wait_for_process_callback (8, 2000) then fail ("the engine does not run") end

local compared, wrong = 0, 0
for line in io.lines (values_file) do
	local i, saved, label = line:match ("^(%d+) (%S+) (.*)$")
	local now = value_of (proc, tonumber (i))
	compared = compared + 1
	if math.abs (now - tonumber (saved)) > 1e-4 then
		wrong = wrong + 1
		print (string.format ("DIFFERS %s saved=%.6f reopened=%.6f", label, tonumber (saved), now))
	end
end
if compared ~= plug:parameter_count () then fail ("the parameter count changed") end
if wrong > 0 then fail (wrong .. " of " .. compared .. " values did not come back") end
print ("COMPARED " .. compared)
