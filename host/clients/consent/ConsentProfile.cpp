/*
 * Lays checked JSON values over the struct's defaults, and later expands the stored answer into
 * purpose flags. The answer is kept as written, so the two keywords turn into flags only when the
 * form is answered.
 */
#include "host/clients/consent/ConsentProfile.h"

#include "host/clients/ProfileJson.h"

namespace host::clients {

using namespace profile_json;

std::string ConsentProfile::PurposeConsents() const {
    // The parentheses matter: this constructor repeats the character, while braces would give a
    // two-character text.
    if (Answer == "acceptAll") return std::string(CONSENT_PURPOSES, '1');
    if (Answer == "rejectAll") return std::string(CONSENT_PURPOSES, '0');
    return Answer;
}

ConsentProfile ConsentProfile::FromJson(const nlohmann::json& member, const std::string& where) {
    ConsentProfile p;
    if (member.is_null()) return p;
    if (!member.is_object()) Wrong(where, "an object", member);
    if (const auto* g = Member(member, where, "geography")) {
        // A value that is not text becomes nullopt and so fails in the same check as an unknown
        // name. Disabled is refused although it is an enumerator, as it names no place.
        const auto parsed = g->is_string() ? ParseDebugGeography(g->get<std::string>()) : std::nullopt;
        if (!parsed || *parsed == DebugGeography::Disabled) Wrong(where + ".geography", "EEA or NotEEA", *g);
        p.Geography = *parsed;
    }
    if (const auto* a = Member(member, where, "answer")) {
        // Flags given on the command line read as a number unless quoted, and would lose their
        // leading zeros.
        if (!a->is_string()) Wrong(where + ".answer", "a text (purpose flags in quotes: \"01111111111\")", *a);
        const std::string answer = a->get<std::string>();
        // Any text made only of 0 and 1 passes: "0110" is kept, "01x" is refused.
        if (answer != "acceptAll" && answer != "rejectAll" &&
            answer.find_first_not_of("01") != std::string::npos)
            Wrong(where + ".answer", "acceptAll, rejectAll or a text of 0 and 1 characters", *a);
        p.Answer = answer;
    }
    ReadNonNegative(member, where, "latency", p.Latency);
    ReadNonNegative(member, where, "answerDelay", p.AnswerDelay);
    ReadText(member, where, "updateError", p.UpdateError);
    ReadText(member, where, "loadError", p.LoadError);
    ReadText(member, where, "showError", p.ShowError);
    return p;
}

}  // namespace host::clients
