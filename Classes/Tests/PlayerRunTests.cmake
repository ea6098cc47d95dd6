# Runs vexil-player end to end on copies of the sample bundle, one case per CASE value:
#   sample        the sample bundle: exit 0, the start-up lines
#   no-managed    no Data/Managed: "   mono intialization failed" and the folder looked in, exit 1, no frame
#   no-maindata   no Data/mainData: the engine's no-mainData text and the file looked for, exit 1
#   no-bundle     --bundle names a folder that does not exist: the start-up failure and that folder, exit 1
#   bad-input     an unknown option and a corrupt Info.plist: both reported, the run goes on and ends with exit 0
#   terminate     a real-time run without a frame limit, ended by SIGTERM: the termination path runs
#   suspend       SIGTSTP, SIGCONT, SIGUSR1 then SIGTERM: resign and background, foreground and active, a memory
#                 warning, then termination, in that order
#   gles3         the rendering context forced to OpenGL ES 3: "   gfx device intialization failed", exit 1
#   lit           the bundle with the lit level of Classes/Sample/Lit as its mainData: the frames its script captures
#                 show the lit cube by the shader's formula and the clear colour, then the GUI square over exactly
#                 the centred 64 x 64 pixels (Classes/Tests/check_lit_frames.py)
# Inputs: PLAYER (the program), BUNDLE (the sample bundle), WORK (a scratch folder), CASE; for lit also BUILDER (the
# sample builder) and SOURCE (the source tree).
set(work ${WORK}/${CASE})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(COPY ${BUNDLE}/ DESTINATION ${work}/bundle)
set(args --bundle ${work}/bundle --home ${work}/home --frames 20 -batchmode)
if(CASE STREQUAL "sample")
  # The sample's script ends the game after three seconds of game time: the frame limit is only a safety net.
  set(args --bundle ${work}/bundle --home ${work}/home --frames 5000 -batchmode)
endif()

if(CASE STREQUAL "no-managed")
  file(REMOVE_RECURSE ${work}/bundle/Data/Managed)
elseif(CASE STREQUAL "no-maindata")
  file(REMOVE ${work}/bundle/Data/mainData)
elseif(CASE STREQUAL "no-bundle")
  set(args --bundle ${work}/no-such-bundle --home ${work}/home --frames 20 -batchmode)
elseif(CASE STREQUAL "terminate" OR CASE STREQUAL "suspend")
  # The signal cases run on the real clock: without the sample's scripts the game does not end itself first.
  file(REMOVE ${work}/bundle/Data/Managed/Assembly-CSharp.dll ${work}/bundle/Data/Managed/Assembly-CSharp.dll.mdb)
elseif(CASE STREQUAL "gles3")
  set(ENV{VEXIL_GLES_API} 3)
elseif(CASE STREQUAL "lit")
  file(COPY ${SOURCE}/Classes/Sample/Lit/Lit.txt DESTINATION ${work}/level)
  execute_process(COMMAND python3 ${SOURCE}/Classes/Tests/check_lit_frames.py --write-square
                          ${work}/level/GUISquare.png RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR "the GUI square's picture was not written")
  endif()
  execute_process(COMMAND ${BUILDER} --managed ${work}/bundle/Data/Managed ${work}/level/Lit.txt
                          ${work}/bundle/Data
                  RESULT_VARIABLE built OUTPUT_VARIABLE built_out ERROR_VARIABLE built_out)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "the lit level was not built:\n${built_out}")
  endif()
elseif(CASE STREQUAL "bad-input")
  file(WRITE ${work}/bundle/Info.plist "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>broken")
  list(APPEND args --no-such-option)
endif()

# The signal cases wait until the engine has started (its version line is out) before they signal the player.
set(wait_for_start [=[
out="$4"
"$1" --bundle "$2" --home "$3" --clock real > "$out" 2>&1 &
player=$!
tries=0
until grep -q "Initialize engine version" "$out"; do
  tries=$((tries + 1))
  if [ $tries -gt 600 ] || ! kill -0 $player 2>/dev/null; then break; fi
  sleep 0.1
done
]=])
if(CASE STREQUAL "terminate")
  file(WRITE ${work}/signals.sh "${wait_for_start}" [=[
sleep 0.5
kill -TERM $player
wait $player
status=$?
cat "$out"
exit $status
]=])
  set(command sh ${work}/signals.sh ${PLAYER} ${work}/bundle ${work}/home ${work}/output.txt)
elseif(CASE STREQUAL "suspend")
  file(WRITE ${work}/signals.sh "${wait_for_start}" [=[
sleep 0.3
kill -TSTP $player
sleep 0.5
kill -CONT $player
sleep 0.5
kill -USR1 $player
sleep 0.5
kill -TERM $player
wait $player
status=$?
cat "$out"
exit $status
]=])
  set(command sh ${work}/signals.sh ${PLAYER} ${work}/bundle ${work}/home ${work}/output.txt)
else()
  set(command ${PLAYER} ${args})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
message("${out}${err}")

function(expect_text text)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the output to contain: ${text}")
  endif()
endfunction()
function(expect_no_text text)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "expected the output not to contain: ${text}")
  endif()
endfunction()

