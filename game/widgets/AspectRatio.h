#pragma once

#include "host/Math.h"
#include "host/assets/Stored.h"
#include "host/render/Text.h"
#include "host/scene/Component.h"
#include "host/ui/Layout.h"

namespace Host {
class RectTransform;
}

namespace M3Core {

/// A band of screen shapes, from one width-to-height pair to another, and the moment at which adapters apply it.
class AspectRatioVariant : public Host::Asset {
public:
    enum class Moment { OnAwake, OnEnable, OnStart, OnDemand };
    friend std::string_view EnumNames(Moment) { return "OnAwake OnEnable OnStart OnDemand"; }

    /// Width over height, truncated to two decimals; 0 when either is below 1.
    [[nodiscard]] static float CalculateAspectRatio(int width, int height);
    [[nodiscard]] static float CalculateAspectRatio(float width, float height);

    /// Whether the screen lies strictly inside the band, and this is the moment.
    [[nodiscard]] bool MustBeAdjusted(Moment moment) const;

    void Describe(Host::Fields& fields) override;
    void OnLoaded() override;

    Host::Vector2 MinAspectRatio, MaxAspectRatio;
    Moment MomentToAdjust = Moment::OnAwake;

private:
    float m_minRatio = 0, m_maxRatio = 0;
};

namespace AspectRatioAdapters {

/// Overwrites a component of its object with the values set for one band of screen shapes, when the screen is in it.
class AspectRatioAdapter : public Host::Component {
public:
    virtual void Adapt() = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Describe(Host::Fields& fields) override;

protected:
    /// Takes the component that it adjusts.
    virtual void FindTarget() {}

private:
    void AdaptAt(AspectRatioVariant::Moment moment);

    Host::AssetPtr<AspectRatioVariant> m_aspectRatioVariant;
};

class AdaptContentSizeFitterToAspectRatio : public AspectRatioAdapter {
public:
    void Adapt() override;
    void Describe(Host::Fields& fields) override;

protected:
    void FindTarget() override;

private:
    Host::FitMode m_horizontalFit = Host::FitMode::Unconstrained, m_verticalFit = Host::FitMode::Unconstrained;
    Host::Ref<Host::ContentSizeFitter> m_contentSizeFitter;
};

/// Also turns a row into a column, or a column into a row.
class AdaptLayoutGroupToAspectRatio : public AspectRatioAdapter {
public:
    enum class LayoutType { Horizontal, Vertical };
    friend std::string_view EnumNames(LayoutType) { return "Horizontal Vertical"; }

    struct RectOffsetStruct {
        int left = 0, right = 0, top = 0, bottom = 0;

        void Describe(Host::Fields& fields);
    };

    /// Null when the object has neither group.
    Host::HorizontalOrVerticalLayoutGroup* GetWantedLayoutGroup();

    void Adapt() override;
    void Describe(Host::Fields& fields) override;

protected:
    void FindTarget() override;

private:
    template <class Wanted, class Other>
    Host::HorizontalOrVerticalLayoutGroup* Replace(Host::Ref<Other>& other, Host::Ref<Wanted>& wanted);

    LayoutType m_layout = LayoutType::Horizontal;
    RectOffsetStruct m_padding;
    float m_spacing = 0;
    Host::TextAlignment m_childAlignment = Host::TextAlignment::UpperLeft;
    bool m_childControlWidth = false, m_childControlHeight = false;
    bool m_childForceExpandWidth = false, m_childForceExpandHeight = false;
    Host::Ref<Host::HorizontalLayoutGroup> m_horizontalLayoutGroup;
    Host::Ref<Host::VerticalLayoutGroup> m_verticalLayoutGroup;
};

class AdaptRectTransformToAspectRatio : public AspectRatioAdapter {
public:
    void Adapt() override;
    void Describe(Host::Fields& fields) override;

protected:
    void FindTarget() override;

private:
    Host::Rect m_rect;
    Host::Vector2 m_min, m_max, m_pivot{0.5f};
    Host::Vector3 m_rotation, m_scale{1};
    Host::Ref<Host::RectTransform> m_rectTransform;
};

class AdaptTransformToAspectRatio : public AspectRatioAdapter {
public:
    void Adapt() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Vector3 m_position, m_rotation, m_scale{1};
};

} // namespace AspectRatioAdapters
} // namespace M3Core
