#pragma once
// The kinds of AppMetrica custom events; the value's name is the event's name.

namespace KestrelvaneMediation {

enum class AnalyticsType { Extras = 0, GameData = 1, PluginConfigurations = 2 };

constexpr const char* AnalyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Extras: return "Extras";
        case AnalyticsType::GameData: return "GameData";
        case AnalyticsType::PluginConfigurations: return "PluginConfigurations";
    }
    return "";
}

}  // namespace KestrelvaneMediation