expect_text("-> registered mono modules 0x")
expect_text("-> applicationDidFinishLaunching()")
if(CASE STREQUAL "sample" OR CASE STREQUAL "bad-input")
  expect_text("Initialize engine version: 4.3.4f1 (e444f76e01cd)")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}, expected 0")
  endif()
  if(CASE STREQUAL "sample")
    # Every global manager comes from mainData, the engine module is opened from its file beside its
    # configuration, and the first level's game objects load without complaint.
    if(NOT EXISTS ${BUNDLE}/Data/Managed/VexilEngine.dll.config)
      message(FATAL_ERROR "the bundle has no Data/Managed/VexilEngine.dll.config")
    endif()
    expect_no_text("Loading manager failed")
    expect_text("VexilEngine.dll into Vexil Child Domain")
    expect_no_text("Internal thread activation error")
    expect_no_text("CheckConsistency")
    expect_no_text("Mismatched serialization")
    expect_no_text("is already registered")
    # The sample's script on the first level's root: its life cycle in order, its fields from the sample's data,
    # a one-second coroutine wait in game time, a walk at two units a second, and the game ended by its quit call.
    expect_text("Assembly-CSharp.dll into Vexil Child Domain")
    string(REGEX MATCH "SampleWalker: Awake on SampleRoot \\(from Sample.txt\\)\n.*SampleWalker: Start at x=0.00\n.*SampleWalker: coroutine waits 1 s\n.*SampleWalker: first Update\n.*SampleWalker: coroutine resumed after 1.0 s\n.*SampleWalker: quitting at t=3.0 s, x=6.[01]\n" order "${out}")
    if(NOT order)
      message(FATAL_ERROR "the sample script's lines are missing or out of order")
    endif()
    # The sample's ball falls onto its floor: the physics step reports the contact to its script.
    expect_text("SampleBall: OnCollisionEnter with SampleFloor at y=0.")
    expect_text("contact(s), normal y=1.0")
    expect_no_text("still running a second after Application.Quit()")
    expect_no_text("Exception")
    # Every frame runs on the OpenGL ES 2.0 device at three quarters of the 320 x 480 screen (the sample's target
    # resolution) and reaches the screen through the built-in copy shader; the frame the script captures is a PNG of
    # the rendering size.
    expect_text("Creating OpenGLES2.0 graphics device")
    expect_text("Renderer: llvmpipe")
    expect_text("Version:  OpenGL ES 3.2 ")
    expect_no_text("Failed to capture screen shot")
    expect_no_text("OpenGLES error")
    expect_no_text("could not be loaded from the resource file")
    expect_no_text("Unsupported: ")
    expect_no_text("No valid subshaders")
    set(frame ${work}/home/Documents/SampleFrame.png)
    if(NOT EXISTS ${frame})
      message(FATAL_ERROR "the sample's screenshot ${frame} was not written")
    endif()
    file(READ ${frame} header LIMIT 8 HEX)
    if(NOT header STREQUAL "89504e470d0a1a0a")
      message(FATAL_ERROR "the screenshot is not a PNG: ${header}")
    endif()
    file(READ ${frame} size OFFSET 16 LIMIT 8 HEX)
    if(NOT size STREQUAL "000000f000000168")
      message(FATAL_ERROR "the screenshot is not 240 x 360: ${size}")
    endif()
  endif()
  if(CASE STREQUAL "bad-input")
    expect_text("vexil-player: unknown option --no-such-option (ignored)")
    expect_text("Info.plist could not be read (")
  endif()
elseif(CASE STREQUAL "lit")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}, expected 0")
  endif()
  expect_no_text("Exception")
  expect_no_text("Failed to capture screen shot")
  execute_process(COMMAND python3 ${SOURCE}/Classes/Tests/check_lit_frames.py ${work}/home/Documents
                  RESULT_VARIABLE checked OUTPUT_VARIABLE checked_out ERROR_VARIABLE checked_out)
  message("${checked_out}")
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the lit frames are wrong")
  endif()
elseif(CASE STREQUAL "no-managed" OR CASE STREQUAL "no-bundle")
  if(CASE STREQUAL "no-managed")
    expect_text("   mono intialization failed\n   no managed assemblies folder at ${work}/bundle/Data/Managed\n")
  else()
    expect_text("   mono intialization failed\n   no bundle folder at ${work}/no-such-bundle (--bundle PATH names another)\n")
  endif()
  expect_no_text("Initialize engine version")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "exit code ${rc}, expected 1")
  endif()
elseif(CASE STREQUAL "terminate")
  expect_text("Initialize engine version: 4.3.4f1 (e444f76e01cd)")
  expect_text("-> applicationWillTerminate()")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}, expected 0 after the termination path")
  endif()
elseif(CASE STREQUAL "suspend")
  string(REGEX MATCH "-> applicationWillResignActive\\(\\)\n-> applicationDidEnterBackground\\(\\)\n-> applicationWillEnterForeground\\(\\)\n-> applicationDidBecomeActive\\(\\)\nWARNING -> applicationDidReceiveMemoryWarning\\(\\)\n-> applicationWillTerminate\\(\\)" order "${out}")
  if(NOT order)
    message(FATAL_ERROR "the life-cycle lines are missing or out of order")
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}, expected 0")
  endif()
elseif(CASE STREQUAL "gles3")
  expect_text("   gfx device intialization failed\n")
  expect_no_text("Creating OpenGLES2.0 graphics device")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "exit code ${rc}, expected 1")
  endif()
elseif(CASE STREQUAL "no-maindata")
  expect_text("No mainData file was found, quitting player!")
  expect_text("   engine intialization failed\n   no data file at ${work}/bundle/Data/mainData\n")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "exit code ${rc}, expected 1")
  endif()
endif()
