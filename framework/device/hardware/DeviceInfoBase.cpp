#include "framework/device/hardware/DeviceInfoBase.h"

#include "host/platform/Platform.h"
#include "host/render/Screen.h"

#include <algorithm>

namespace Orvane::Hardware {
namespace {

constexpr SystemLanguage kLanguages[] = {
    {"Afrikaans", "af"},  {"Arabic", "ar"},        {"Basque", "eu"},   {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"},    {"Chinese", "zh"},       {"Czech", "cs"},    {"Danish", "da"},     {"Dutch", "nl"},
    {"English", "en"},    {"Estonian", "et"},      {"Faroese", "fo"},  {"Finnish", "fi"},    {"French", "fr"},
    {"German", "de"},     {"Greek", "el"},         {"Hebrew", "he"},   {"Hungarian", "hu"},  {"Icelandic", "is"},
    {"Indonesian", "id"}, {"Italian", "it"},       {"Japanese", "ja"}, {"Korean", "ko"},     {"Latvian", "lv"},
    {"Lithuanian", "lt"}, {"Norwegian", "no"},     {"Polish", "pl"},   {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"},    {"SerboCroatian", "sr"}, {"Slovak", "sk"},   {"Slovenian", "sl"},  {"Spanish", "es"},
    {"Swedish", "sv"},    {"Thai", "th"},          {"Turkish", "tr"},  {"Ukrainian", "uk"},  {"Vietnamese", "vi"},
};

const Host::SystemInfo& System() {
    return Host::GetPlatform().system;
}

} // namespace

SystemLanguage SystemLanguage::Current() {
    const std::string& region = System().region;
    if (System().language == "zh" && !region.empty()) {
        return {region == "TW" || region == "HK" || region == "MO" ? "ChineseTraditional" : "ChineseSimplified", ""};
    }
    const auto known = std::ranges::find(kLanguages, System().language, &SystemLanguage::code);
    return known != std::end(kLanguages) ? *known : SystemLanguage{"Unknown", ""};
}

std::string HostBackedDeviceInfo::Model() const {
    return System().deviceModel;
}

std::string HostBackedDeviceInfo::Language() const {
    return std::string(SystemLanguage::Current().name);
}

int HostBackedDeviceInfo::MaxTextureSize() const {
    return System().maxTextureSize;
}

Host::Vector2 HostBackedDeviceInfo::ScreenSize() const {
    if (m_screenSize == Host::Vector2(0)) {
        m_screenSize = Host::GetScreen().Size();
    }
    return m_screenSize;
}

float HostBackedDeviceInfo::ScreenDpi() const {
    return Host::GetScreen().dpi;
}

int HostBackedDeviceInfo::CpuCores() const {
    return System().processorCount;
}

int HostBackedDeviceInfo::CpuFreq() const {
    return System().processorMegahertz;
}

std::string HostBackedDeviceInfo::CpuModel() const {
    return System().processorType;
}

std::string HostBackedDeviceInfo::OpenglRenderer() const {
    return System().graphicsDevice;
}

} // namespace Orvane::Hardware
