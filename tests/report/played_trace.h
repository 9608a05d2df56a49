#pragma once

// Traces as the showcase writes them, for the report's tests.

namespace vornik::report::testing {

// A trace as the headless host writes it: device calls with time and frame, log lines, and one
// line that was cut off.
inline constexpr const char* kTrace =
    R"({"t":0.5,"frame":30,"event":"android","page":"Buttons","call":"createWaveform","timings":[0,5,0,5,0,5],"amplitudes":[200,200,60,60,255,255],"repeat":-1}
{"time":0.5,"frame":30,"call":"vibrate","effect":true}
{"time":0.5,"frame":30,"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect with amplitudes called"}
{"time":1.0,"call":"createWaveform","timings":[0,5
{"t":1.2,"frame":72,"event":"scene","name":"Runner","index":1,"objects":40}
{"time":1.5,"frame":90,"call":"createWaveform","timings":[0,20,10,20],"repeat":-1}
{"time":2.0,"frame":120,"call":"createWaveform","timings":"soon"}
[1,2]
{"time":2.5,"frame":150,"call":"vibrate","milliseconds":200}
)";

// A small tour as the showcase writes it: a page, a button's press and its play, a slider whose
// pulses differ only in strength, and a second page with a long buzz that no play line names.
inline constexpr const char* kPlayedTrace =
    R"({"t":0.0,"frame":1,"event":"page","index":0,"name":"ButtonsPage","title":"Buttons"}
{"t":0.5,"frame":30,"event":"input","action":"press","finger":0,"x":1,"y":2,"target":"TapButton"}
{"t":0.55,"frame":33,"event":"play","kind":"vibration","player":"Root/ButtonsPage/Player","index":0,"material":"tap","file":"haptics/tap.json"}
{"t":0.55,"frame":33,"event":"android","call":"createWaveform","timings":[0,5,0,5,0,5,0,5,0,5,0,5,0,5],"amplitudes":[255,255,255,255,200,200,100,100,50,50,20,20,0,0],"repeat":-1}
{"t":1.0,"frame":60,"event":"input","action":"press","finger":0,"x":1,"y":2,"target":"Slider"}
{"t":1.0,"frame":60,"event":"play","kind":"stiffness","player":"Root/ButtonsPage/Stiff","index":0,"material":"spring","file":"haptics/spring.json"}
{"t":1.0,"frame":60,"event":"android","call":"createWaveform","timings":[0,5,0,5,0,5],"amplitudes":[60,60,60,60,60,60],"repeat":-1}
{"t":1.1,"frame":66,"event":"play","kind":"stiffness","player":"Root/ButtonsPage/Stiff","index":0,"material":"spring","file":"haptics/spring.json"}
{"t":1.1,"frame":66,"event":"android","call":"createWaveform","timings":[0,5,0,5,0,5],"amplitudes":[90,90,90,90,90,90],"repeat":-1}
{"t":1.2,"frame":72,"event":"play","kind":"stiffness","player":"Root/ButtonsPage/Stiff","index":0,"material":"spring","file":"haptics/spring.json"}
{"t":1.2,"frame":72,"event":"android","call":"createWaveform","timings":[0,5,0,5,0,5],"amplitudes":[120,120,120,120,120,120],"repeat":-1}
{"t":2.0,"frame":120,"event":"page","index":1,"name":"LongPage","title":"Long"}
{"t":2.5,"frame":150,"event":"android","call":"createWaveform","timings":[0,400],"amplitudes":[0,255],"repeat":-1}
)";

}  // namespace vornik::report::testing
