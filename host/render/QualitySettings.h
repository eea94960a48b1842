#pragma once

#include "host/Math.h"
#include "host/PerRuntime.h"

#include <optional>

namespace Host {

/// How the program wishes to trade looks for speed, for a back end that has such a choice. The desktop's has none.
struct QualitySettings {
    std::optional<Vector2Int> fullScreenResolution;
    float fixedTimeStep = 0.02f;
    int maxShaderLod = 0;
    int antiAliasing = 0;
    int asyncUploadBufferSize = 0;
    int asyncUploadTimeSlice = 0;
    int blendWeights = 0;
    float lodBias = 1;
    int masterTextureLimit = 0;
    int maxLodLevel = 0;
    int vSyncCount = 1;
};

[[nodiscard]] inline QualitySettings& GetQualitySettings() {
    return PerRuntime<QualitySettings>();
}

} // namespace Host
