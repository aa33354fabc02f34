/*
 * Keeps two process-wide tables, minimum values and labels, both keyed by class and field name.
 * Annotate writes and the lookups read under one mutex, so threads may mix them. A field can have
 * either hint without the other.
 */
#include "game/ui/rz_field_attributes.h"

#include <map>
#include <mutex>
#include <utility>

namespace escape {

namespace {
struct Table {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, float, std::less<>> mins;
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> labels;
};
Table& TheTable() {
    // Built on first use, so annotating works even during static initialisation.
    static Table table;
    return table;
}
}  // namespace

void RZFieldAttributes::Annotate(std::string className, std::string fieldName, RZMinAttribute attribute) {
    std::lock_guard lock(TheTable().mutex);
    // A repeated annotation replaces the earlier one: 0 and then 1 leaves 1.
    TheTable().mins[{std::move(className), std::move(fieldName)}] = attribute.min;
}

void RZFieldAttributes::Annotate(std::string className, std::string fieldName, RZFieldLabelAttribute attribute) {
    std::lock_guard lock(TheTable().mutex);
    TheTable().labels[{std::move(className), std::move(fieldName)}] = std::move(attribute.label);
}

std::optional<float> RZFieldAttributes::MinOf(std::string_view className, std::string_view fieldName) {
    std::lock_guard lock(TheTable().mutex);
    auto it = TheTable().mins.find(std::pair<std::string, std::string>(className, fieldName));
    if (it == TheTable().mins.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> RZFieldAttributes::LabelOf(std::string_view className, std::string_view fieldName) {
    std::lock_guard lock(TheTable().mutex);
    auto it = TheTable().labels.find(std::pair<std::string, std::string>(className, fieldName));
    if (it == TheTable().labels.end()) return std::nullopt;
    // Returns a copy, which stays valid after the lock is released and the table changes.
    return it->second;
}

}  // namespace escape
