/*
 * Presses two keys in turn and checks after some frames whether the component has asked the
 * platform to quit.
 */
#include "framework/core/utils/QuitOnEscapeOrBack.h"

#include "host/input/Input.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/host/HostTest.h"

namespace {

using QuitOnEscapeOrBackTest = Testing::HostTest;

TEST_F(QuitOnEscapeOrBackTest, OnlyEscapeAsksToQuit) {
    Host::SceneObject::Create().AddComponent<QuitOnEscapeOrBack>();
    // Enter comes first because nothing here resets quitRequested between the passes.
    for (const Host::Key key : {Host::Key::Enter, Host::Key::Escape}) {
        Host::GetInput().SetKey(key, true);
        RunFrames();
        EXPECT_EQ(Host::GetPlatform().quitRequested, key == Host::Key::Escape);
    }
}

} // namespace
