#pragma once
// What the operating system answers in a sandbox run ("sandbox.os"):
//
//   "os": { "dialogOkAfter": 3, "pingTime": 40, "pingLatency": 0.05, "startActivityFails": false }
//
// dialogOkAfter: seconds after an alert dialog is shown that the user presses its positive
//   button in a headless run; negative: nobody presses it.
// pingTime: the round trip a ping reports on the virtual clock, in milliseconds; -1: no answer.
// pingLatency: seconds until that answer comes.
// startActivityFails: starting an activity for an intent fails (no activity handles it).

namespace host::clients {

struct OsProfile {
    double DialogOkAfter = 3.0;
    int PingTime = 40;
    double PingLatency = 0.05;
    bool StartActivityFails = false;
};

// The store's in-app review flow ("sandbox.review"): each step answers after its latency with
// an error code, 0 meaning no error.
struct ReviewProfile {
    int RequestError = 0;
    double RequestLatency = 0.3;
    int LaunchError = 0;
    double LaunchLatency = 1.0;
};

}  // namespace host::clients
