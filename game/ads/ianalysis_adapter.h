#pragma once
// What the analytics façade forwards to.
#include <map>
#include <string>

#include "game/core/rz_arg.h"

namespace escape {

using AnalysisParameters = std::map<std::string, RZArg, std::less<>>;

class IAnalysisAdapter {
public:
    virtual ~IAnalysisAdapter() = default;
    virtual void CustomEvent(const std::string& eventID, const AnalysisParameters& parameters) = 0;
};

}  // namespace escape
