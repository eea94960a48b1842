/*
 * Polls Escape on each update and requests the quit through a platform flag.
 */
#include "framework/core/utils/QuitOnEscapeOrBack.h"

#include "host/input/Input.h"
#include "host/platform/Platform.h"

void QuitOnEscapeOrBack::Update() {
    if (Host::GetInput().WasPressed(Host::Key::Escape)) {
        Host::GetPlatform().quitRequested = true;
    }
}
