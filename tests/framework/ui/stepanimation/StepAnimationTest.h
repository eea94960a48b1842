#pragma once

#include "framework/ui/stepanimation/Animation.h"
#include "framework/ui/stepanimation/Effect.h"
#include "host/scene/SceneObject.h"
#include "tests/framework/ui/UITest.h"

#include <vector>

namespace Testing {

/// A blend effect that records the blend values it is given.
class RecordingBlend : public Orvane::GUIAnimation::BlendEffect {
public:
    std::vector<float> blends;

    void OnBlend(float blend) override { blends.push_back(blend); }
    void CopyActionValues(const Effect&) override {}
    void SetOrCreateDefaultValues() override {}
    void OnRemoved() override {}
    void SaveValuesAt(float) override {}
};

/// A trigger that counts its firings, and tells the order in which triggers fired.
class CountingTrigger : public Orvane::GUIAnimation::TriggerEffect {
public:
    int fired = 0;
    std::vector<std::string>* log = nullptr;

    void DoAction() override {
        ++fired;
        if (log != nullptr) {
            log->push_back(StepName());
        }
    }
    void CopyActionValues(const Effect&) override {}
    void SetOrCreateDefaultValues() override {}
    void OnRemoved() override {}
    void SaveValuesAt(float) override {}
};

/// An animation whose root group spans `RootEnd` seconds, with effects added at given times in seconds.
class StepAnimationTest : public UITest {
protected:
    static constexpr float kRootEnd = 4;

    StepAnimationTest() {
        Host::GetTypes().Add<RecordingBlend, CountingTrigger>();
        m_root.SetEndTime(kRootEnd, Orvane::GUIAnimation::AnimTimeMode::Local);
        // Frames of whole binary fractions keep the clock's readings exact.
        SetFrameTime(0.25f);
        RunFrames();
    }

    /// Times in seconds of the root's present span.
    template <class T>
    T& Add(float start, float end, const std::string& name = "Step") {
        return AddTo<T>(m_root, start / kRootEnd, end / kRootEnd, name);
    }

    template <class T>
    static T& AddTo(Orvane::GUIAnimation::Group& group, float start, float end, const std::string& name = "Step") {
        T& step = group.ItemsRoot().Owner().AddComponent<T>();
        step.SetStepName(name);
        step.SetStartTime(start, Orvane::GUIAnimation::AnimTimeMode::Local);
        step.SetEndTime(end, Orvane::GUIAnimation::AnimTimeMode::Local);
        return step;
    }

    /// Runs one frame that lasts `seconds`.
    void Frame(float seconds) {
        SetFrameTime(seconds);
        RunFrames();
    }

    Host::SceneObject& m_object = Host::SceneObject::Create("Show");
    Orvane::GUIAnimation::Animation& m_animation = m_object.AddComponent<Orvane::GUIAnimation::Animation>();
    Orvane::GUIAnimation::Group& m_root = m_object.AddComponent<Orvane::GUIAnimation::Group>();
};

} // namespace Testing
