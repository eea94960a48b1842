#pragma once

#include "framework/core/dependency/Installer.h"

#include <cstdint>

namespace Orvane::Rating {

/// Binds the rater, which counts the returns from the background from start-up, and its default dialog.
class RatingInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        int UsesUntilPrompt = 20;
        int EventsUntilPrompt = -1;
        std::int64_t DaysUntilPrompt = 30;
        std::int64_t DaysBeforeReminding = 1;
        int UserLevelUntilPrompt = 20;
        int MaxPromptsPerDay = -1;
        bool PromptAfterBackground = true;
        bool NativeRateDialog = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::Rating
