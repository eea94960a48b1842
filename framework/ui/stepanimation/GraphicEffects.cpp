/*
 * Blends the colour, the opacity and named material properties of a UI graphic, and records start
 * and end values back from it. OnBlend finds the graphic at or below the target, interpolates
 * between the two stored values and writes the result. SaveValuesAt goes the other way and chooses
 * from the time which of the two to overwrite. Without a target or a graphic, both leave
 * everything as it is. The monitors look the graphic up themselves, and their HasChanged compares
 * it with what the last Backup stored.
 */
#include "framework/ui/stepanimation/GraphicEffects.h"

#include "host/assets/Fields.h"
#include "host/render/Material.h"
#include "host/scene/SceneObject.h"

#include <cmath>
#include <limits>

namespace Orvane::GUIAnimation {

// std::remainder measures from the nearest whole number and breaks ties towards the even one, so
// subtracting it rounds: 2.5 leaves 0.5 and gives 2, while 3.5 leaves -0.5 and gives 4. NaN gives
// 0.
int RoundHalfToEven(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const float rounded = value - std::remainder(value, 1.0f);
    // The largest float below 2^31. Casting a float beyond the range of int is undefined, so
    // larger finite values stop here.
    constexpr float kLimit = 2147483520.0f;
    return static_cast<int>(std::clamp(rounded, -kLimit, kLimit));
}

namespace {

std::shared_ptr<IGraphicObject> LoadBelow(const Host::Transform* target) {
    return target != nullptr ? GraphicObjectLoader::Load(*target, true) : nullptr;
}

/// In the editor a change shows once the object is switched off and on again.
void RedrawInEditor(const Effect& effect) {
    if (!IsRunTime()) {
        Host::SceneObject& owner = effect.Owner();
        owner.SetActive(false);
        owner.SetActive(true);
    }
}

constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

} // namespace

// In the editor the graphic is looked up anew on each call, so don't keep the returned pointer
// past the next one. In the running game a found graphic is kept, and a failed lookup is tried
// again on the next call.
IGraphicObject* GraphicTarget::Get(const Effect& effect) {
    if (effect.Target() == nullptr) {
        return nullptr;
    }
    if (!IsRunTime() || !m_graphicObject) {
        m_graphicObject = LoadBelow(effect.Target());
    }
    return m_graphicObject.get();
}

std::shared_ptr<IGraphicObject> ColorEffect::TargetValueMonitor::GetGraphicObject() const {
    return LoadBelow(Target.Get());
}

void ColorEffect::TargetValueMonitor::Backup() {
    if (const auto graphic = GetGraphicObject()) {
        Color = graphic->GetColor();
    }
}

bool ColorEffect::TargetValueMonitor::HasChanged() {
    const auto graphic = GetGraphicObject();
    if (!graphic) {
        return false;
    }
    // Alpha is not compared, so a change of alpha alone does not count. The threshold is the
    // smallest positive float, which lets practically any difference in red, green or blue count.
    const Host::Color now = graphic->GetColor();
    return std::abs(now.r - Color.r) > kSmallest || std::abs(now.g - Color.g) > kSmallest ||
           std::abs(now.b - Color.b) > kSmallest;
}

void ColorEffect::SaveValuesAt(float localTimeNormalized) {
    if (IGraphicObject* graphic = TargetWidget()) {
        RecordedAt(localTimeNormalized) = graphic->GetColor();
    }
}

void ColorEffect::Copy(const Step& other) {
    BlendEffect::Copy(Expect<ColorEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void ColorEffect::OnBlend(float blend) {
    IGraphicObject* graphic = TargetWidget();
    if (graphic == nullptr) {
        return;
    }
    graphic->SetColor(Host::Lerp(m_startValue, m_endValue, blend));
    RedrawInEditor(*this);
}

std::shared_ptr<IGraphicObject> OpacityEffect::TargetValueMonitor::GetWidget() const {
    return LoadBelow(Target.Get());
}

void OpacityEffect::TargetValueMonitor::Backup() {
    if (const auto graphic = GetWidget()) {
        Alpha = graphic->Alpha();
    }
}

bool OpacityEffect::TargetValueMonitor::HasChanged() {
    const auto graphic = GetWidget();
    return graphic && std::abs(graphic->Alpha() - Alpha) > kSmallest;
}

void OpacityEffect::SaveValuesAt(float localTimeNormalized) {
    if (IGraphicObject* graphic = TargetWidget()) {
        RecordedAt(localTimeNormalized) = graphic->Alpha();
    }
}

void OpacityEffect::Copy(const Step& other) {
    BlendEffect::Copy(Expect<OpacityEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void OpacityEffect::OnBlend(float blend) {
    IGraphicObject* graphic = TargetWidget();
    if (graphic == nullptr) {
        return;
    }
    graphic->SetAlpha(Host::Lerp(m_startValue, m_endValue, blend));
    RedrawInEditor(*this);
}

// All three pairs are swapped, not just the one in use, so they stay consistent if ValueType is
// switched later.
void UniformEffect::UniformValues::Invert() {
    std::swap(IntStartValue, IntEndValue);
    std::swap(FloatStartValue, FloatEndValue);
    std::swap(VectorStartValue, VectorEndValue);
}

void UniformEffect::UniformValues::Blend(float blend, Host::Material& material) const {
    switch (ValueType) {
    case UniformValueType::Float:
        material.SetFloat(UniformName, Host::Lerp(FloatStartValue, FloatEndValue, blend));
        break;
    case UniformValueType::Integer:
        // The blend runs in floats and is rounded afterwards: from 1 to 4 at 0.5 gives 2.5, which
        // is written as 2.
        material.SetInt(UniformName, RoundHalfToEven(Host::Lerp(static_cast<float>(IntStartValue),
                                                                static_cast<float>(IntEndValue), blend)));
        break;
    case UniformValueType::Vector:
        material.SetVector(UniformName, Host::Lerp(VectorStartValue, VectorEndValue, blend));
        break;
    }
}

// Times below 0.5 overwrite the start and 0.5 or later the end. A material without the property
// leaves the stored values alone.
void UniformEffect::UniformValues::SaveFromMaterial(const Host::Material& material, float t) {
    if (!material.HasProperty(UniformName)) {
        return;
    }
    const bool start = t < 0.5f;
    switch (ValueType) {
    case UniformValueType::Vector: (start ? VectorStartValue : VectorEndValue) = material.GetVector(UniformName); break;
    case UniformValueType::Integer: (start ? IntStartValue : IntEndValue) = material.GetInt(UniformName); break;
    case UniformValueType::Float: (start ? FloatStartValue : FloatEndValue) = material.GetFloat(UniformName); break;
    }
}

void UniformEffect::UniformValues::Describe(Host::Fields& fields) {
    fields("valueType", ValueType);
    fields("uniformName", UniformName);
    fields("intStartValue", IntStartValue);
    fields("intEndValue", IntEndValue);
    fields("floatStartValue", FloatStartValue);
    fields("floatEndValue", FloatEndValue);
    fields("vectorStartValue", VectorStartValue);
    fields("vectorEndValue", VectorEndValue);
}

std::shared_ptr<Host::Material> UniformEffect::GetMaterial() {
    IGraphicObject* graphic = GraphicObject();
    return graphic != nullptr ? graphic->GetMaterial() : nullptr;
}

int UniformEffect::CreateUniforms(int count) {
    for (int i = 0; i < count; ++i) {
        m_values.emplace_back();
    }
    return static_cast<int>(m_values.size());
}

// Drops entries from the back and stops when none are left: removing 5 of 3 returns 0.
int UniformEffect::RemoveUniforms(int count) {
    for (int i = 0; i < count && !m_values.empty(); ++i) {
        m_values.pop_back();
    }
    return static_cast<int>(m_values.size());
}

void UniformEffect::Invert(bool invertTime) {
    BlendEffect::Invert(invertTime);
    for (UniformValues& values : m_values) {
        values.Invert();
    }
}

void UniformEffect::SaveValuesAt(float localTimeNormalized) {
    if (const auto material = GetMaterial()) {
        for (UniformValues& values : m_values) {
            values.SaveFromMaterial(*material, localTimeNormalized);
        }
    }
}

void UniformEffect::Copy(const Step& other) {
    BlendEffect::Copy(Expect<UniformEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

// Replaces the whole list of entries. SameClass throws first if the other effect is not of exactly
// this kind, so the list is then unchanged.
void UniformEffect::CopyActionValues(const Effect& other) {
    m_values = SameClass<UniformEffect>(other).m_values;
}

// Time 0 falls in the start half and time 1 in the end half, so both ends receive the material's
// present values.
void UniformEffect::SetOrCreateDefaultValues() {
    SaveValuesAt(0);
    SaveValuesAt(1);
}

// Needs a graphic to be present, as its pointer is used unchecked; OnBlend ensures this by
// fetching the material through the same graphic first.
void UniformEffect::DoBlendUniform(const UniformValues& values, float blend, Host::Material& material) {
    values.Blend(blend, material);
    GraphicObject()->Refresh();
}

void UniformEffect::OnBlend(float blend) {
    const auto material = GetMaterial();
    if (!material) {
        return;
    }
    for (const UniformValues& values : m_values) {
        if (material->HasProperty(values.UniformName)) {
            DoBlendUniform(values, blend, *material);
        }
    }
    // Done once after all entries, as the switching off and on concerns the whole object and not a
    // single property.
    RedrawInEditor(*this);
}

void UniformEffect::Describe(Host::Fields& fields) {
    BlendEffect::Describe(fields);
    fields("values", m_values);
}

} // namespace Orvane::GUIAnimation
