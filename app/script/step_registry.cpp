/*
 * Keeps the steps in a map by name, for lookup and for usage texts in name order.
 */
#include "app/script/step_registry.h"

namespace escape::script {

void StepRegistry::Add(StepInfo step) {
    // The name is copied first because the move below empties the step it comes from.
    std::string name = step.name;
    steps_[name] = std::move(step);
}

const StepInfo* StepRegistry::Find(const std::string& name) const {
    auto it = steps_.find(name);
    return it == steps_.end() ? nullptr : &it->second;
}

std::vector<std::string> StepRegistry::Usages() const {
    std::vector<std::string> out;
    for (const auto& [name, step] : steps_) out.push_back(step.usage.empty() ? name : step.usage);
    return out;
}

}  // namespace escape::script
