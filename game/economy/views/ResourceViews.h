#pragma once

#include "framework/core/attributes/Attr.h"
#include "game/core/Forward.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// Shows the player's amount of one resource.
class PlayerResourceView : public Host::Component {
public:
    virtual void Init(std::string resourceKey);
    virtual void UpdateLabels();

    void Describe(Host::Fields& fields) override;

protected:
    Host::Ref<GameManager> m_gameManager;

private:
    Host::Ref<Host::Text> m_amountLabel;
    std::string m_resourceKey;
};

/// Shows the lives with the time to the next one, or what is left of infinite lives.
class LivesPlayerView : public PlayerResourceView {
public:
    void UpdateLabels() override;
    void OnOpenBuyLives();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Update() override { UpdateLabels(); }

private:
    Host::Ref<Host::Text> m_progressLabel;
    Host::Ref<Host::SceneObject> m_infiniteIcon;
};

/// The coins and the lives of the HUD. The script event "enable_HUD" shows and hides them.
class HUDPlayerResources : public Host::Component {
public:
    static constexpr char kHandlerName[] = "enable_HUD";
    static constexpr char kParameterHUDBarEnabled[] = "enabled";

    void EnableHUD(bool enabled);
    void OnOpenStore();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Start() override;

private:
    void OnEnableHUDEvent(const Orvane::Attributes::Attr& arguments) {
        EnableHUD(arguments[kParameterHUDBarEnabled].ToBool());
    }

    Host::Ref<PlayerResourceView> m_foodView;
    Host::Ref<LivesPlayerView> m_livesView;
};

/// An icon with an amount.
class ResourceLabelComponent : public Host::Component {
public:
    void Init(const std::string& amount) { m_labelAmount->SetText(amount); }
    void Init(const std::string& amount, const Host::AssetPtr<Host::Sprite>& image);
    void InitWithRichText(const std::string& amount, const std::string& richText) { Init(richText + amount); }
    [[nodiscard]] Host::SceneObject& ResourceSceneObject() const { return m_resourceImage->Owner(); }

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Text> m_labelAmount;
    Host::Ref<Host::Image> m_resourceImage;
};

} // namespace M3Core
