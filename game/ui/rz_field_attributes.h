#pragma once
// Editor hints for serialised fields of components: the smallest value a
// field should take and the label to show for it. They change nothing at run
// time; tools read them from the annotation table.
#include <optional>
#include <string>
#include <string_view>

namespace escape {

struct RZMinAttribute {
    float min = 0;
    explicit RZMinAttribute(float m) : min(m) {}
};

struct RZFieldLabelAttribute {
    std::string label;
    explicit RZFieldLabelAttribute(std::string l) : label(std::move(l)) {}
};

// Annotations by class and field name (process-wide, filled at registration).
class RZFieldAttributes {
public:
    static void Annotate(std::string className, std::string fieldName, RZMinAttribute attribute);
    static void Annotate(std::string className, std::string fieldName, RZFieldLabelAttribute attribute);
    static std::optional<float> MinOf(std::string_view className, std::string_view fieldName);
    static std::optional<std::string> LabelOf(std::string_view className, std::string_view fieldName);
};

}  // namespace escape
