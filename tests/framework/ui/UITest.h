#pragma once

#include "framework/ui/Types.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/UI.h"

#include <gmock/gmock.h>

namespace Testing {

/// The framework with the UI's types registered.
class UITest : public FrameworkTest {
protected:
    explicit UITest(std::vector<std::filesystem::path> contentFolders = {}) : FrameworkTest(std::move(contentFolders)) {
        Orvane::RegisterUITypes(Host::GetTypes());
    }

    /// `keys` are those of an object, without the outer braces.
    Host::SceneObject& WriteTemplate(const std::string& path, const std::string& keys) {
        WriteContent(path, R"({"$type": "Template", )" + keys + "}");
        return *Host::GetResources().LoadTemplate(path);
    }

    /// Awake, but not started yet.
    Host::SceneObject& Make(const std::string& keys) {
        return Host::Instantiate(WriteTemplate("Made" + std::to_string(++m_made), keys));
    }

    void ExpectError(const std::string& text) {
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr(text)));
    }

private:
    int m_made = 0;
};

} // namespace Testing
