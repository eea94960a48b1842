#pragma once

#include "framework/ui/stepanimation/Effect.h"

#include <memory>
#include <string>
#include <vector>

// The effects that change how a UI graphic looks. Unlike the transform effects they clamp the blend value to 0..1.
namespace Orvane::GUIAnimation {

/// Reaches the first UI graphic at or below an effect's target; cached while the game runs.
class GraphicTarget {
public:
    [[nodiscard]] IGraphicObject* Get(const Effect& effect);

private:
    std::shared_ptr<IGraphicObject> m_graphicObject;
};

/// Blends the colour of a graphic. The blended alpha multiplies the graphic's own.
class ColorEffect : public ValueEffect<ColorEffect, Host::Color> {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        Host::Color Color;

        [[nodiscard]] std::shared_ptr<IGraphicObject> GetGraphicObject() const;
        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    [[nodiscard]] IGraphicObject* TargetWidget() { return m_graphicObject.Get(*this); }

    void SaveValuesAt(float localTimeNormalized) override;
    void Copy(const Step& other) override;
    void OnBlend(float blend) override;

private:
    GraphicTarget m_graphicObject;
};

/// Blends the alpha of a graphic.
class OpacityEffect : public ValueEffect<OpacityEffect, float> {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        float Alpha = 0;

        [[nodiscard]] std::shared_ptr<IGraphicObject> GetWidget() const;
        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    OpacityEffect() : ValueEffect(1) {}

    [[nodiscard]] IGraphicObject* TargetWidget() { return m_graphicObject.Get(*this); }

    void SaveValuesAt(float localTimeNormalized) override;
    void Copy(const Step& other) override;
    void OnBlend(float blend) override;

private:
    GraphicTarget m_graphicObject;
};

/// Blends named properties of the material of a graphic.
class UniformEffect : public BlendEffect {
public:
    enum class UniformValueType { Float, Integer, Vector };
    friend std::string_view EnumNames(UniformValueType) { return "Float Integer Vector"; }

    /// One property and its start and end; only the pair of its type takes part.
    struct UniformValues {
        UniformValueType ValueType = UniformValueType::Float;
        std::string UniformName = "_Blend";
        int IntStartValue = 1, IntEndValue = 1;
        float FloatStartValue = 1, FloatEndValue = 1;
        Host::Vector4 VectorStartValue, VectorEndValue;

        void Copy(const UniformValues& other) { *this = other; }
        void Invert();
        void Blend(float blend, Host::Material& material) const;
        void SaveFromMaterial(const Host::Material& material, float t);
        void Describe(Host::Fields& fields);
    };

    [[nodiscard]] std::vector<UniformValues>& Values() { return m_values; }
    void SetValues(std::vector<UniformValues> values) { m_values = std::move(values); }
    [[nodiscard]] IGraphicObject* GraphicObject() { return m_graphicObject.Get(*this); }
    [[nodiscard]] std::shared_ptr<Host::Material> GetMaterial();
    /// Returns the new number of entries.
    int CreateUniforms(int count);
    /// Returns the remaining number of entries.
    int RemoveUniforms(int count);

    void Invert(bool invertTime) override;
    void OnRemoved() override {}
    void SaveValuesAt(float localTimeNormalized) override;
    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    void SetOrCreateDefaultValues() override;
    void OnBlend(float blend) override;
    void Describe(Host::Fields& fields) override;

private:
    void DoBlendUniform(const UniformValues& values, float blend, Host::Material& material);

    std::vector<UniformValues> m_values;
    GraphicTarget m_graphicObject;
};

/// The nearest whole number, halves going to the even one.
[[nodiscard]] int RoundHalfToEven(float value);

} // namespace Orvane::GUIAnimation
