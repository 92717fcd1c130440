#include "host/clients/SandboxProfile.h"

#include <cmath>
#include <stdexcept>

#include "host/clients/ProfileJson.h"
#include "host/clients/ProfileMembers.h"

namespace host::clients {

using namespace profile_json;

SandboxProfile SandboxProfile::FromJson(const nlohmann::json& sandbox, std::vector<std::string>* unknown) {
    ProfileMembers members;
    SandboxProfile profile = Read(sandbox);
    if (unknown) *unknown = members.Unread(sandbox, "sandbox");
    return profile;
}

SandboxProfile SandboxProfile::Read(const nlohmann::json& sandbox) {
    SandboxProfile profile;
    if (sandbox.is_null()) return profile;
    const std::string root = "sandbox";
    if (const auto* ga = Member(sandbox, root, "gameanalytics")) {
        const std::string at = root + ".gameanalytics";
        auto& s = profile.GameAnalytics;
        ReadTexts(*ga, at, "platforms", s.Platforms);
        ReadTexts(*ga, at, "organization", s.SelectedOrganization);
        ReadTexts(*ga, at, "studio", s.SelectedStudio);
        ReadTexts(*ga, at, "game", s.SelectedGame);
        ReadTexts(*ga, at, "build", s.Build);
        ReadTexts(*ga, at, "gameKey", s.GameKey);
        ReadTexts(*ga, at, "secretKey", s.SecretKey);
    }
    if (const auto* adjust = Member(sandbox, root, "adjust")) {
        const std::string at = root + ".adjust";
        if (const auto* v = Member(*adjust, at, "verification")) {
            const std::string vat = at + ".verification";
            auto& answer = profile.AdjustVerification;
            if (const auto* status = Member(*v, vat, "status")) {
                if (!status->is_string()) Wrong(vat + ".status", "a text", *status);
                answer.VerificationStatus = status->get<std::string>();
            }
            if (const auto* code = Member(*v, vat, "code")) {
                if (!code->is_number_integer()) Wrong(vat + ".code", "an integer", *code);
                answer.Code = code->get<int>();
            }
            if (const auto* message = Member(*v, vat, "message")) {
                if (!message->is_string()) Wrong(vat + ".message", "a text", *message);
                answer.Message = message->get<std::string>();
            }
            if (const auto* delay = Member(*v, vat, "delay")) {
                if (!delay->is_number() || !std::isfinite(delay->get<double>()) || delay->get<double>() < 0)
                    Wrong(vat + ".delay", "a number of seconds, 0 or more", *delay);
                profile.AdjustVerificationDelay = delay->get<double>();
            }
        }
    }
    if (const auto* max = Member(sandbox, root, "max")) profile.Max = MaxProfile::FromJson(*max, root + ".max");
    if (const auto* firebase = Member(sandbox, root, "firebase"))
        profile.Firebase = RemoteConfigProfile::FromJson(*firebase, root + ".firebase");
    if (const auto* admob = Member(sandbox, root, "admob")) profile.AdMob = AdMobProfile::FromJson(*admob, root + ".admob");
    if (const auto* consent = Member(sandbox, root, "consent"))
        profile.Consent = ConsentProfile::FromJson(*consent, root + ".consent");
    if (const auto* os = Member(sandbox, root, "os")) {
        const std::string at = root + ".os";
        ReadNumber(*os, at, "dialogOkAfter", profile.Os.DialogOkAfter);
        ReadInteger(*os, at, "pingTime", profile.Os.PingTime);
        ReadNonNegative(*os, at, "pingLatency", profile.Os.PingLatency);
        ReadBool(*os, at, "startActivityFails", profile.Os.StartActivityFails);
    }
    if (const auto* review = Member(sandbox, root, "review")) {
        const std::string at = root + ".review";
        ReadInteger(*review, at, "requestError", profile.Review.RequestError);
        ReadNonNegative(*review, at, "requestLatency", profile.Review.RequestLatency);
        ReadInteger(*review, at, "launchError", profile.Review.LaunchError);
        ReadNonNegative(*review, at, "launchLatency", profile.Review.LaunchLatency);
    }
    return profile;
}

}  // namespace host::clients
