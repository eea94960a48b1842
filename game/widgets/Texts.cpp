#include "game/widgets/Texts.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/locale/Localization.h"

namespace M3Core {

std::string TranslateList(const std::string& key, std::span<const Support::FormatArgument> parameters) {
    const auto localization = Orvane::Dependency::Services::Resolve<Orvane::Locale::Localization>();
    if (!localization) {
        throw Support::InvalidOperationException("Could not find Localization");
    }
    return parameters.empty() ? localization->Get(key) : localization->GetWithParams(key, parameters);
}

} // namespace M3Core
