#pragma once

#include "engine/view/authoring/Tooltips.h"

#include <any>
#include <optional>
#include <typeindex>

/// Annotations that tell an editing tool how to show a stored field. The game reads none of them.
namespace Vesk::PropertyAttributes {

struct BlockerDrawerAttribute {
    bool PieceOnly = false;
};

struct ColorAndAnimationsDrawerAttribute {
    std::optional<std::type_index> Type;
};

struct ColorDrawerAttribute {};

struct ColoredTemplateAttribute {
    std::string PreviewFieldName;
    std::string IsColoredFieldName;
};

struct ColorSetDrawerAttribute {};

struct DirectionDrawerAttribute {
    bool Optional = false;
    bool Multiple = false;
};

struct HelpMsgAttribute {
    enum class MessageType { None, Info, Warning, Error };

    std::string Text;
    MessageType Type = MessageType::None;
    bool UnderField = false;
};

/// Hides a field by the value of another.
struct HideAttribute {
    std::string FieldPath;
    std::any FieldValue;
    bool Inverse = false;
};

struct ListAttribute {};

struct ListDrawerAttribute {
    std::optional<std::type_index> Type;
};

struct ModifierDrawerAttribute {};

struct ProbabilityDrawerAttribute {
    std::vector<std::string> Fields;
};

struct ReadOnlyDrawerAttribute {};

struct ToolbarAttribute {
    std::vector<std::string> Options;
};

/// Gives a field a text from the tooltip table.
class FieldTooltipAttribute {
public:
    explicit FieldTooltipAttribute(std::string key) : m_key(std::move(key)) {}

    [[nodiscard]] const std::string& Key() const { return m_key; }
    [[nodiscard]] std::string GetTooltip() const { return TooltipManager::GetString(m_key); }
    void UpdateTooltip(std::string tooltip) const { TooltipManager::UpdateString(m_key, std::move(tooltip)); }

private:
    std::string m_key;
};

} // namespace Vesk::PropertyAttributes
