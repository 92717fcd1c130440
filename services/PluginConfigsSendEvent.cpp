// The once-per-launch report of the device and of the services' state, to AppMetrica and, while
// logging is on, to the log.

#include <exception>
#include <string>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsType.h"
#include "analytics/AppmetricaEventScript.h"
#include "host/device/SystemInfo.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The list becomes the levels of the event's path, outermost first, with the reported value as a
// rule at the end.
void Report(std::initializer_list<std::string> path) {
    AppmetricaEventScript::DesignEvent(AnalyticsType::PluginConfigurations, std::vector<std::string>(path));
}

void Line(const std::string& line) { Print::DisplayMessage({Print::sdk, line}); }
}  // namespace

// Integer division drops the remainder: 5800 MB gives 5, and 1023 MB gives 0.
int SDKManager::WholeGigabytes(std::int32_t megabytes) { return megabytes / 1024; }

// Sends the events first and then, if logging is on, writes the same facts as text lines. The
// initialisation flags, consent switches and reachability are read at the time of the call, so a
// service that finishes later is reported as "False".
void SDKManager::PluginConfigsSendEvent() {
    using host::SystemInfo;
    const std::string configs = "DeviceConfigs";
    try {
        // The comparison works on whole gigabytes, so the flag is true up to 3071 MB, which
        // truncates to 2, and false from 3072 MB.
        const bool below2GB = WholeGigabytes(SystemInfo::SystemMemorySize()) <= 2;
        // Held in a local because both the event and the log line use it.
        const std::string astc = TrueFalse(SystemInfo::SupportsTextureFormat("ASTC_6x6"));
        const auto gigabytes = [](std::int32_t mb) { return std::to_string(WholeGigabytes(mb)); };

        Report({"ApplicationInsights", "InstallerName", SystemInfo::InstallerName()});
        Report({configs, "DeviceType", host::DeviceTypeName(SystemInfo::GetDeviceType())});
        Report({configs, "SupportTextureFormat", astc});
        Report({configs, "IsBelow2GBRam", TrueFalse(below2GB)});
        Report({configs, "Memory", gigabytes(SystemInfo::SystemMemorySize()) + "GB"});
        Report({configs, "GraphicsMemory", gigabytes(SystemInfo::GraphicsMemorySize()) + "GB"});
        Report({configs, "Processor", SystemInfo::ProcessorType()});
        // The processor's name is repeated as a level of the path, which files the frequency and
        // the count under that processor rather than beside it.
        Report({configs, "Processor", SystemInfo::ProcessorType(), "Stats", "Frequency",
                std::to_string(SystemInfo::ProcessorFrequency())});
        Report({configs, "Processor", SystemInfo::ProcessorType(), "Stats", "Count",
                std::to_string(SystemInfo::ProcessorCount())});
        Report({"InternetStatus", host::NetworkReachabilityName(SystemInfo::InternetReachability())});
        // These two are the switches that the consent flow stores through SetConsentParameters, so
        // they show its result only if it has got that far.
        Report({"GDPRStatus", "ISGDPRAPPLIES", TrueFalse(AnalyticsManager::ISGDPRAPPLIES())});
        Report({"GDPRStatus", "ISPERSONALIZEDADS", TrueFalse(AnalyticsManager::ISPERSONALIZEDADS())});
        Report({"PluginInitialization", "Admob", TrueFalse(AdmobIsInitialized)});
        Report({"PluginInitialization", "Max", TrueFalse(MaxMediationIsInitialized)});
        Report({"PluginInitialization", "Firebase", TrueFalse(FirebaseInitialized)});
        Report({"PluginInitialization", "Adjust", TrueFalse(AdjustInitialization)});

        // Leaves before any of the log texts are built; the events above have already been sent
        // and do not depend on logging.
        if (!Print::IsEnabled()) return;
        // The lines below are written out separately from the events, so a change to a reported
        // value has to be made in both places.
        Line("ApplicationInsights => InstallerName => " + SystemInfo::InstallerName());
        Line(configs + " => DeviceType => " + host::DeviceTypeName(SystemInfo::GetDeviceType()));
        Line(configs + " => SupportTextureFormat => " + astc);
        Line(configs + " => IsBelow2GBRam => " + TrueFalse(below2GB));
        Line(configs + " => Memory => " + gigabytes(SystemInfo::SystemMemorySize()) + "GB");
        Line(configs + " => GraphicsMemory => " + gigabytes(SystemInfo::GraphicsMemorySize()) + "GB");
        // Joins into one line what the events above send as three: name, frequency and count.
        Line(configs + " => processor => " + SystemInfo::ProcessorType() + ", Frequency => " +
             std::to_string(SystemInfo::ProcessorFrequency()) + ", Count => " +
             std::to_string(SystemInfo::ProcessorCount()) + " ");
        Line(std::string("InternetStatus => ") + host::NetworkReachabilityName(SystemInfo::InternetReachability()));
        Line(std::string("GDPRStatus => ISGDPRAPPLIES => ") + TrueFalse(AnalyticsManager::ISGDPRAPPLIES()));
        Line(std::string("GDPRStatus => ISPERSONALIZEDADS => ") + TrueFalse(AnalyticsManager::ISPERSONALIZEDADS()));
        Line(std::string("PluginInitialization =>Admob =>") + TrueFalse(AdmobIsInitialized));
        Line(std::string("PluginInitialization =>Max => ") + TrueFalse(MaxMediationIsInitialized));
        Line(std::string("PluginInitialization =>Firebase => ") + TrueFalse(FirebaseInitialized));
        Line(std::string("PluginInitialization =>Adjust =>") + TrueFalse(AdjustInitialization));
    } catch (const std::exception& e) {
        // An exception skips whatever was still to be reported, but the events sent before it
        // stand; the failure itself goes out as an error event.
        AnalyticsManager::SendErrorsEvent(std::string("Erron_In_PluginConfigsSendEvent_") + e.what());
    }
}

}  // namespace KestrelvaneMediation
